#!/usr/bin/python3
"""Mean quiz with a screen reader: each number box read whole, "验证" heard, the average printed
on the result window heard without moving there."""
import os, re, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    program.window('计算')
    start = reader.quiet()
    reader.press('Tab')
    reader.press('Tab')
    reader.press('Tab', '验证 push button')
    reader.press('space', '平均值为：')
    reader.back_to(program, '计算')


walk(main_path)
