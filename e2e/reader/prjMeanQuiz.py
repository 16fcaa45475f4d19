#!/usr/bin/python3
"""Mean quiz with a screen reader: each number box read whole, "验证" heard, the average printed
on the result window heard without moving there."""
import os, re, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    # The three boxes share one label and are told apart by their place in the row.
    heard = reader.start_of(program, '计算', '计算 框架', '随机产生的三个数： 文本', '第1个，共3个')
    # Each two-digit number is read whole as its box gets the focus.
    numbers = [int(said) for said in heard if re.fullmatch(r'\d\d', said)]
    reader.press('shift+Tab', '计算平均值： 文本')
    reader.type('50')
    reader.press('Tab', '随机产生的三个数： 文本', '第1个，共3个')
    # The tab order goes on to the third box of the row, then the second.
    for place in ('第3个，共3个', '第2个，共3个'):
        heard = reader.press('Tab', '随机产生的三个数： 文本', place)
        numbers += [int(said) for said in heard if re.fullmatch(r'\d\d', said)]
    if len(numbers) != 3:
        raise AssertionError(f'the three numbers were heard as {numbers}')
    reader.press('Tab', '验证 按钮')
    # A third of a whole number is never a half: rounding to one decimal is plain here. The
    # format writes 54.0 as "54." and Orca ends an utterance without its full stop.
    average = f'{sum(numbers) / 3:.1f}'.removesuffix('.0')
    # The result window comes up, and what is printed on it is heard.
    reader.press('space', '验证 框架', f'平均值为：{average}')
    reader.back_to(program, '计算', '验证 按钮')


if __name__ == '__main__':
    walk(main_path)
