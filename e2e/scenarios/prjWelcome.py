#!/usr/bin/python3
"""Greeting: the picture buttons show and hide the welcome text."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from atspi import check, scenario, wait_for


def main_path(program):
    form = program.window('显示文字')
    show, hide = form.find('显示', 'push button'), form.find('隐藏', 'push button')
    show.press()
    form.find('欢迎光临', 'label')
    hide.press()
    wait_for('the welcome text to hide', lambda: not form.find_all('欢迎光临', 'label'))
    check(not hide.enabled, 'the hide button stays enabled')
    show.press()
    form.find('欢迎光临', 'label')
    check(hide.enabled, 'the hide button is not enabled again')


scenario(main_path)
