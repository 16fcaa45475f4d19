#!/usr/bin/python3
"""Country facts: China's flag, then its capital."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from atspi import check, keys, scenario, type_keys, wait_for


def main_path(program):
    form = program.window('显示')
    ok = form.find('确定', 'push button')
    form.find('中国', 'radio button').press()
    form.find('国旗', 'radio button').press()
    ok.press()
    flag = form.find(role='image')
    wait_for('the flag to show', lambda: flag.showing and flag.colours() > 2)
    form.find('首都', 'radio button').press()
    ok.press()
    form.find('首都是北京', 'label')
    check(not flag.showing, 'the flag still shows beside the capital')
    form.find('美国', 'radio button').press()
    ok.press()
    form.find('首都是华盛顿', 'label')


scenario(main_path)
