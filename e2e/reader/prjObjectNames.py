#!/usr/bin/python3
"""Object names with a screen reader: the button, named by its tip text, shows its kind name when
pressed, and the focus moves on to the text box. The text box and the label answer only a mouse
click, as their Part has it."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '显示对象名称', '显示对象名称 框架', '命令按钮 按钮')
    reader.press('space', '命令按钮')


if __name__ == '__main__':
    walk(main_path)
