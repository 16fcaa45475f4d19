#!/usr/bin/python3
"""The flip picture control in its host, with a screen reader: the host's window is heard as it
comes up. The two placed controls take no focus; Orca's flat review (the keypad's 8, read the
current line) reads them by the picture shown at the moment or by the control's own name."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '交替图片控件', '交替图片控件 frame')
    reader.press('KP_Up', 'panda')


walk(main_path)
