#!/usr/bin/python3
"""The flip picture control in its host, with a screen reader: the host's window and its two
placed controls are heard by their names as the focus reaches them."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.quiet()
    reader.press('KP_Up')
    reader.press('KP_Right')
    reader.press('KP_Right')


walk(main_path)
