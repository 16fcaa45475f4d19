#!/usr/bin/python3
"""A program on Wayland, under weston's headless compositor of its own: its window's app id is its
desktop entry's name, and a second start hands over its activation token and ends, leaving the
first copy running. (Weston does not offer the activation protocol, so the raising itself is
not seen here: the token's way into the first copy is held by the runtime's tests.)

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
        log = open(os.path.join(scratch, 'first.log'), 'w+')
        first = subprocess.Popen([program], env={**wayland, 'WAYLAND_DEBUG': '1'}, stdout=subprocess.DEVNULL,
                                 stderr=log)
        try:
            app_ids = []
            deadline = time.monotonic() + 20
            while not app_ids and time.monotonic() < deadline and first.poll() is None:
                time.sleep(0.3)
                log.seek(0)
                app_ids = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', log.read())
            if first.poll() is not None:
                log.seek(0)
                if 'Could not find the Qt platform plugin "wayland"' in log.read():
                    print('SKIP: the toolkit has no Wayland platform here')
                    sys.exit(SKIP)
                failures.append(f'the first copy ended with {first.returncode}')
            elif set(app_ids) != {entry}:
                failures.append(f'the window has the app id {app_ids or "(none)"}, not {entry}')
            else:
                print(f'{entry}: app id {app_ids[0]}')
            second = subprocess.run([program], env={**wayland, 'XDG_ACTIVATION_TOKEN': 'from-the-desktop'},
                                    capture_output=True, text=True, timeout=30)
            if second.returncode != 0 or '已在运行' not in second.stdout:
                failures.append(f'the second start ended with {second.returncode}: {second.stdout}{second.stderr}')
            if first.poll() is not None:
                failures.append('the first copy ended when the second started')
        finally:
            first.terminate()
            first.wait(timeout=10)
    finally:
        compositor.terminate()
        try:
            compositor.wait(timeout=10)
        except subprocess.TimeoutExpired:
            compositor.kill()
for failure in failures:
    print(f'FAILED: {failure}', file=sys.stderr)
sys.exit(1 if failures else 0)
