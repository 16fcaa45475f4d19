#!/usr/bin/python3
"""Score entry: two entries listed, then saved through the save dialog as a score file."""
import os, sys, tempfile
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from atspi import check, scenario, wait_for


def main_path(program):
    form = program.window('输入学生信息')
    # The two text boxes of the frame, the student number above the score.
    code, score = sorted(form.find_all(role='text'), key=lambda box: box.extents()[1])
    add = form.find('添 加', 'push button')
    for number, points in (('A01', '95'), ('B7', '-5')):
        code.set_text(number)
        score.set_text(points)
        add.press()
        wait_for('the boxes to be cleared for the next entry', lambda: code.text == score.text == '')
    lines = form.find(role='list')
    expected = [f'{"A01":<10} 95', f'{"B7":<10} -5']  # the number left-aligned in ten places
    shown = lambda: [item.name for item in lines.children()]
    try:
        wait_for('the two entries in the list', lambda: shown() == expected, timeout=5)
    except Exception:
        raise AssertionError(f'the list shows {shown()}, not {expected}')
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'scores.dat')
        form.find('保 存', 'push button').press()
        dialog = program.message()
        check(dialog.name == '保存文件', f'the save dialog has the title "{dialog.name}"')
        dialog.find('文件名：', 'text').set_text(path)
        save = dialog.find('保存', 'push button')
        wait_for('the save button to be enabled', lambda: save.enabled)
        save.press()
        wait_for('the score file', lambda: os.path.exists(path) and os.path.getsize(path) == 19)
        with open(path, 'rb') as written:
            contents = written.read()
        check(contents == b'"A01",95\r\n"B7",-5\r\n', f'the score file holds {contents!r}')


scenario(main_path)
