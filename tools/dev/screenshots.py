#!/usr/bin/python3
"""Screenshots of every form of the suite, for the README: each program runs under Xvfb, is led
to each of its forms through the accessibility tree, and its window is captured. (The desktop
entries' icons are drawn by tools/generators/drawPictures, not shrunk from these.)

    tools/dev/screenshots.py [BUILD_DIR]      (default: build)

Writes docs/screenshots/<form>.png.
"""
import os
import subprocess
import sys
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, 'e2e'))

SHOTS = os.path.join(SOURCE, 'docs', 'screenshots')


def capture(window_id, name):
    path = os.path.join(SHOTS, f'{name}.png')
    subprocess.run(['import', '-window', window_id, '-strip', path], check=True)
    return path


def window_id(program, caption):
    """The X window of the program's window with that caption."""
    from atspi import wait_for
    def found():
        ids = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(program.process.pid), '--name',
                              f'^{caption}$'], capture_output=True, text=True).stdout.split()
        return ids[-1] if ids else None
    return wait_for(f'the X window "{caption}"', found)


# The forms beyond the start-up form, and how to reach them.
def login_quiz(program):
    from steps import log_in
    log_in(program, '7395')
    program.window('计算')
    return [('frmLoginQuiz_2', '计算')]


def mean_quiz(program):
    program.window('计算').find('验证', 'push button').press()
    program.window('验证')
    return [('Form2', '验证')]


def sketch(program):
    # The start-up form drawn on, as the program is used.
    program.window('画图').find('自动画图', 'push button').press()
    return [('frmSketch_drawn', '画图')]


MORE_FORMS = {'prjLoginQuiz': login_quiz, 'prjMeanQuiz': mean_quiz, 'prjSketch': sketch}
STARTUP_FORMS = {'prjLoginQuiz': 'frmLoginQuiz_1', 'prjMeanQuiz': 'Form1', 'FlipPicture': 'FlipPicture'}


def subjects_in(build):
    """What to start for each form: (name, caption, command line); the control library is shown
    by its host, whose window has a caption of its own."""
    from atspi import deliverables
    subjects = []
    for name, caption, _, _, _, *host in deliverables():
        if host:
            tool, *arguments = host[0].split()
            subjects.append((name, None, [os.path.join(build, 'tools', tool), *arguments]))
        else:
            subjects.append((name, caption, [os.path.join(build, name, name)]))
    subjects.append(('launcher', '课程练习程序', [os.path.join(build, 'tools', 'coursework')]))
    return subjects


def shoot(build):
    from atspi import Program, wait_for
    for name, caption, command in subjects_in(build):
        if not os.access(command[0], os.X_OK):
            print(f'screenshots: {name} is not built, skipped')
            continue
        with Program(*command) as program:
            caption_given = caption is not None
            if not caption_given:
                caption = wait_for(f'a window of {name}', lambda: (program.windows() or [None])[0]).name
                time.sleep(2.5)  # the controls show their pictures a second or two after they are placed
            program.window(caption)
            time.sleep(0.5)
            form = STARTUP_FORMS.get(name, 'frm' + name[3:] if name.startswith('prj') else name)
            shot = capture(window_id(program, caption), form)
            print(f'screenshots: {shot}')
            for form, form_caption in MORE_FORMS.get(name, lambda _: [])(program):
                time.sleep(0.5)
                print(f'screenshots: {capture(window_id(program, form_caption), form)}')


def main(arguments):
    if arguments[:1] == ['--inside-session']:
        shoot(arguments[1])
        return 0
    build = os.path.abspath(arguments[0] if arguments else os.path.join(SOURCE, 'build'))
    os.makedirs(SHOTS, exist_ok=True)
    os.makedirs(ICONS, exist_ok=True)
    return subprocess.run([sys.executable, os.path.join(SOURCE, 'e2e', 'session.py'), sys.executable,
                           os.path.abspath(__file__), '--inside-session', build]).returncode


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
