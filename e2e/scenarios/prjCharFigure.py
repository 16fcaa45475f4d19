#!/usr/bin/python3
"""Character figure: a click on the form asks for a text and prints its figure."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from atspi import check, scenario, wait_for


def main_path(program):
    form = program.window('显示图形')
    before = form.colours()
    form.click()
    box = program.message()
    check(box.name == '请输入一个字符', f'the input box has the title "{box.name}"')
    check(box.find_all('显示图形', 'label'), 'the input box does not prompt "显示图形"')
    box.find(role='text').set_text('好')
    box.find('确定', 'push button').press()
    wait_for('the figure on the form', lambda: form.colours() > before)


scenario(main_path)
