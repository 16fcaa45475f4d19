#!/usr/bin/python3
"""Login quiz with a screen reader, from the keyboard alone: a wrong password refused with the
tries left, the right one opens the quiz, whose sum is heard as the window comes up; the right
answer praised, a wrong one refused."""
import os, re, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '密码', '密码 框架', '确认 按钮')
    reader.press('Tab', '退出 按钮')
    reader.press('Tab', '输入密码 密码文本')
    reader.type('1234')
    reader.press('shift+Tab', '退出 按钮')
    reader.press('shift+Tab', '确认 按钮')
    reader.press('space', '密码不正确，重试！，还有 2次机会', '确定 按钮')
    reader.press('Return', '返回键')
    reader.back_to(program, '密码', '输入密码 密码文本')
    reader.type('7395')
    reader.press('shift+Tab', '退出 按钮')
    reader.press('shift+Tab', '确认 按钮')
    # The quiz window comes up with the focus in the answer box, named by the words of the sum
    # before it on its line ("946 + 292 ="), and the sum is heard.
    heard = reader.press('space', '计算 框架', '= 文本', '随机产生两个3位数')
    sums = [re.fullmatch(r'随机产生两个3位数\n(\d{3}) \+ (\d{3}) =', said) for said in heard]
    first, second = next(map(int, found.groups()) for found in sums if found)
    box = f'{first} + {second} = 文本'
    if not any(box in said for said in heard):
        raise AssertionError(f'the answer box was not heard as "{box}": {heard}')
    reader.type(str(first + second))
    reader.press('Tab', '验证 按钮')
    reader.press('space', '恭喜答对了！', '确定 按钮')
    reader.press('Return', '返回键')
    reader.back_to(program, '计算', '验证 按钮')
    reader.press('shift+Tab', box)
    reader.type('1')
    reader.press('Tab', '验证 按钮')
    reader.press('space', '对不起，答错了！', '确定 按钮')
    reader.press('Return', '返回键')
    # The wrong answer is cleared and the focus is back in the box.
    reader.back_to(program, '计算', box)


if __name__ == '__main__':
    walk(main_path)
