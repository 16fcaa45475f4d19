#!/usr/bin/python3
"""The flip picture control in its host, with a screen reader: the host's window is heard as it
comes up. The two placed controls take no focus; Orca's flat review (the keypad's 8, read the
current line) reads them by the picture shown at the moment or by the control's own name."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from atspi import wait_for
from screenreader import walk


def main_path(program, reader):
    host = program.window('交替图片控件')
    reader.start_of(program, '交替图片控件', '交替图片控件 框架')
    # The controls show their first picture at their timer's first tick, a second after the start.
    wait_for('the first panda picture', lambda: any('panda' in image.name for image in host.find_all(role='image')))
    reader.press('KP_Up', 'panda')
    # Flat review is left as it was entered, so that Orca follows the next program's windows.
    reader.press('KP_Subtract', '离开平铺浏览')


if __name__ == '__main__':
    walk(main_path)
