#!/usr/bin/python3
"""Starts the program of each desktop entry of an install and checks that its window's X11 class
(both parts of WM_CLASS) is the entry's name, as StartupWMClass says: how a desktop matches a
window to its entry and icon.

    windowClasses.py PREFIX ENTRIES        (run inside e2e/session.py)

ENTRIES: lines "entry<TAB>program below the prefix<TAB>arguments".
"""
import os
import subprocess
import sys
import tempfile
import time

prefix, entries = sys.argv[1], sys.argv[2]
failures = 0
with open(entries, encoding='utf-8') as rows:
    table = [line.rstrip('\n').split('\t') for line in rows if line.strip()]
for entry, program, arguments in table:
    path = os.path.join(prefix, program)
    with tempfile.TemporaryDirectory() as config:
        process = subprocess.Popen([path, *arguments.split()], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   env={**os.environ, 'XDG_CONFIG_HOME': config})
        classes = set()
        deadline = time.monotonic() + 20
        while not classes and time.monotonic() < deadline and process.poll() is None:
            time.sleep(0.3)
            windows = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(process.pid)],
                                     capture_output=True, text=True).stdout.split()
            for window in windows:
                line = subprocess.run(['xprop', '-id', window, 'WM_CLASS'], capture_output=True, text=True).stdout
                if '=' in line:
                    classes.add(line.split('=', 1)[1].strip())
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
        expected = f'"{entry}", "{entry}"'
        if classes != {expected}:
            print(f'FAILED: {entry}: the windows of {program} have the class {sorted(classes) or "(no window)"}, '
                  f'not {expected}', file=sys.stderr)
            failures += 1
        else:
            print(f'{entry}: WM_CLASS {expected}')
sys.exit(1 if failures else 0)
