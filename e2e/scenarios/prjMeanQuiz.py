#!/usr/bin/python3
"""Mean quiz: three numbers, the average shown on the second window, which hides itself."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from atspi import check, scenario, wait_for


def main_path(program):
    form = program.window('计算')
    numbers = wait_for('three numbers', lambda: [box.text for box in form.find_all(role='text') if box.text][:3]
                       if len([box for box in form.find_all(role='text') if box.text]) == 3 else None)
    check(all(text.isdigit() and 10 <= int(text) <= 99 for text in numbers), f'the numbers are {numbers}')
    form.find('验证', 'push button').press()
    result = program.window('验证')
    check(result.colours() > 2, 'the result window shows no picture')
    program.gone('验证', timeout=12)
    form.find('下一题', 'push button').press()
    wait_for('three new numbers', lambda: [box.text for box in form.find_all(role='text') if box.text][:3] != numbers)
    form.find('退出', 'push button').press()
    check(program.ended() == 0, 'the program did not end cleanly')


scenario(main_path)
