#!/usr/bin/python3
"""Score entry with a screen reader, from the keyboard alone: two entries added and read back in
the list, a score that is no number refused, the list saved through the save dialog."""
import os, sys, tempfile
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '输入学生信息', '输入学生信息 frame', '学号 text')
    for number, points, line in (('A01', '95', 'A01        95'), ('B7', '-5', 'B7         -5')):
        reader.type(number)
        reader.press('Tab', '成绩 text')
        reader.type(points)
        reader.press('Tab', '学号  成绩')
        reader.press('Tab', '添 加 push button')
        # The new line is heard, then the focus back in the first box.
        reader.press('space', line, '学号 text')
    reader.type('C3')
    reader.press('Tab')
    reader.type('abc')
    reader.press('Tab')
    reader.press('Tab')
    reader.press('space', '数据输入错误！')
    reader.press('Return')
    reader.back_to(program, '输入学生信息', '学号 text')
    reader.press('Tab', '成绩 text')
    reader.press('Tab', 'List with 2 items')
    reader.press('Down', 'A01        95')
    reader.press('Down', 'B7         -5')
    reader.press('Tab', '添 加 push button')
    reader.press('Tab', '保 存 push button')
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'scores.dat')
        reader.press('space', '保存文件 dialog', '文件名: text')
        reader.type(path)
        reader.press('Return')
        reader.back_to(program, '输入学生信息')
        with open(path, 'rb') as written:
            contents = written.read()
        if contents != b'"A01",95\r\n"B7",-5\r\n':
            raise AssertionError(f'the score file holds {contents!r}')


walk(main_path)
