#!/usr/bin/python3
"""Login quiz with a screen reader, from the keyboard alone: a wrong password refused with the
tries left, the right one opens the quiz, whose sum is heard as the window comes up; the right
answer praised, a wrong one refused."""
import os, re, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    program.window('密码')
    reader.quiet()
    reader.press('Tab', '退出 push button')
    reader.press('Tab', 'password text')
    reader.type('1234')
    reader.press('shift+Tab')
    reader.press('shift+Tab', '确认 push button')
    reader.press('space', '密码不正确，重试！，还有 2次机会')
    reader.press('Return')
    reader.back_to(program, '密码', 'password text')
    reader.type('7395')
    reader.press('shift+Tab')
    reader.press('shift+Tab', '确认 push button')
    heard = reader.press('space', '计算 frame', '随机产生两个3位数')
    sums = [re.fullmatch(r'随机产生两个3位数\n(\d{3}) \+ (\d{3}) =', said) for said in heard]
    first, second = next(map(int, found.groups()) for found in sums if found)
    reader.type(str(first + second))
    reader.press('Tab', '验证 push button')
    reader.press('space', '恭喜答对了！')
    reader.press('Return')
    reader.back_to(program, '计算')
    reader.press('shift+Tab')
    reader.type('1')
    reader.press('Tab', '验证 push button')
    reader.press('space', '对不起，答错了！')
    reader.press('Return')
    reader.back_to(program, '计算')


walk(main_path)
