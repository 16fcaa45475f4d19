#!/usr/bin/python3
"""Login quiz: one wrong password, then the delivered one; a right and a wrong sum."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from atspi import check, scenario, type_keys, wait_for
from steps import log_in


def numbers_of(quiz):
    return [int(label.name) for label in quiz.find_all(role='label') if label.name.isdigit()]


def main_path(program):
    log_in(program, '1234')
    program.answer('密码不正确，重试！，还有 2次机会', '确定', title='信息')
    log_in(program, '7395')
    quiz = program.window('计算')
    program.gone('密码')
    first, second = wait_for('the two numbers of the sum', lambda: numbers_of(quiz) if len(numbers_of(quiz)) == 2 else None)
    check(100 <= first <= 999 and 100 <= second <= 999, f'the sum {first} + {second} is not of two three-digit numbers')
    answer = quiz.find(role='text')
    answer.focus()
    type_keys(str(first + second))
    wait_for('the typed answer', lambda: answer.text == str(first + second))
    quiz.find('验证', 'push button').press()
    program.answer('恭喜答对了！', '确定', title='验证')
    check(answer.text == str(first + second), 'a right answer was cleared')
    answer.set_text(str(first + second + 1))
    quiz.find('验证', 'push button').press()
    program.answer('对不起，答错了！', '确定', title='验证')
    wait_for('the wrong answer to be cleared', lambda: answer.text == '')
    quiz.find('退出', 'push button').press()
    check(program.ended() == 0, 'the quiz did not end cleanly')


scenario(main_path)
