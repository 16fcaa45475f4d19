#!/usr/bin/python3
"""Text statistics with a screen reader, from the keyboard alone: a text typed and its
lines read whole."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '统计与转换', '统计与转换 frame', '统计与转换 text')
    reader.type('ab12CD')
    reader.press('Return')
    reader.type('x')
    # Up a line: the first line is read whole.
    reader.press('Up', 'ab12CD')

walk(main_path)
