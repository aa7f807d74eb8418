"""Drives the real rosteredit binary in a private tmux server, for journeys.

A journey imports this module, makes sample files, starts the editor and
talks to it one key at a time:

    import tmux_harness as th
    th.require_tmux()
    with th.sample_files() as folder, th.start([], cwd=folder) as editor:
        editor.wait_for("[ESC]")
        editor.send("Escape")
        assert editor.exit_code() == 0

The server has no configuration (-f /dev/null), is started with
LC_ALL=C.UTF-8 (in the C locale tmux blanks every non-ASCII cell), a
fixed 80 x 24 size and a short escape-time, and the program runs with
TERM=tmux-256color. The pane runs a small shell script that prints a marker
line, runs the editor, and records its exit code and the tty settings
before and after, so that a journey can check the terminal was given back.
"""

import contextlib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata

SKIP_EXIT_CODE = 77
BEFORE_MARKER = "rosteredit-e2e: before"
AFTER_MARKER = "rosteredit-e2e: after"
DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.05


def require_tmux():
    """Ends the journey without tmux: as skipped (ctest's SKIP_RETURN_CODE),
    or as failed under CI=true, where a skip would hide a missing install."""
    if shutil.which("tmux") is None:
        if os.environ.get("CI") == "true":
            print("failed: tmux is not installed, and CI=true wants every journey run")
            sys.exit(1)
        print("skipped: tmux is not installed")
        sys.exit(SKIP_EXIT_CODE)


def editor_binary():
    return os.path.abspath(os.environ.get("ROSTEREDIT_BINARY") or _from_build("rosteredit"))


def wide_wcwidth_preload():
    """The library that makes a tmux server draw ambiguous characters two
    cells wide; None when the build did not say where it is."""
    return os.environ.get("WIDE_WCWIDTH_PRELOAD")


def terminal_probe_binary():
    """The terminal backend on its own (tests/e2e/terminal_probe.cpp)."""
    return os.path.abspath(os.environ.get("TERMINAL_PROBE") or _from_build("terminal_probe"))


def sample_data_binary():
    return os.path.abspath(os.environ.get("MAKE_SAMPLE_DATA") or _from_build("make_sample_data"))


def _from_build(name):
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "..", "build", name)


@contextlib.contextmanager
def sample_files(seed=None):
    """A temporary folder holding kvdata.q8, sub.q8 and savedata.q8 from our
    own generator; removed afterwards."""
    folder = tempfile.mkdtemp(prefix="rosteredit-e2e-")
    try:
        command = [sample_data_binary(), folder]
        if seed is not None:
            command.append(str(seed))
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        yield folder
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def cell_width(character, ambiguous_wide=False):
    """Terminal cells of one character as tmux lays it out."""
    width = unicodedata.east_asian_width(character)
    if width in ("W", "F") or (ambiguous_wide and width == "A"):
        return 2
    return 1


def cells(line, ambiguous_wide=False):
    """The captured line as one entry per screen column: capture-pane drops
    the padding cell of a wide character, which comes back here as None, so
    that index c - 1 is screen column c (and the editor's byte column)."""
    result = []
    for character in line:
        result.append(character)
        if cell_width(character, ambiguous_wide) == 2:
            result.append(None)
    return result


def text_at(line, column, length, ambiguous_wide=False):
    """The text in screen columns column .. column + length - 1 (1-based)."""
    row = cells(line, ambiguous_wide)
    wanted = row[column - 1:column - 1 + length]
    return "".join(character for character in wanted if character is not None)


def column_of(line, needle, ambiguous_wide=False):
    """The 1-based screen column where needle starts in line; 0 when absent."""
    at = line.find(needle)
    if at < 0:
        return 0
    return len(cells(line[:at], ambiguous_wide)) + 1


def reverse_columns(styled_line, ambiguous_wide=False):
    """The 1-based screen columns shown in reverse video, from a row captured
    with escapes (Editor.screen(escapes=True))."""
    reverse = False
    columns = set()
    column = 1
    at = 0
    while at < len(styled_line):
        if styled_line.startswith("\x1b[", at):
            end = at + 2
            while end < len(styled_line) and not styled_line[end].isalpha():
                end += 1
            if styled_line[end:end + 1] == "m":
                for parameter in (styled_line[at + 2:end] or "0").split(";"):
                    if parameter in ("0", ""):
                        reverse = False
                    elif parameter == "7":
                        reverse = True
                    elif parameter == "27":
                        reverse = False
            at = end + 1
            continue
        width = cell_width(styled_line[at], ambiguous_wide)
        if reverse:
            columns.update(range(column, column + width))
        column += width
        at += 1
    return columns


def shift_jis_column(text, needle):
    """The 1-based column at which the editor writes needle when it writes
    text from column 1: every Shift-JIS byte takes one column."""
    at = text.encode("cp932").find(needle.encode("cp932"))
    return at + 1 if at >= 0 else 0


