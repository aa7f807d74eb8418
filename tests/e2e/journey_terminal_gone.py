"""The terminal goes away under a running editor: the far side of its
pseudo-terminal is closed while the editor waits for a key. Its shell
ignores SIGHUP (trap '' HUP), as after a closed window whose shell outlives
it, so no signal tells the editor: it must notice the end of its terminal by
itself and end as a hang-up does (exit 128 + SIGHUP, the report on stderr),
instead of waiting for a key that can never come."""

import fcntl
import os
import shlex
import signal
import struct
import subprocess
import sys
import tempfile
import termios

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402
from pty_harness import controlling_terminal, read_until  # noqa: E402

# How long the roster may take to come up, and the editor to end: a bound
# for a failure report, not a measure of speed.
TIMEOUT = 10.0
HELP_ROW_MARK = "[ESC]".encode()


def start_under_a_shell_that_ignores_hangups(folder, workdir, keys=()):
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    exit_file = os.path.join(workdir, "exit")
    errors = os.path.join(workdir, "stderr")
    script = "trap '' HUP; %s --ambiguous=narrow 2> %s; echo $? > %s" % (
        shlex.quote(th.editor_binary()), shlex.quote(errors), shlex.quote(exit_file))
    environment = dict(os.environ, TERM="tmux-256color", LC_ALL="C.UTF-8")
    environment.pop("ESCDELAY", None)
    shell = subprocess.Popen(["sh", "-c", script], cwd=folder, stdin=slave, stdout=slave,
                             stderr=slave, env=environment, preexec_fn=controlling_terminal)
    os.close(slave)
    read_until(master, HELP_ROW_MARK, TIMEOUT)
    for key in keys:
        os.write(master, key)
    return master, shell, exit_file, errors


def editor_ends_when_its_terminal_is_closed():
    with th.sample_files() as folder, tempfile.TemporaryDirectory(prefix="rosteredit-pty-") as workdir:
        master, shell, exit_file, errors = start_under_a_shell_that_ignores_hangups(folder, workdir)
        os.close(master)
        try:
            shell.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            # The shell leads a session and group of its own, the editor in it.
            os.killpg(shell.pid, signal.SIGKILL)
            shell.wait()
            raise AssertionError("the editor went on after its terminal was closed")
        with open(exit_file) as recorded:
            code = int(recorded.read().strip())
        assert code == 128 + signal.SIGHUP, "exit code %d" % code
        with open(errors) as report:
            text = report.read()
        assert "the session ended on a hang-up (SIGHUP)." in text, repr(text)
        assert "NOT saved" not in text, "nothing was changed: %r" % text


if __name__ == "__main__":
    th.run_checks([editor_ends_when_its_terminal_is_closed])
