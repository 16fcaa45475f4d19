#!/usr/bin/python3
"""Drawing pad with a screen reader: the pad and both buttons by their names; random drawing from
the keyboard. Freehand drawing needs the mouse, as its Part has it."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '画图', '画图 框架', '画布')
    reader.press('Tab', '人工画线 按钮')
    reader.press('Tab', '自动画图 按钮')
    reader.press('space', '空格')
    reader.press('shift+Tab', '人工画线 按钮')


if __name__ == '__main__':
    walk(main_path)
