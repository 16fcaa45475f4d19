"""A real screen reader listening to a program of the suite: Orca, started headless in the session
that session.py gives (its X server, session D-Bus and accessibility bus), speaking through a
speech-dispatcher of its own whose only output module (the generic one) appends each utterance to
a file instead of sounding it. Orca and the programs run in Chinese (zh_CN.UTF-8), as the suite's
users hear them, whatever the machine's own language: Orca's words for roles and keys are its
Chinese ones ("按钮" for a push button, "返回键" for Return), and what a program shows is spoken in
the program's own words.

A walk presses a key, then reads what Orca said after it, and checks that the words a user must
hear are there. Every key and its words are kept as the walk's transcript, printed at the end.

Orca's own debug log is written beside the speech; a failing walk prints its last lines."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata

from atspi import Failure, type_keys, wait_for, xdotool

SKIP = 77
ORCA = '/usr/bin/orca'
SPEECH_DISPATCHER = '/usr/bin/speech-dispatcher'
SPEECH_MODULES = '/usr/lib/speech-dispatcher-modules'
# Each utterance ends with a record separator: an utterance may hold line breaks of its own.
SEPARATOR = '\x1e'
# Orca speaks what one change brings as a few utterances in quick succession: once what a step
# waits for has been heard, this much silence ends the step. A step that waits for nothing in
# particular ends after its first words, or after the longer silence when nothing is said.
SETTLE = float(os.environ.get('E2E_SPEECH_SETTLE', '0.3'))
QUIET = float(os.environ.get('E2E_SPEECH_QUIET', '1.0'))
TIMEOUT = float(os.environ.get('E2E_TIMEOUT', '30'))
# The suite's users hear Orca in Chinese, and run the programs in a Chinese desktop.
CHINESE = {'LANGUAGE': 'zh_CN', 'LANG': 'zh_CN.UTF-8', 'LC_ALL': 'zh_CN.UTF-8'}


def missing():
    """What is not installed of the screen reader and its speech server; empty when all is."""
    needed = [ORCA, SPEECH_DISPATCHER, os.path.join(SPEECH_MODULES, 'sd_generic')]
    absent = [path for path in needed if not os.access(path, os.X_OK)]
    try:
        import speechd  # noqa: F401  (Orca speaks through it)
    except ImportError:
        absent.append('python3-speechd')
    return absent


def spoken_words(line):
    """An utterance as a user hears it: without the trailing blank or full stop Orca adds."""
    return line.strip().rstrip('.').strip()


def same_words(text):
    """Text as the speech server passes it on: it gives full-width punctuation in its ordinary
    form ("平均值为：" arrives as "平均值为:"), so both sides of a check are compared that way."""
    return unicodedata.normalize('NFKC', text)


def says(heard, phrase):
    """Whether one of the utterances holds the phrase."""
    return any(same_words(phrase) in same_words(said) for said in heard)


class ScreenReader:
    """Orca and its speech server, started in a scratch folder; ended by stop()."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix='coursework-orca-')
        self.speech = os.path.join(self.folder, 'speech')
        self.debug_log = os.path.join(self.folder, 'orca-debug.txt')
        self.transcript = []
        self._read = 0
        self._processes = []

    # -- starting and stopping

    def _configure_speech(self):
        config = os.path.join(self.folder, 'speech-dispatcher')
        os.makedirs(os.path.join(config, 'modules'))
        logs = os.path.join(self.folder, 'speech-logs')
        os.mkdir(logs)
        with open(os.path.join(config, 'speechd.conf'), 'w', encoding='utf-8') as conf:
            # No symbol preprocessing: the file holds Orca's words, not the speech server's
            # spelling of punctuation.
            conf.write(f'LogLevel 3\nLogDir "{logs}"\n'
                       'AddModule "file" "sd_generic" "file.conf"\nDefaultModule file\n'
                       'DefaultLanguage "zh"\n'
                       # Nothing is played, but the server opens an audio output all the same.
                       'AudioOutputMethod "libao"\n')
        with open(os.path.join(config, 'modules', 'file.conf'), 'w', encoding='utf-8') as conf:
            # The generic module substitutes the utterance for $DATA inside single quotes (it
            # escapes the quotes of the text itself). It would cut an utterance at each full
            # stop or comma followed by a blank; "~ " never comes, so one utterance is one record.
            conf.write(f'GenericExecuteSynth "printf \'%s\\\\036\' \\\'$DATA\\\' >> {self.speech}"\n'
                       'GenericDelimiters "~"\nGenericMaxChunkLength 1000000\n'
                       'GenericLanguage "zh" "zh" "utf-8"\nAddVoice "zh" "MALE1" "zh"\n')
        return config

    def _log(self, name):
        return open(os.path.join(self.folder, f'{name}.out'), 'w')

    def start(self):
        open(self.speech, 'w').close()
        config = self._configure_speech()
        socket = os.path.join(self.folder, 'speechd.sock')
        # It ends by itself a while after its last client (Orca) has gone, should this walk be
        # stopped before it can end it.
        server = subprocess.Popen([SPEECH_DISPATCHER, '--run-single', '--timeout', '120', '--config-dir', config,
                                   '--module-dir', SPEECH_MODULES, '--communication-method', 'unix_socket',
                                   '--socket-path', socket, '--pid-file', os.path.join(self.folder, 'speechd.pid')],
                                  stdout=self._log('speech-dispatcher'), stderr=subprocess.STDOUT)
        self._processes.append(server)
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(socket):
            if server.poll() is not None or time.monotonic() > deadline:
                raise Failure('the speech server (speech-dispatcher) did not start: '
                              + self.output('speech-dispatcher'))
            time.sleep(0.1)
        preferences = os.path.join(self.folder, 'orca')
        os.mkdir(preferences)
        # Orca will not start while any other Orca of the same user runs, in whatever session (it
        # asks pgrep). The walks run side by side, each in a session of its own where no other
        # screen reader listens: its question is answered for this session alone.
        shims = os.path.join(self.folder, 'bin')
        os.mkdir(shims)
        with open(os.path.join(shims, 'pgrep'), 'w') as pgrep:
            pgrep.write('#!/bin/sh\n# No other Orca listens in this session.\nexit 1\n')
        os.chmod(os.path.join(shims, 'pgrep'), 0o755)
        environment = dict(os.environ, SPEECHD_ADDRESS=f'unix_socket:{socket}', **CHINESE, XDG_DATA_HOME=os.path.join(self.folder, 'data'),
                           PATH=shims + os.pathsep + os.environ.get('PATH', '/usr/bin:/bin'))
        orca = subprocess.Popen([ORCA, '--user-prefs', preferences, '--debug-file', self.debug_log],
                                env=environment, stdout=self._log('orca'), stderr=subprocess.STDOUT)
        self._processes.append(orca)
        # Orca says so once it listens.
        self.wait_for_words('屏幕阅读器启用', timeout=max(TIMEOUT, 60))
        # It says so a little before it takes in the first program's events.
        time.sleep(1.0)
        self._read = len(self._utterances())
        return self

    def stop(self):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._processes = []

    def remove(self):
        if os.environ.get('E2E_KEEP_READER'):
            print(f'Orca\'s speech and debug log are kept in {self.folder}', flush=True)
            return
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        try:
            return self.start()
        except BaseException:
            self.stop()
            raise

    def __exit__(self, *error):
        self.stop()
        return False

    # -- what was said

    def _utterances(self):
        with open(self.speech, encoding='utf-8', errors='replace') as said:
            records = said.read().split(SEPARATOR)
        return [spoken_words(record) for record in records[:-1]]

    def _new(self):
        return self._utterances()[self._read:]

    def wait_for_words(self, words, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        while not says(self._utterances(), words):
            if time.monotonic() > deadline:
                raise Failure(f'Orca did not say "{words}" within {timeout:.0f} s')
            time.sleep(0.1)

    def listen(self, expected=(), timeout=TIMEOUT):
        """What Orca says from now on: at least until every expected phrase has been said (each
        within one utterance), then until it has been silent for SETTLE seconds, for the rest of
        what the same change brings. Without an expected phrase, at least one utterance (Orca
        echoes every key but the arrows and moves), or QUIET seconds of silence from the start."""
        start = time.monotonic()
        deadline = start + timeout
        heard, last_count, last_change = [], 0, start
        while True:
            heard = self._new()
            now = time.monotonic()
            if len(heard) != last_count:
                last_count, last_change = len(heard), now
            complete = all(says(heard, phrase) for phrase in expected)
            if complete and heard and now - last_change >= SETTLE:
                break
            if not expected and not heard and now - start >= QUIET:
                break  # silence is an answer too
            if now > deadline:
                break
            time.sleep(0.02)
        self._read += len(heard)
        return heard

    def after(self, label, action, *expected, timeout=TIMEOUT):
        """Does the action (a key press, typing), then returns what Orca said after it. Fails
        unless every expected phrase was said."""
        started = time.monotonic()
        action()
        heard = self.listen(expected, timeout)
        self.transcript.append((label, heard, time.monotonic() - started))
        absent = [phrase for phrase in expected if not says(heard, phrase)]
        if absent:
            raise Failure(f'after {label} Orca said {heard}, without {absent}')
        return heard

    def press(self, key, *expected, timeout=TIMEOUT):
        """A key pressed (in xdotool's names: "Tab", "Return", "shift+Tab", "space")."""
        return self.after(key, lambda: xdotool('key', '--clearmodifiers', key), *expected, timeout=timeout)

    def type(self, text, *expected, timeout=TIMEOUT):
        """Typing, key by key, about as fast as a person types: faster, and Orca's echo of the
        keys falls behind."""
        return self.after(f'typing "{text}"', lambda: type_keys(text, pause=0.12), *expected, timeout=timeout)

    def back_to(self, program, caption, *expected, timeout=TIMEOUT):
        """After a message box closed, the window under it gets the keyboard again, as a desktop's
        window manager gives it back; the session has none, so this does its part (the X input
        focus) and returns what Orca says of the window coming back: its name and role first."""
        wait_for('the message box to close',
                 lambda: not any(window.role in ('dialog', 'alert') for window in program.windows()))
        program.window(caption)
        return self.after(f'(the window manager gives "{caption}" the keyboard back)',
                          lambda: give_keyboard(program, caption), f'{caption} 框架', *expected, timeout=timeout)

    def start_of(self, program, caption, *expected, timeout=TIMEOUT):
        """What Orca says as the program's first window comes up (with the expected phrases)."""
        started = time.monotonic()
        program.window(caption)
        # A desktop's window manager gives a new window the keyboard; a program started after
        # another has ended in this session has no one else to give it.
        give_keyboard(program, caption)
        heard = self.listen(expected, timeout)
        self.transcript.append(('(the program starts)', heard, time.monotonic() - started))
        absent = [phrase for phrase in expected if not says(heard, phrase)]
        if absent:
            raise Failure(f'as {program.name} started Orca said {heard}, without {absent}')
        return heard

    def print_transcript(self, title):
        lines = [f'--- what Orca said: {title}']
        for label, heard, seconds in self.transcript:
            lines.append(f'{label} [{seconds:.1f} s]: ' + (' | '.join(heard) if heard else '(nothing)'))
        print('\n'.join(lines), flush=True)

    def output(self, name):
        try:
            with open(os.path.join(self.folder, f'{name}.out'), encoding='utf-8', errors='replace') as out:
                return out.read()[-4000:]
        except OSError:
            return ''

    def debug_tail(self, count=60):
        """The last events Orca took in and what it said of them."""
        try:
            with open(self.debug_log, encoding='utf-8', errors='replace') as log:
                lines = [line for line in log if 'SPEECH OUTPUT' in line or 'EVENT MANAGER: object' in line
                         or 'EVENT MANAGER: focus' in line or 'EVENT MANAGER: window' in line]
            return ''.join(lines[-count:])
        except OSError:
            return ''


def give_keyboard(program, caption):
    """The X input focus given to the program's window with that caption, as a window manager
    gives it."""
    found = subprocess.run(['xdotool', 'search', '--all', '--onlyvisible', '--pid', str(program.process.pid),
                            '--name', f'^{caption}$'], capture_output=True, text=True, timeout=30)
    if not found.stdout.split():
        raise Failure(f'{program.name} shows no X window "{caption}"')
    xdotool('windowfocus', '--sync', found.stdout.split()[0])


def walk_one(reader, name, body, command):
    """One program walked with the screen reader that listens already: the program started by
    its command, then body(program, reader). Returns the failure, or None when the walk passed;
    prints its transcript either way."""
    from atspi import Program
    reader.transcript = []
    failed = None
    try:
        with Program(command[0], *command[1:], environment=CHINESE) as program:
            program.application()
            body(program, reader)
    except AssertionError as failure:
        failed = failure
    finally:
        reader.print_transcript(name)
        # What Orca says of the program going away belongs to no step of the next walk.
        reader.listen(timeout=QUIET)
    if failed is not None:
        print(f'FAILED: {name}: {failed}\n--- the end of Orca\'s debug log:\n{reader.debug_tail()}'
              f'--- Orca\'s own output:\n{reader.output("orca")}', file=sys.stderr, flush=True)
    else:
        print(f'{name}: the screen-reader walk passed', flush=True)
    return failed


def skip_unless_installed():
    absent = missing()
    if absent:
        print(f'SKIP: the screen reader is not installed ({", ".join(absent)}): '
              'run scripts/install-deps.sh', file=sys.stderr)
        sys.exit(SKIP)


def walk(body):
    """Runs one screen-reader walk: Orca first, then the program named on the command line (with
    the arguments after it), then body(program, reader). Prints the transcript; skips (77) only
    when the screen reader or its speech server is not installed."""
    skip_unless_installed()
    reader = ScreenReader()
    try:
        with reader:
            failed = walk_one(reader, os.path.basename(sys.argv[1]), body, sys.argv[1:])
    finally:
        reader.remove()
    sys.exit(1 if failed is not None else 0)
