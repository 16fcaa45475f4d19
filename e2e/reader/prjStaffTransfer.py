#!/usr/bin/python3
"""Staff transfer with a screen reader, from the keyboard alone: look 王五 up, choose 管理系 in the
department list, confirm the transfer; then a name that is not in the roster."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '人员调动', '人员调动 框架', '输入职工姓名 文本')
    reader.type('王五')
    # The department shown in the label is heard.
    reader.press('Return', '数学系')
    reader.press('shift+Tab', '全校部门名称 可编辑的组合框')
    for _ in range(4):
        reader.press('Down')
    reader.press('shift+Tab', '调动')
    reader.press('space', '确实要调动吗？', '是(Y) 按钮')
    reader.press('Return', '管理系')
    reader.back_to(program, '人员调动', '全校部门名称 可编辑的组合框')
    reader.press('Tab', '输入职工姓名 文本', '王五')
    reader.type('无名氏')
    reader.press('Return', "没有名为'无名氏'的职工!", '确定 按钮')
    reader.press('Return', '返回键')
    reader.back_to(program, '人员调动', '输入职工姓名 文本')


if __name__ == '__main__':
    walk(main_path)
