#!/usr/bin/python3
"""Text statistics with a screen reader, from the keyboard alone: a text typed and its
lines read whole, its counts chosen in the menu bar and heard, its case converted."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '统计与转换', '统计与转换 框架', '统计与转换 文本')
    reader.type('ab12CD')
    reader.press('Return', '返回键')
    reader.type('x')
    # Up a line: the first line is read whole.
    reader.press('Up', 'ab12CD')
    # The counts, chosen in the menu bar (F10 opens it), are heard.
    reader.press('F10', '统计字数')
    reader.press('Down', '总字数')
    reader.press('Return', '总字符数为：9')
    reader.press('F10', '统计字数')
    reader.press('Down', '总字数')
    reader.press('Down', '数字数')
    reader.press('Return', '数字字符总数为：2')
    reader.press('F10', '统计字数')
    # The next menu opens with its first item, "大写转小写", active.
    reader.press('Right')
    # The text comes back converted, and is read.
    reader.press('Return', 'ab12cd')
    reader.press('ctrl+Home')
    reader.press('shift+End', 'ab12cd')


if __name__ == '__main__':
    walk(main_path)
