#!/usr/bin/python3
"""Staff transfer: look 王五 up, choose a department, confirm the transfer."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from atspi import check, keys, scenario, wait_for


def main_path(program):
    form = program.window('人员调动')
    move = form.find('调动', 'push button')
    check(not move.enabled, 'the transfer button is enabled before a lookup')
    name = form.find(role='text')
    name.focus()
    name.set_text('王五')
    keys('Return')
    wait_for('the department of 王五', lambda: form.find_all('数学系', 'label'))
    department = form.find('管理系', 'list item', showing=False)
    department.click()
    wait_for('the transfer button to be enabled', lambda: move.enabled)
    move.press()
    program.answer('确实要调动吗？', '是')
    wait_for('the new department in the label', lambda: form.find_all('管理系', 'label'))

    name.focus()
    name.set_text('无名氏')
    keys('Return')
    program.answer('无名氏', '确定')
    wait_for('the input to be cleared', lambda: name.text == '')
    check(not move.enabled, 'the transfer button stays enabled after a name that is not in the roster')


scenario(main_path)
