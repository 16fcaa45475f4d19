#!/usr/bin/python3
"""Country facts: China's flag, then its capital."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from atspi import check, scenario, wait_for
from steps import choose_china_flag


def main_path(program):
    form = choose_china_flag(program)
    ok = form.find('确定', 'push button')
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
