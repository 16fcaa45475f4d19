#!/usr/bin/python3
"""Object names: each control shows its kind name when clicked; a double click on the form ends it."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from atspi import check, scenario, wait_for


def main_path(program):
    form = program.window('显示对象名称')
    text, label, button = form.find(role='text'), form.find(role='label'), form.find(role='push button')
    button.press()
    wait_for('the button to show its kind', lambda: button.name == '命令按钮' and not button.enabled)
    check(text.enabled and label.enabled, 'the other two controls are not enabled')
    label.click()
    wait_for('the label to show its kind', lambda: label.name == '标签' and not label.enabled)
    text.click()
    wait_for('the text box to show its kind', lambda: text.text == '文本框' and not text.enabled)
    # An empty caption leaves the tip text as the accessible name.
    check(label.enabled and label.name == '标签框', f'the label reads "{label.name}" after the text box')
    check(button.enabled, 'the button is not enabled after the text box')
    x, y, width, height = form.extents()
    form.click(dx=5, dy=height - 5, repeat=2)
    check(program.ended() == 0, 'a double click on the form did not end the program')


scenario(main_path)
