"""Drives a program of the suite through the accessibility tree, as assistive tools see it: finds
controls by their accessible name (a control's caption, or its tip text where it shows a picture)
and role, presses and toggles them through their actions, types through the editable-text
interface or as X key presses, reads back names, texts and states, and answers message boxes by
their buttons. Every look-up waits, for the tree fills in as the program starts."""
import os
import re
import subprocess
import sys
import time

import pyatspi

# Generous: a loaded machine (the test suite runs in parallel) may be slow to draw; it only
# lengthens a failing wait.
TIMEOUT = float(os.environ.get('E2E_TIMEOUT', '30'))


class Failure(AssertionError):
    pass


def wait_for(what, probe, timeout=TIMEOUT, interval=0.1):
    """Calls probe until it gives something true; the tree may be half built or a node stale
    meanwhile, so errors count as not yet."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            found = probe()
            if found:
                return found
        except Exception as error:  # a node that went away while it was read
            last_error = error
        if time.monotonic() > deadline:
            detail = f' (last error: {last_error})' if last_error else ''
            raise Failure(f'timed out after {timeout:.0f} s waiting for {what}{detail}')
        time.sleep(interval)


def check(condition, message):
    if not condition:
        raise Failure(message)


def button_text(name):
    """A button's name without its access key: "是(&Y)" and "是(Y)" read "是"."""
    return re.sub(r'\(&?\w\)$', '', name.replace('&', ''))


