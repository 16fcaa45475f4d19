#!/usr/bin/python3
"""The installed country facts with China's flag removed from its samples: choosing that flag
says so in a message box, and nothing crashes."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'e2e'))
from atspi import check, scenario, wait_for


def flag_missing(program):
    form = program.window('显示')
    form.find('中国', 'radio button').press()
    form.find('国旗', 'radio button').press()
    form.find('确定', 'push button').press()
    box = program.message()
    texts = [label.name for label in box.find_all(role='label') if label.name]
    print(f'the message box "{box.name}" says: {" / ".join(texts)}')
    check(texts, 'the message box says nothing')
    box.find(role='push button').press()
    wait_for('the message box to close', box.closed)
    code = program.process.poll()
    check(code is None or code >= 0, f'{program.name} crashed (signal {-code if code else 0})')


scenario(flag_missing)
