#!/usr/bin/python3
"""Runs one command in a graphical session of its own, as a desktop would give it: an X server
(Xvfb, on a display nobody uses), a session D-Bus, and the accessibility bus that assistive tools
read the programs through. Settings and runtime files go to scratch folders, so the user's own
stay untouched.

    session.py COMMAND [ARGUMENT...]

Ends with the command's exit code; with 77 (a skip, for CTest) when the accessibility bus cannot
be started at all.
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
BUS_LAUNCHERS = ('/usr/libexec/at-spi-bus-launcher', '/usr/lib/at-spi2-core/at-spi-bus-launcher')


def say(line):
    print(f'session: {line}', file=sys.stderr, flush=True)


def start_x_server():
    """Starts Xvfb on the first free display; returns the process and the display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1024x768x24',
                               '-nolisten', 'tcp', '-noreset'],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b''
    deadline = time.monotonic() + 20
    while not number.endswith(b'\n') and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 0.5)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        raise SystemExit('session: the X server (Xvfb) did not start')
    return server, ':' + number.decode().strip()


def accessibility_bus_answers():
    reply = subprocess.run(['dbus-send', '--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
                            'org.a11y.Bus.GetAddress'], capture_output=True, text=True, timeout=10)
    return reply.returncode == 0 and 'unix:' in reply.stdout


def inside_bus(command):
    """Runs in the session D-Bus: starts the accessibility bus, then the command."""
    launcher = next((path for path in BUS_LAUNCHERS if os.access(path, os.X_OK)), None)
    if launcher is None:
        say('SKIP: at-spi-bus-launcher is not installed (package at-spi2-core), so there is no accessibility bus')
        return SKIP
    bus = subprocess.Popen([launcher, '--launch-immediately'], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        deadline = time.monotonic() + 20
        while not accessibility_bus_answers():
            if time.monotonic() > deadline or bus.poll() is not None:
                say('SKIP: the accessibility bus (at-spi-bus-launcher) did not start')
                return SKIP
            time.sleep(0.2)
        return subprocess.run(command).returncode
    finally:
        try:
            os.killpg(bus.pid, 15)
        except ProcessLookupError:
            pass
        bus.wait(timeout=10)


def main(arguments):
    if arguments[:1] == ['--inside-bus']:
        return inside_bus(arguments[1:])
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    for tool in ('Xvfb', 'dbus-run-session', 'dbus-send'):
        if shutil.which(tool) is None:
            say(f'{tool} is missing: run scripts/install-deps.sh')
            return 1
    scratch = tempfile.mkdtemp(prefix='coursework-session-')
    server, display = start_x_server()
    try:
        environment = dict(os.environ)
        for name in ('QT_QPA_PLATFORM', 'WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'AT_SPI_BUS_ADDRESS'):
            environment.pop(name, None)
        runtime_dir = os.path.join(scratch, 'runtime')
        os.mkdir(runtime_dir, 0o700)
        environment.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime_dir,
                           XDG_CONFIG_HOME=environment.get('SESSION_CONFIG_HOME', os.path.join(scratch, 'config')),
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', LC_ALL='C.UTF-8')
        return subprocess.run(['dbus-run-session', '--', sys.executable, os.path.abspath(__file__), '--inside-bus']
                              + arguments, env=environment).returncode
    finally:
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
