#!/usr/bin/python3
"""Score entry with a screen reader, from the keyboard alone: two entries added and read back in
the list, a score that is no number refused, the list saved through the save dialog, which opens
in drive D (here a scratch folder of the walk's own) with the keyboard in its file name box."""
import os, shutil, sys, tempfile
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk

documents = None


def prepare():
    """Drive D, where the save dialog opens, mapped in the runtime's settings of this session to
    a scratch folder, before the program starts."""
    global documents
    documents = tempfile.mkdtemp(prefix='coursework-drive-d-')
    settings = os.path.join(os.environ['XDG_CONFIG_HOME'], 'coursework')
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, 'forms.conf'), 'w', encoding='utf-8') as conf:
        conf.write(f'[drives]\nD={documents}\n')


def clean_up():
    shutil.rmtree(documents, ignore_errors=True)


def main_path(program, reader):
    reader.start_of(program, '输入学生信息', '输入学生信息 框架', '学号 文本')
    for number, points, line in (('A01', '95', 'A01        95'), ('B7', '-5', 'B7         -5')):
        reader.type(number)
        reader.press('Tab', '成绩 文本')
        reader.type(points)
        reader.press('Tab', '学号  成绩')
        reader.press('Tab', '添 加 按钮')
        # The new line is heard, then the focus back in the first box.
        reader.press('space', line, '学号 文本')
    reader.type('C3')
    reader.press('Tab', '成绩 文本')
    reader.type('abc')
    reader.press('Tab', '2 个项目的列表')
    reader.press('Tab', '添 加 按钮')
    reader.press('space', '数据输入错误！', '确定 按钮')
    reader.press('Return', '返回键')
    reader.back_to(program, '输入学生信息', '学号 文本')
    reader.press('Tab', '成绩 文本')
    reader.press('Tab', '2 个项目的列表')
    reader.press('Down', 'A01        95')
    reader.press('Down', 'B7         -5')
    reader.press('Tab', '添 加 按钮')
    reader.press('Tab', '保 存 按钮')
    # The dialog is heard, then the box the keyboard is in: what is typed goes there.
    reader.press('space', '保存文件 对话框', '文件名: 文本')
    reader.type('scores.dat')
    reader.press('Return', '返回键')
    reader.back_to(program, '输入学生信息', '保 存 按钮')
    with open(os.path.join(documents, 'scores.dat'), 'rb') as written:
        contents = written.read()
    if contents != b'"A01",95\r\n"B7",-5\r\n':
        raise AssertionError(f'the score file holds {contents!r}')


if __name__ == '__main__':
    prepare()
    try:
        walk(main_path)
    finally:
        clean_up()
