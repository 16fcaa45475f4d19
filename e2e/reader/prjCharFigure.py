#!/usr/bin/python3
"""Character figure with a screen reader: the form has no control, and only a click on it asks
for the text (its Part has it so): the click is the mouse's; the input box, the text typed and
the printed figure are heard."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    form = program.window('显示图形')
    reader.start_of(program, '显示图形', '显示图形 框架')
    # The input box's line, named by its prompt, gets the focus (Orca says the box's title,
    # "请输入一个字符 dialog", first when it catches the window coming up).
    reader.after('a click on the form', lambda: form.click(), '显示图形 文本')
    reader.type('王')
    reader.press('Return', '王王王王王王')
    reader.back_to(program, '显示图形')


if __name__ == '__main__':
    walk(main_path)
