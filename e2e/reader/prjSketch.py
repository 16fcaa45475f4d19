#!/usr/bin/python3
"""Drawing pad with a screen reader: the pad and both buttons by their names; random drawing from
the keyboard. Freehand drawing needs the mouse, as its Part has it."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '画图', '画图 frame', 'canvas')
    reader.press('Tab', '人工画线 push button')
    reader.press('Tab', '自动画图 push button')
    reader.press('space')
    reader.press('shift+Tab')


walk(main_path)
