#!/usr/bin/python3
"""Drawing pad: twenty random figures, then a freehand stroke."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from atspi import scenario, wait_for


def main_path(program):
    form = program.window('画图')
    pad = form.find(role='canvas')
    blank = pad.colours()
    form.find('自动画图', 'push button').press()
    wait_for('the random figures', lambda: pad.colours() > blank)
    form.find('人工画线', 'push button').press()
    wait_for('the pad to be cleared', lambda: pad.colours() <= blank)
    x, y, width, height = pad.extents()
    pad.drag([(width // 4 + i * width // 40, height // 4 + i * height // 40) for i in range(20)])
    wait_for('the freehand stroke', lambda: pad.colours() > blank)


scenario(main_path)
