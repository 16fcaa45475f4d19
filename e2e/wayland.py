#!/usr/bin/python3
"""A program on Wayland, under weston's headless compositor of its own: its window's app id is its
desktop entry's name, and a second start, given the token a desktop hands it, opens a window of
its own with the same app id beside the first copy, which runs on.

    wayland.py PROGRAM ENTRY

Ends with 77 (a skip) where weston or the toolkit's Wayland platform is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
program, entry = sys.argv[1], sys.argv[2]
if not shutil.which('weston'):
    print('SKIP: weston is not installed')
    sys.exit(SKIP)

failures = []
with tempfile.TemporaryDirectory() as scratch:
    runtime = os.path.join(scratch, 'runtime')
    os.mkdir(runtime, 0o700)
    socket = 'wayland-coursework'
    environment = {key: value for key, value in os.environ.items() if key not in ('DISPLAY', 'WAYLAND_DISPLAY')}
    environment.update(XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(scratch, 'config'))
    compositor = subprocess.Popen(['weston', '--backend=headless-backend.so', f'--socket={socket}', '--idle-time=0',
                                   '--shell=desktop-shell.so'],
                                  env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 20
        while not os.path.exists(os.path.join(runtime, socket)) and time.monotonic() < deadline:
            time.sleep(0.2)
        if not os.path.exists(os.path.join(runtime, socket)):
            print('SKIP: weston did not start')
            sys.exit(SKIP)
        wayland = {**environment, 'WAYLAND_DISPLAY': socket, 'QT_QPA_PLATFORM': 'wayland'}

        def start(name, **extra):
            log = open(os.path.join(scratch, f'{name}.log'), 'w+')
            return log, subprocess.Popen([program], env={**wayland, 'WAYLAND_DEBUG': '1', **extra},
                                         stdout=subprocess.DEVNULL, stderr=log)

        def app_ids_of(name, log, copy):
            found = []
            deadline = time.monotonic() + 20
            while not found and time.monotonic() < deadline and copy.poll() is None:
                time.sleep(0.3)
                log.seek(0)
                found = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', log.read())
            if copy.poll() is not None:
                log.seek(0)
                if 'Could not find the Qt platform plugin "wayland"' in log.read():
                    print('SKIP: the toolkit has no Wayland platform here')
                    sys.exit(SKIP)
                failures.append(f'the {name} copy ended with {copy.returncode}')
            elif set(found) != {entry}:
                failures.append(f'the {name} window has the app id {found or "(none)"}, not {entry}')
            else:
                print(f'{entry}: the {name} window has the app id {found[0]}')

        copies = []
        try:
            first_log, first = start('first')
            copies.append(first)
            app_ids_of('first', first_log, first)
            second_log, second = start('second', XDG_ACTIVATION_TOKEN='from-the-desktop')
            copies.append(second)
            app_ids_of('second', second_log, second)
            if first.poll() is not None:
                failures.append('the first copy ended when the second started')
        finally:
            for copy in copies:
                copy.terminate()
                copy.wait(timeout=10)
    finally:
        compositor.terminate()
        try:
            compositor.wait(timeout=10)
        except subprocess.TimeoutExpired:
            compositor.kill()
for failure in failures:
    print(f'FAILED: {failure}', file=sys.stderr)
sys.exit(1 if failures else 0)
