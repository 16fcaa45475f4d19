#!/usr/bin/python3
"""Country facts with a screen reader, from the keyboard alone: China and its capital chosen in
the two option groups; the capital is heard when "确定" shows it."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '显示', '显示 框架', '国家 面板', '中国', '未选中 单选钮')
    reader.press('space', '已选中')
    reader.press('Tab')
    reader.press('Down')
    reader.press('Tab', '确定 按钮')
    reader.press('space', '北京')


if __name__ == '__main__':
    walk(main_path)
