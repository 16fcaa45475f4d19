#!/usr/bin/python3
"""Greeting with a screen reader: the picture buttons by their tip texts; the welcome text is
heard when it is shown."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '显示文字', '显示文字 框架', '显示 按钮')
    reader.press('space', '欢迎光临')
    reader.press('Tab', '隐藏 按钮')
    # The shown text is hidden again and the button disabled: the focus goes back to "显示".
    reader.press('space', '显示 按钮')


if __name__ == '__main__':
    walk(main_path)
