#!/usr/bin/python3
"""Income query with a screen reader, from the keyboard alone: the grid read row by row and cell
by cell, the empty income read as empty; Tab leaves the grid for the combo box, whose arrow keys
choose a band; back in the grid, its rows are the band's."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..'))
from screenreader import walk


def main_path(program, reader):
    reader.start_of(program, '查询', '查询 框架', '职工基本信息', '有 13 行的表格 6 列')
    reader.press('ctrl+End', '1013', '马超', '空白')
    reader.press('Left', '技工')
    reader.press('Right', '空白')
    reader.press('Up', '5200')
    # Tab leaves the grid for the combo box; its arrow keys choose a band, and back in the grid
    # its rows are the band's.
    reader.press('Tab', '月收入范围', '组合框')
    reader.press('Down', '1000-2000')
    reader.press('shift+Tab', '有 4 行的表格')
    # Back in the combo box: it keeps its label's name, with the band chosen as its value.
    reader.press('Tab', '月收入范围', '1000-2000')


if __name__ == '__main__':
    walk(main_path)
