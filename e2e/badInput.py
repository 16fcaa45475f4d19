#!/usr/bin/python3
"""Bad input at start-up, as a user meets it: a program started twice (each start its own
window), started without a display, with its samples missing, with a configuration folder it
cannot write. Each starts or refuses, says what is missing in one clear line, and none crashes.

    badInput.py BUILD_DIR        (in a session of session.py)
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi import Failure, Program, applications, check, wait_for
from steps import flag_reported_missing, log_in

BUILD = sys.argv[1]


def program(name):
    return os.path.join(BUILD, name, name)


def run(command, what, **options):
    """Runs a start that must end by itself; a start that keeps running fails."""
    try:
        return subprocess.run(command, capture_output=True, text=True, timeout=20, **options)
    except subprocess.TimeoutExpired:
        raise Failure(f'{what} did not end within 20 s')


def one_line(text, what):
    lines = [line for line in text.splitlines() if line.strip()]
    check(len(lines) == 1, f'{what} said {len(lines)} lines, not one: {lines}')
    return lines[0]


def windows_captioned(caption):
    """How many windows with that caption the X server has."""
    listing = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True).stdout
    return sum(f'"{caption}"' in line for line in listing.splitlines())


def started_twice():
    """Every start is a copy of its own with its own start-up form, the launcher's too; ending one
    copy leaves the other."""
    launcher = os.path.join(BUILD, 'tools', 'coursework')
    for path, caption, entry in ((program('prjWelcome'), '显示文字', 'coursework-prjWelcome'),
                                 (launcher, '课程练习程序', 'coursework')):
        name = os.path.basename(path)
        with Program(path) as first:
            form = first.window(caption)
            with Program(path) as second:
                second.window(caption)
                check(first.process.poll() is None, f'the first {name} ended when the second started')
                check(second.process.pid != first.process.pid, f'the second {name} is the first')
                wait_for(f'two windows "{caption}"', lambda: windows_captioned(caption) >= 2)
                copies = applications(entry)
                check(len(copies) == 2, f'{len(copies)} copies of {name} in the accessibility tree, not 2')
            first.window(caption)
            check(form.showing and first.process.poll() is None, f'the first {name} lost its window with the second')
        print(f'started twice: two windows "{caption}" of {name}')


def without_display():
    environment = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
    for name in ('prjWelcome', 'prjLoginQuiz'):
        ended = run([program(name)], f'{name} without a display', env=environment)
        check(ended.returncode == 1, f'{name} without a display ended with {ended.returncode}, not 1')
        line = one_line(ended.stdout + ended.stderr, f'{name} without a display')
        check('DISPLAY' in line, f'{name} without a display does not name what is missing: "{line}"')
    print(f'without a display: "{line}"')
    # The start command says so before it builds anything.
    start = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'scripts', 'start.sh')
    ended = run(['bash', start], 'scripts/start.sh without a display', env=environment)
    check(ended.returncode == 1, f'scripts/start.sh without a display ended with {ended.returncode}, not 1')
    line = one_line(ended.stdout + ended.stderr, 'scripts/start.sh without a display')
    check('DISPLAY' in line, f'scripts/start.sh without a display does not name what is missing: "{line}"')
    # A display that is named but not there.
    ended = run([program('prjWelcome')], 'a start with a display that is not there',
                env={**environment, 'DISPLAY': ':65000'})
    check(ended.returncode == 1, f'with a display that is not there it ended with {ended.returncode}, not 1')
    print(f'display not there: "{one_line(ended.stdout + ended.stderr, "with a display that is not there")}"')


def samples_missing(scratch):
    empty = os.path.join(scratch, 'empty')
    config = os.path.join(scratch, 'config-drives')
    os.makedirs(empty)
    os.makedirs(os.path.join(config, 'coursework'))
    with open(os.path.join(config, 'coursework', 'forms.conf'), 'w') as settings:
        settings.write(f'[drives]\nE={empty}\n')
    with Program(program('prjCountryFacts'), environment={'XDG_CONFIG_HOME': config}) as facts:
        print(f'samples missing: "{flag_reported_missing(facts)}"')


def configuration_unwritable(scratch):
    blocker = os.path.join(scratch, 'a-file')
    open(blocker, 'w').close()
    config = os.path.join(blocker, 'config')  # a folder below a file: no one can make it
    settings = os.path.join(config, 'coursework', 'prjLoginQuiz.conf')
    with Program(program('prjLoginQuiz'), environment={'XDG_CONFIG_HOME': config}) as quiz:
        # The password cannot be checked against settings that cannot be read: the quiz stays
        # shut, and the password window says which file to mend.
        log_in(quiz, '7395')
        said = quiz.answer(settings, '确定')
        check('\n' not in said.strip(), f'the login says more than one line: {said}')
        check(quiz.process.poll() is None, 'the login quiz ended')
        check(all(window.name != '计算' for window in quiz.windows()), 'the quiz opened with settings it cannot read')
        print(f'configuration unreadable: "{said}"')
    tool = os.path.join(BUILD, 'tools', 'coursework-set-login-password')
    ended = run([tool], 'setLoginPassword', input='abc\n', env={**os.environ, 'XDG_CONFIG_HOME': config})
    check(ended.returncode == 1, f'setLoginPassword into an unwritable folder ended with {ended.returncode}')
    line = one_line(ended.stdout + ended.stderr, 'setLoginPassword')
    check(config in line, f'setLoginPassword does not say where it could not write: "{line}"')
    print(f'configuration unwritable: "{line}"')


def main():
    failed = []
    with tempfile.TemporaryDirectory() as scratch:
        for case in (started_twice, without_display, lambda: samples_missing(scratch),
                     lambda: configuration_unwritable(scratch)):
            try:
                case()
            except Failure as failure:
                failed.append(str(failure))
                print(f'FAILED: {failure}', file=sys.stderr)
    return 1 if failed else 0


sys.exit(main())
