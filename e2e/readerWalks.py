#!/usr/bin/python3
"""Every screen-reader walk of reader/ in one session, with one Orca listening throughout: only one
Orca runs for a user at a time, and starting it once for all the programs spares its start-up
and the session's for each of them.

    session.py readerWalks.py --walk NAME COMMAND [ARGUMENT...] [--walk NAME COMMAND ...]

NAME is the walk's file in reader/ (without .py), COMMAND what starts the program it walks. A
walk that fails does not stop the others; the exit code is 1 when any failed. Each walk also runs
alone: session.py reader/NAME.py COMMAND [ARGUMENT...]."""
import importlib
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenreader import ScreenReader, skip_unless_installed, walk_one  # noqa: E402

READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'reader')


def walks(arguments):
    """The (name, command) pairs of the command line."""
    found = []
    for argument in arguments:
        if argument == '--walk':
            found.append([])
        elif not found:
            raise SystemExit(__doc__)
        else:
            found[-1].append(argument)
    if not found or any(len(walk) < 2 for walk in found):
        raise SystemExit(__doc__)
    return [(walk[0], walk[1:]) for walk in found]


def load(name):
    # A program's walk is the module of its name in reader/.
    if READER not in sys.path:
        sys.path.insert(0, READER)
    return importlib.import_module(name)


def main():
    chosen = walks(sys.argv[1:])
    skip_unless_installed()
    failed = []
    reader = ScreenReader()
    try:
        with reader:
            for name, command in chosen:
                module = load(name)
                started = time.monotonic()
                if hasattr(module, 'prepare'):
                    module.prepare()
                try:
                    if walk_one(reader, name, module.main_path, command) is not None:
                        failed.append(name)
                finally:
                    if hasattr(module, 'clean_up'):
                        module.clean_up()
                print(f'{name}: {time.monotonic() - started:.1f} s', flush=True)
    finally:
        reader.remove()
    if failed:
        print(f'FAILED: the screen-reader walks of {", ".join(failed)}', file=sys.stderr)
        return 1
    print(f'all {len(chosen)} screen-reader walks passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
