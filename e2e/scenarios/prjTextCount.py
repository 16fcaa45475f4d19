#!/usr/bin/python3
"""Text statistics: the four counts of a text from the menu, then its case converted."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from atspi import check, scenario, wait_for


def main_path(program):
    form = program.window('统计与转换')
    text = form.find(role='text')
    text.set_text('ab12CD好')
    for item, said in (('总字数', '总字符数为：7'), ('数字数', '数字字符总数为：2'),
                       ('小写数', '小写字母总数为：2'), ('大写数', '大写字母总数为：2')):
        form.find(item, 'menu item', showing=False).press()
        form.find(said, 'label')
    form.find('小写转大写', 'menu item', showing=False).press()
    wait_for('the text in upper case', lambda: text.text == 'AB12CD好')
    form.find('大写转小写', 'menu item', showing=False).press()
    wait_for('the text in lower case', lambda: text.text == 'ab12cd好')
    check(form.find_all('大写字母总数为：2', 'label'), 'converting the case changed the count shown')


scenario(main_path)
