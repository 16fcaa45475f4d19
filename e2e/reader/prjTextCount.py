#!/usr/bin/python3
"""Text statistics with a screen reader, from the keyboard alone: a text typed, its counts chosen
in the menu bar (opened with F10) and heard, its case converted."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    program.window('统计与转换')
    reader.quiet()
    reader.type('ab12CD')
    reader.press('F10', '统计字数')
    reader.press('Down', '总字数')
    reader.press('Return', '总字符数为：6')
    reader.press('F10', '统计字数')
    reader.press('Down', '总字数')
    reader.press('Down', '数字数')
    reader.press('Return', '数字字符总数为：2')
    reader.press('F10', '统计字数')
    reader.press('Right', '转换')
    reader.press('Down', '大写转小写')
    reader.press('Return', 'ab12cd')


walk(main_path)
