#!/usr/bin/python3
"""Every program with the keyboard alone, as a user who does not use the mouse: each control of
each window read back by its name and role (every input named, none by its code name), then the
main path done with keys where the program allows it.

    keyboardWalk.py BUILD_DIR"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi import Failure, Program, check, keys, type_keys, wait_for

INPUTS = ('text', 'password text', 'combo box', 'list', 'table', 'canvas', 'radio button', 'push button')


def controls(node):
    """The controls under a node; a combo box's edit field and list are its parts, read by its name."""
    for child in node.children():
        yield child
        if child.role != 'combo box':
            yield from controls(child)


def read_back(window):
    """Every showing control's name and role; an input without a name fails."""
    seen = []
    for node in controls(window):
        if not node.showing or node.role in ('filler', 'list item', 'table cell', 'table column header',
                                             'table row header', 'scroll bar', 'menu item', 'popup menu'):
            continue
        seen.append((node.role, node.name))
        if node.role in INPUTS:
            check(node.name, f'a {node.role} in "{window.name}" has no name')
            check(not node.name[-1:].isdigit() or not node.name.rstrip('0123456789').isascii(),
                  f'the {node.role} "{node.name}" is called by its code name')
    return seen


def staff(program):
    form = program.window('人员调动')
    type_keys('王五')
    keys('Return')
    wait_for('the department of 王五', lambda: form.find_all('数学系', 'label'))
    keys('shift+Tab', 'Down')
    move = form.find('调动', 'push button')
    wait_for('the transfer button enabled by the arrow key', lambda: move.enabled)


def pay_query(program):
    form = program.window('查询')
    grid = form.find('职工基本信息', 'table')
    wait_for('the grid to have the focus', lambda: grid.focused)
    keys('Tab')
    combo = form.find('月收入范围', 'combo box')
    wait_for('the focus in the combo box', lambda: combo.focused)
    keys('Down')
    wait_for('the first band chosen with the arrow key', lambda: combo.find(role='text', showing=False).text == '1000-2000')


def sketch(program):
    form = program.window('画图')
    keys('Tab', 'Tab', 'space')  # past "人工画线" to "自动画图"; freehand drawing needs the mouse
    pad = form.find('画图', 'canvas')
    wait_for('the random figures on the pad', lambda: pad.colours() > 3)


def score_entry(program):
    form = program.window('输入学生信息')
    type_keys('A01')
    keys('Tab')
    type_keys('95')
    keys('Tab', 'Tab', 'space')  # past the list to "添 加"
    form.find('A01        95', 'list item', showing=False)


def mean_quiz(program):
    form = program.window('计算')
    keys('Tab', 'Tab', 'Tab', 'space')  # past the three numbers to "验证"
    result = program.window('验证')
    print('Form2: ' + '; '.join(f'{role} "{label}"' for role, label in read_back(result)))
    # What the result window prints is read as its text.
    wait_for('the average as text on the result window',
             lambda: any(node.text.startswith('平均值为：') for node in result.descendants() if node.role == 'filler'))


def country_facts(program):
    form = program.window('显示')
    keys('space', 'Tab', 'space', 'Tab', 'space')  # 中国, 国旗, 确定
    form.find('中国', 'image')


def object_names(program):
    form = program.window('显示对象名称')
    keys('space')
    form.find('命令按钮', 'push button')


def text_count(program):
    form = program.window('统计与转换')
    type_keys('ab1')
    keys('F10', 'Down', 'Return')
    form.find('总字符数为：3', 'label')


def login(program):
    form = program.window('密码')
    keys('Tab', 'Tab')
    type_keys('7395')
    keys('shift+Tab', 'shift+Tab', 'space')
    quiz = program.window('计算')
    wait_for('the focus in the quiz', lambda: any(n.focused for n in quiz.descendants()))
    print('frmLoginQuiz_2: ' + '; '.join(f'{role} "{label}"' for role, label in read_back(quiz)))


def welcome(program):
    form = program.window('显示文字')
    keys('space')
    form.find('欢迎光临', 'label')


WALKS = {'prjStaffTransfer': staff, 'prjSketch': sketch, 'prjScoreEntry': score_entry, 'prjPayQuery': pay_query,
         'prjTextCount': text_count, 'prjLoginQuiz': login, 'prjMeanQuiz': mean_quiz,
         'prjCountryFacts': country_facts, 'prjObjectNames': object_names, 'prjWelcome': welcome}
PROGRAMS = ['prjStaffTransfer', 'prjSketch', 'prjScoreEntry', 'prjTextCount', 'prjPayQuery', 'prjLoginQuiz',
            'prjMeanQuiz', 'prjCharFigure', 'prjCountryFacts', 'prjObjectNames', 'prjWelcome']


def main(build):
    failed = 0
    for name in PROGRAMS:
        path = os.path.join(build, name, name)
        if not os.access(path, os.X_OK):
            continue
        try:
            with Program(path) as program:
                window = wait_for('a window', lambda: (program.windows() or [None])[0])
                if name != 'prjCharFigure':  # a form without controls
                    wait_for(f'the focus in {name}', lambda: any(n.focused for n in window.descendants()))
                seen = read_back(window)
                print(f'{name}: ' + '; '.join(f'{role} "{label}"' for role, label in seen))
                if name in WALKS:
                    WALKS[name](program)
                    print(f'{name}: the main path with keys alone passed')
        except Failure as failure:
            print(f'FAILED: {name}: {failure}', file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