class Node:
    """One accessible object: a window, a control, an item of a list."""

    def __init__(self, accessible):
        self.accessible = accessible

    def __repr__(self):
        return f'<{self.role} "{self.name}">'

    @property
    def name(self):
        return self.accessible.name or ''

    @property
    def description(self):
        return self.accessible.description or ''

    @property
    def role(self):
        return self.accessible.getRoleName()

    def _state(self, state):
        return self.accessible.getState().contains(state)

    @property
    def enabled(self):
        return self._state(pyatspi.STATE_ENABLED)

    @property
    def showing(self):
        return self._state(pyatspi.STATE_SHOWING)

    @property
    def checked(self):
        return self._state(pyatspi.STATE_CHECKED)

    @property
    def focused(self):
        return self._state(pyatspi.STATE_FOCUSED)

    @property
    def text(self):
        """What the control shows: the text of a text box, else its name (a label's caption)."""
        try:
            return self.accessible.queryText().getText(0, -1)
        except NotImplementedError:
            return self.name

    def children(self):
        found = (self.accessible.getChildAtIndex(i) for i in range(self.accessible.childCount))
        return [Node(child) for child in found if child is not None]

    def closed(self):
        """Whether the window has gone from the screen (or from the tree)."""
        try:
            return not self.showing
        except Exception:
            return True

    def descendants(self):
        for child in self.children():
            yield child
            yield from child.descendants()

    def find_all(self, name=None, role=None, showing=True):
        return [node for node in self.descendants()
                if (name is None or node.name == name) and (role is None or node.role == role)
                and (not showing or node.showing)]

    def find(self, name=None, role=None, index=0, showing=True, timeout=TIMEOUT):
        """The index-th showing control with that name and role, in the order of the tree."""
        what = ' '.join(filter(None, [role or 'control', f'"{name}"' if name is not None else None]))
        return wait_for(f'{what} in {self}',
                        lambda: (self.find_all(name, role, showing)[index:index + 1] or [None])[0], timeout)

    def extents(self):
        box = self.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def centre(self):
        x, y, width, height = self.extents()
        return x + width // 2, y + height // 2

    def press(self):
        """The control's own action, as a screen reader's "activate": Press, Toggle or Click. A
        button is clicked a moment later (the toolkit animates the press): wait for the click's
        effect before the next step."""
        action = self.accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for wanted in ('Press', 'Toggle', 'Click', 'click', 'press'):
            if wanted in names:
                action.doAction(names.index(wanted))
                return self
        raise Failure(f'{self} has no press action (it has {names})')

    def focus(self):
        """Gives the control the keyboard focus; a window that is not active (no window manager
        activates it again after a message box) takes it from a click."""
        self.accessible.queryComponent().grabFocus()
        try:
            wait_for(f'the focus on {self}', lambda: self.focused, timeout=1)
        except Failure:
            self.click()
            wait_for(f'the focus on {self}', lambda: self.focused)
        return self

    def set_text(self, text):
        """Replaces the whole text, as a dictation tool does; the program sees one change. A
        password box tells only how many characters it holds."""
        self.accessible.queryEditableText().setTextContents(text)
        if self.role == 'password text':
            wait_for(f'{len(text)} characters in {self}', lambda: self.accessible.queryText().characterCount == len(text))
        else:
            wait_for(f'the text "{text}" in {self}', lambda: self.text == text)
        return self

    def click(self, dx=None, dy=None, button=1, repeat=1):
        """A real mouse click in the middle of the control (or at dx, dy inside it)."""
        x, y, width, height = self.extents()
        xdotool('mousemove', '--sync', str(x + (width // 2 if dx is None else dx)),
                str(y + (height // 2 if dy is None else dy)))
        xdotool('click', '--repeat', str(repeat), '--delay', '80', str(button))
        return self

    def drag(self, points):
        """Holds the left button down along the points, given inside the control."""
        x, y, _, _ = self.extents()
        first, *rest = points
        xdotool('mousemove', '--sync', str(x + first[0]), str(y + first[1]))
        xdotool('mousedown', '1')
        for px, py in rest:
            xdotool('mousemove', '--sync', str(x + px), str(y + py))
            time.sleep(0.02)
        xdotool('mouseup', '1')
        return self

    def capture(self):
        """The control's pixels as the screen shows them: red, green, blue bytes, row by row."""
        x, y, width, height = self.extents()
        raw = subprocess.run(['import', '-window', 'root', '-crop', f'{width}x{height}+{x}+{y}', '-depth', '8',
                              'rgb:-'], capture_output=True, check=True).stdout
        return raw

    def colours(self):
        """How many colours the control shows: 1 while it is blank."""
        raw = self.capture()
        return len({raw[i:i + 3] for i in range(0, len(raw), 3)})


def xdotool(*arguments):
    subprocess.run(['xdotool', *arguments], check=True, timeout=30)


def keys(*names):
    """Key presses sent to the window that has the keyboard focus ("Return", "Tab", "a")."""
    xdotool('key', '--delay', '60', *names)


# Keycodes that no key of the server's keyboard uses, bound to the characters a walk types that
# the keyboard has no key for (as an input method would deliver them).
SPARE_KEYCODES = list(range(255, 200, -1))
_keysyms = {}


def type_keys(text, pause=0.06):
    """Typing, key by key, into the control that has the focus, a pause (in seconds) after each
    key. A character without a key of its own (every Chinese one) is bound to a spare keycode
    once, before it is pressed, as an input method would deliver it: xdotool's own way remaps a
    keycode for each key and restores it at once, and a program slow to read its key events (under
    the sanitizers) then reads another character."""
    new = sorted({c for c in text if not (c.isascii() and c.isprintable()) and c not in _keysyms})
    if new:
        if len(_keysyms) + len(new) > len(SPARE_KEYCODES):
            raise Failure(f'too many different characters typed in one session: {text}')
        expressions = []
        for char in new:
            _keysyms[char] = f'U{ord(char):04X}'
            code = SPARE_KEYCODES[len(_keysyms) - 1]
            expressions += ['-e', f'keycode {code} = {_keysyms[char]} {_keysyms[char]}']
        subprocess.run(['xmodmap', *expressions], check=True, timeout=30)
        time.sleep(0.3)  # the program reads the new map before the keys come
    for char in text:
        if char in _keysyms:
            xdotool('key', _keysyms[char])
        else:
            xdotool('type', char)
        time.sleep(pause)


class Program:
    """A program of the suite started as a process of its own, found in the tree by its process."""

    def __init__(self, path, *arguments, environment=None):
        self.path = path
        self.name = os.path.basename(path)
        self.process = subprocess.Popen([path, *arguments], stderr=subprocess.PIPE, text=True,
                                        env=None if environment is None else {**os.environ, **environment})
        self._application = None

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.stop()
        return False

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def application(self):
        if self._application is None:
            def mine():
                desktop = pyatspi.Registry.getDesktop(0)
                for i in range(desktop.childCount):
                    application = desktop.getChildAtIndex(i)
                    if application is not None and application.get_process_id() == self.process.pid:
                        return Node(application)
                check(self.process.poll() is None,
                      f'{self.name} ended with exit code {self.process.returncode} before it showed a window')
                return None
            self._application = wait_for(f'{self.name} in the accessibility tree', mine)
        return self._application

    def windows(self):
        return [window for window in self.application().children() if window.showing]

    def window(self, caption, timeout=TIMEOUT):
        """The program's showing window with that caption."""
        return wait_for(f'the window "{caption}" of {self.name}',
                        lambda: next((w for w in self.windows() if w.name == caption), None), timeout)

    def gone(self, caption, timeout=TIMEOUT):
        wait_for(f'the window "{caption}" of {self.name} to close',
                 lambda: all(w.name != caption for w in self.windows()), timeout)

    def message(self, prompt=None, timeout=TIMEOUT):
        """The message box or input box that is showing (with that prompt): a dialog of the program."""
        def box():
            for window in self.windows():
                if window.role in ('dialog', 'alert') and (
                        prompt is None or any(prompt in label.name for label in window.find_all(role='label'))):
                    return window
            return None
        return wait_for(f'a message box of {self.name}' + (f' saying "{prompt}"' if prompt else ''), box, timeout)

    def answer(self, prompt, button, title=None):
        """Waits for the message box with that prompt, checks its title, presses the button and
        waits for the box to close. Returns the box's whole prompt."""
        box = self.message(prompt)
        text = next(label.name for label in box.find_all(role='label') if prompt in label.name)
        if title is not None:
            check(box.name == title, f'the message box "{text}" has the title "{box.name}", not "{title}"')
        buttons = box.find_all(role='push button')
        chosen = next((b for b in buttons if button_text(b.name) == button), None)
        check(chosen is not None, f'the message box has the buttons {[b.name for b in buttons]}, not "{button}"')
        chosen.press()
        wait_for('the message box to close', box.closed)
        return text

    def ended(self, timeout=TIMEOUT):
        wait_for(f'{self.name} to end', lambda: self.process.poll() is not None, timeout)
        return self.process.returncode


def applications(name):
    """The programs in the tree with that name, whoever started them."""
    desktop = pyatspi.Registry.getDesktop(0)
    found = (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
    return [Node(application) for application in found if application is not None and application.name == name]


def deliverables():
    """The rows of the suite's table of deliverables: name, caption, English name, description in
    Chinese and in English, and the control library's host command."""
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'deliverables.tsv')
    with open(table, encoding='utf-8') as rows:
        return [line.rstrip('\n').split('\t') for line in rows if line.strip() and not line.startswith('#')]


def scenario(body):
    """Runs one scenario against the program named on the command line (with the arguments
    after it); prints what failed."""
    path = sys.argv[1]
    try:
        with Program(path, *sys.argv[2:]) as program:
            body(program)
            program.stop()
            errors = program.process.stderr.read()
            if errors.strip():
                print(f'{program.name} wrote to its error output:\n{errors}', file=sys.stderr)
    except Failure as failure:
        print(f'FAILED: {failure}', file=sys.stderr)
        sys.exit(1)
    print(f'{os.path.basename(path)}: main path passed')
