"""Steps on the programs' main paths that more than one check takes, each as a user takes it."""
from atspi import check, wait_for


def log_in(program, password):
    """Types the password into the login quiz's password window and presses "确认"."""
    login = program.window('密码')
    box = login.find(role='password text')
    box.focus()
    box.set_text(password)
    login.find('确认', 'push button').press()
    return login, box


def choose_china_flag(program):
    """Chooses China and its flag in the country facts and presses "确定"."""
    form = program.window('显示')
    form.find('中国', 'radio button').press()
    form.find('国旗', 'radio button').press()
    form.find('确定', 'push button').press()
    return form


def flag_reported_missing(program):
    """With China's flag missing from the samples: the message names the file, and closing it
    crashes nothing. Returns what the message said."""
    choose_china_flag(program)
    box = program.message()
    said = [label.name for label in box.find_all(role='label') if label.name]
    check(any('中国.gif' in text for text in said), f'the message does not name the missing picture: {said}')
    box.find(role='push button').press()
    wait_for('the message box to close', box.closed)
    code = program.process.poll()
    check(code is None or code >= 0, f'{program.name} crashed (signal {-code if code else 0})')
    return ' '.join(said)
