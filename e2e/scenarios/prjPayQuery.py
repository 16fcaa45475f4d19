#!/usr/bin/python3
"""Income query: the staff table in the grid, narrowed to the band chosen in the combo box."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from atspi import check, scenario, wait_for


def incomes(grid):
    """The monthly incomes of the rows the grid shows, read from its cells column by column."""
    columns = [header.name for header in grid.find_all(role='table column header', showing=False)]
    cells = [cell.name for cell in grid.find_all(role='table cell', showing=False)]
    if not columns or '月收入' not in columns:
        return None
    # Rows far below the grid's view may not be read in yet: their cells are empty. A cell that
    # shows nothing is read as "空白".
    return [float(value) for value in cells[columns.index('月收入')::len(columns)] if value and value != '空白']


def choose(program, form, band):
    """Opens the combo box's list and clicks the band, as a user does."""
    combo = form.find(role='combo box')
    combo.press()
    item = wait_for(f'the item "{band}" on the screen',
                    lambda: next((i for i in program.application().descendants()
                                  if i.role == 'list item' and i.name == band and i.showing and i.extents()[2] > 0), None))
    item.click()
    wait_for(f'"{band}" chosen', lambda: combo.find(role='text', showing=False).text == band)


def main_path(program):
    form = program.window('查询')
    grid = form.find(role='table')
    everyone = wait_for('the staff table in the grid', lambda: incomes(grid))
    check(len(everyone) > 3, f'the grid shows {len(everyone)} rows at start')
    choose(program, form, '1000-2000')
    band = wait_for('the rows of the band', lambda: incomes(grid) if incomes(grid) != everyone else None)
    check(band and all(1000 <= income < 2000 for income in band), f'the band 1000-2000 shows the incomes {band}')
    choose(program, form, '全部')
    wait_for('every row again', lambda: incomes(grid) == everyone)


scenario(main_path)
