#!/usr/bin/python3
"""Flip picture control: its host places two instances; each shows the first picture, then the
second, a second apart. The host's window has the library's caption in the table of deliverables."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from atspi import check, deliverables, scenario, wait_for


def pictures_of(form):
    return form.find_all(role='image')


def main_path(program):
    caption = next(row[1] for row in deliverables() if row[0] == 'FlipPicture')
    form = program.window(caption)
    images = wait_for('the two controls', lambda: pictures_of(form) if len(pictures_of(form)) == 2 else None)
    for image in images:
        first = wait_for(f'a picture in {image}', lambda: image.capture() if image.colours() > 2 else None, timeout=5)
        wait_for(f'the next picture in {image}', lambda: image.colours() > 2 and image.capture() != first, timeout=5)
    errors = [label.name for label in form.find_all(role='label') if label.name]
    check(not errors, f'the host says: {errors}')


scenario(main_path)
