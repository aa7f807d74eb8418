"""The program's own options, and its refusal to start without a terminal:
a plain message and a non-zero exit, never escape codes into a file."""

import os
import pty
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

NO_TERMINAL_EXIT_CODE = 1
USAGE_EXIT_CODE = 2


def run(arguments, cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, environment=None):
    return subprocess.run([th.editor_binary()] + arguments, cwd=cwd, stdin=stdin, stdout=stdout,
                          stderr=subprocess.PIPE, env=dict(os.environ, **(environment or {})),
                          timeout=30)


def run_on_pty(arguments, cwd, stdin_tty=True, stdout_tty=True, environment=None):
    """Runs the binary with stdin and stdout on a pseudo-terminal where asked;
    gives its result and whatever reached the terminal."""
    master, slave = pty.openpty()
    try:
        result = run(arguments, cwd, stdin=slave if stdin_tty else subprocess.DEVNULL,
                     stdout=slave if stdout_tty else subprocess.PIPE, environment=environment)
    finally:
        os.close(slave)
    os.set_blocking(master, False)
    try:
        on_terminal = os.read(master, 4096)
    except (BlockingIOError, OSError):
        on_terminal = b""
    os.close(master)
    return result, on_terminal


def help_lists_every_option_in_utf8():
    with th.sample_files() as folder:
        # A slot option and a file name beside --help change nothing.
        for arguments in (["--help"], ["-h"], ["-s3", "sub.q8", "--help"]):
            result = run(arguments, folder)
            assert result.returncode == 0, result.returncode
            text = result.stdout.decode("utf-8")
            for option in ("-sN", "/sN", "second-base-file", "--ambiguous=narrow|wide", "--dump",
                           "--dump-all", "--bom", "--import=FILE", "--import-format=csv|json",
                           "--set=[2:]N.FIELD=VALUE", "--dry-run", "--diff=FILE", "--diff-slot=N",
                           "--help", "--version"):
                assert option in text, "%s missing from the usage" % option
            assert "\x1b" not in text
            assert text.splitlines()[-1] == "See rosteredit(1) for keys, files and exit codes."


def version_is_one_line():
    with th.sample_files() as folder:
        result = run(["--version"], folder)
        assert result.returncode == 0, result.returncode
        assert re.fullmatch(r"rosteredit \d+\.\d+\.\d+\n", result.stdout.decode()), result.stdout


def usage_errors_are_one_line_and_touch_no_terminal():
    """An unknown long option or a bad value of a known one: one line on
    stderr, exit 2, and not a byte to the terminal, even when it is one."""
    with th.sample_files() as folder:
        for arguments, word in ((["--ambiguous=cjk"], b"--ambiguous=cjk"),
                                (["--dump=xml"], b"--dump=xml"),
                                (["--slot=3"], b"--slot"),
                                (["-s3", "--hlep"], b"--hlep")):
            result, on_terminal = run_on_pty(arguments, folder)
            assert result.returncode == USAGE_EXIT_CODE, (arguments, result.returncode)
            assert on_terminal == b"", (arguments, on_terminal)
            assert word in result.stderr, (arguments, result.stderr)
            assert result.stderr.count(b"\n") == 1, (arguments, result.stderr)


def refusals_without_a_usable_terminal():
    """Each case: how stdin and stdout are connected, TERM, and a word the
    message must hold. Nothing may reach stdout."""
    cases = [
        ("neither is a terminal", False, False, "xterm", b"terminal"),
        ("stdout into a file", True, False, "xterm", b"terminal"),
        ("stdin from a file", False, True, "xterm", b"terminal"),
        ("a terminal without cursor addressing", True, True, "dumb", b"cursor"),
        ("an unknown terminal type", True, True, "no-such-terminal-e2e", b"no-such-terminal-e2e"),
    ]
    with th.sample_files() as folder:
        for name, stdin_tty, stdout_tty, term, word in cases:
            result, on_terminal = run_on_pty([], folder, stdin_tty, stdout_tty,
                                             environment={"TERM": term})
            assert result.returncode == NO_TERMINAL_EXIT_CODE, "%s: exit %d" % (
                name, result.returncode)
            assert word in result.stderr, "%s: message %r" % (name, result.stderr)
            assert not result.stdout, "%s: wrote %r to stdout" % (name, result.stdout)
            assert b"\x1b" not in on_terminal, "%s: escape codes %r" % (name, on_terminal)


if __name__ == "__main__":
    th.run_checks([
        help_lists_every_option_in_utf8,
        version_is_one_line,
        usage_errors_are_one_line_and_touch_no_terminal,
        refusals_without_a_usable_terminal,
    ])