class Editor:
    """One tmux server with one pane running the editor."""

    def __init__(self, args, cwd, width=80, height=24, environment=None, server_preload=None,
                 binary=None):
        self.binary = binary or editor_binary()
        self.workdir = tempfile.mkdtemp(prefix="rosteredit-tmux-")
        self.server = "rosteredit-e2e-%d-%s" % (os.getpid(), os.path.basename(self.workdir))
        self.exit_file = os.path.join(self.workdir, "exit")
        self.stty_before = os.path.join(self.workdir, "stty.before")
        self.stty_after = os.path.join(self.workdir, "stty.after")
        self.output_file = os.path.join(self.workdir, "output")
        settings = {"TERM": "tmux-256color"}
        settings.update(environment or {})
        assignments = " ".join("%s=%s" % (key, shlex.quote(value))
                               for key, value in settings.items())
        command = " ".join(shlex.quote(part) for part in [self.binary] + list(args))
        script = (
            "cd {cwd} && printf '%s\\n' {before} && stty -g > {stty_before}; "
            "env -u ESCDELAY -u LD_PRELOAD {assignments} {command}; code=$?; "
            "stty -g > {stty_after}; echo \"EXIT=$code\" > {exit_file}.tmp; "
            "mv {exit_file}.tmp {exit_file}; printf '%s\\n' {after}; exec sleep 3600"
        ).format(
            cwd=shlex.quote(cwd), before=shlex.quote(BEFORE_MARKER),
            stty_before=shlex.quote(self.stty_before), assignments=assignments,
            command=command, stty_after=shlex.quote(self.stty_after),
            exit_file=shlex.quote(self.exit_file), after=shlex.quote(AFTER_MARKER))
        server_environment = dict(os.environ, LC_ALL="C.UTF-8")
        server_environment.pop("TMUX", None)
        if server_preload:
            server_environment["LD_PRELOAD"] = server_preload
        subprocess.run(
            ["tmux", "-L", self.server, "-f", "/dev/null",
             "set-option", "-sg", "escape-time", "10", ";",
             "new-session", "-d", "-x", str(width), "-y", str(height), "-s", "e2e",
             "sh", "-c", script, ";",
             "pipe-pane", "-t", "e2e", "-o", "cat > " + shlex.quote(self.output_file)],
            check=True, env=server_environment)

    def _tmux(self, *arguments):
        return subprocess.run(["tmux", "-L", self.server] + list(arguments), check=True,
                              stdout=subprocess.PIPE, env=dict(os.environ, LC_ALL="C.UTF-8"),
                              ).stdout.decode("utf-8", "replace")

    def send(self, key):
        """One key by its tmux name ("Escape", "Up", "NPage", "C-c", "F1",
        "Space", "Enter") or one literal character ("c", "7")."""
        if len(key) == 1:
            self._tmux("send-keys", "-t", "e2e", "-l", key)
        else:
            self._tmux("send-keys", "-t", "e2e", key)

    def resize(self, width, height):
        self._tmux("resize-window", "-t", "e2e", "-x", str(width), "-y", str(height))

    def screen(self, escapes=False):
        """The pane's rows as text (with SGR escapes when escapes is true)."""
        arguments = ["capture-pane", "-p", "-t", "e2e"]
        if escapes:
            arguments.append("-e")
        return self._tmux(*arguments).split("\n")[:-1]

    def title(self):
        """The pane's title, as the program set it with OSC 2."""
        return self._tmux("display-message", "-p", "-t", "e2e", "#{pane_title}").rstrip("\n")

    def host(self):
        """The host name, which tmux gives a pane as its first title."""
        return self._tmux("display-message", "-p", "-t", "e2e", "#{host}").rstrip("\n")

    def cursor(self):
        """The pane's cursor as 1-based (column, row)."""
        x, y = self._tmux("display-message", "-p", "-t", "e2e", "#{cursor_x} #{cursor_y}").split()
        return int(x) + 1, int(y) + 1

    def editor_pid(self):
        """The process id of the running program (a child of the pane's shell)."""
        shell = self._tmux("display-message", "-p", "-t", "e2e", "#{pane_pid}").strip()
        with open("/proc/%s/task/%s/children" % (shell, shell)) as children:
            for pid in children.read().split():
                if os.path.realpath("/proc/%s/exe" % pid) == os.path.realpath(self.binary):
                    return int(pid)
        raise AssertionError("no editor process under the pane's shell %s" % shell)

    def wait_for(self, condition, timeout=DEFAULT_TIMEOUT):
        """Polls the pane until condition holds and returns the rows: a text
        that some row contains, or a function of the rows. Raises
        AssertionError with the last screen when time runs out."""
        if isinstance(condition, str):
            text = condition
            condition = lambda rows: any(text in row for row in rows)  # noqa: E731
        deadline = time.monotonic() + timeout
        while True:
            rows = self.screen()
            if condition(rows):
                return rows
            if time.monotonic() > deadline:
                raise AssertionError("screen never reached the wanted state:\n" + "\n".join(rows))
            time.sleep(POLL_INTERVAL)

    def exit_code(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the editor to end and returns its exit code."""
        deadline = time.monotonic() + timeout
        while not os.path.exists(self.exit_file):
            if time.monotonic() > deadline:
                raise AssertionError("editor did not end:\n" + "\n".join(self.screen()))
            time.sleep(POLL_INTERVAL)
        with open(self.exit_file) as recorded:
            return int(recorded.read().strip().split("=", 1)[1])

    def output(self):
        """Every byte the pane received so far, escape codes included."""
        with open(self.output_file, "rb") as recorded:
            return recorded.read()

    def tty_restored(self):
        """True when the tty settings after the editor equal those before."""
        with open(self.stty_before) as before, open(self.stty_after) as after:
            return before.read() == after.read()

    def close(self):
        subprocess.run(["tmux", "-L", self.server, "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.workdir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


def start(args, cwd, **options):
    """Starts the editor with these arguments in folder cwd; use it in a
    with statement so that the server is always ended."""
    return Editor(args, cwd, **options)


def run_checks(checks):
    """Runs named check functions in order, prints each result and exits
    non-zero when one failed, so that ctest shows every failure at once."""
    failed = 0
    for check in checks:
        try:
            check()
            print("ok   %s" % check.__name__)
        except Exception as failure:  # noqa: BLE001 - every failure is reported
            failed += 1
            print("FAIL %s: %s" % (check.__name__, failure))
    sys.exit(1 if failed else 0)
