#!/usr/bin/python3
"""Launcher: every deliverable has its row, enabled when built; each choice of a program starts a
new copy of it with its own window, beside the one that is open. A program is named in the
accessibility tree, as on the desktop, by its desktop entry: coursework-<deliverable>."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from atspi import applications, check, deliverables, scenario, wait_for


def main_path(program):
    window = program.window('课程练习程序')
    build = os.path.dirname(os.path.dirname(os.path.abspath(program.path)))
    for name, caption, _, _, _, *host in deliverables():
        button = window.find(caption, 'push button')
        if host:  # the control library: shown in its host, a tool of the build
            tool = host[0].split()[0]
            built = os.path.isdir(os.path.join(build, name)) and os.access(os.path.join(build, 'tools', tool), os.X_OK)
        else:
            built = os.access(os.path.join(build, name, name), os.X_OK)
        check(button.enabled == built, f'the row "{caption}" of {name} is {"en" if button.enabled else "dis"}abled')
        if not built:
            check('未构建' in button.description, f'the disabled row "{caption}" gives no reason: "{button.description}"')
    greeting = window.find('显示文字', 'push button')
    greeting.press()
    first = wait_for('the greeting program to start', lambda: applications('coursework-prjWelcome'))
    form = wait_for('its window', lambda: next((w for w in first[0].children() if w.name == '显示文字' and w.showing), None))
    pid = first[0].accessible.get_process_id()
    try:
        greeting.press()
        # A second choice starts a second copy, with its own window; the first keeps its own.
        copies = wait_for('a second copy of the greeting', lambda: len(applications('coursework-prjWelcome')) == 2
                          and applications('coursework-prjWelcome'))
        wait_for("the second copy's window", lambda: any(w.name == '显示文字' and w.showing
                                                         for copy in copies for w in copy.children()
                                                         if copy.accessible.get_process_id() != pid))
        check(form.showing, 'the greeting window closed')
    finally:
        for copy in applications('coursework-prjWelcome'):
            os.kill(copy.accessible.get_process_id(), 15)
    # The control library: registered, and shown in its host.
    control = window.find('交替图片控件', 'push button')
    if control.enabled:
        control.press()
        host = wait_for("the control's host to start", lambda: applications('coursework-FlipPicture'))[0]
        try:
            wait_for("the host's window", lambda: any(w.showing and w.name for w in host.children()))
        finally:
            os.kill(host.accessible.get_process_id(), 15)


scenario(main_path)
