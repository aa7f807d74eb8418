"""A write to the terminal fails (EIO, injected by strace into the running
editor): ncurses drops what it could not write and says nothing, so the
editor must notice by itself. One failed write is mended by sending the
whole screen again, so the save question still shows before its answer is
read; writes that keep failing end the session as a hang-up, instead of
waiting for an answer to a question nobody can see."""

import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

QUESTION = "セーブしますか？[y/n]"
NOT_SAVED = "セーブしませんでした"
MESSAGE_ROW = 23


def help_row_shown(rows):
    return len(rows) >= 24 and "[ESC]" in rows[23]


def require_strace():
    """Skips without strace, or where this machine forbids tracing; fails
    instead under CI=true, whose set-up installs strace."""
    usable = shutil.which("strace") is not None and subprocess.run(
        ["strace", "-o", "/dev/null", "true"], stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL).returncode == 0
    if not usable:
        if os.environ.get("CI") == "true":
            print("failed: strace is missing or cannot trace, and CI=true wants every journey run")
            sys.exit(1)
        print("skipped: strace is missing or cannot trace here")
        sys.exit(th.SKIP_EXIT_CODE)


@contextlib.contextmanager
def failing_writes(pid, when):
    """strace attached to the editor, failing its write calls numbered by
    when (strace's syntax, counted from the attach: "1" the first, "1+"
    every one) with EIO; detached at the end."""
    folder = tempfile.mkdtemp(prefix="rosteredit-strace-")
    messages = os.path.join(folder, "messages")
    with open(messages, "w") as sink:
        tracer = subprocess.Popen(
            ["strace", "-e", "trace=write", "-e", "inject=write:error=EIO:when=" + when,
             "-o", "/dev/null", "-p", str(pid)], stderr=sink)
    try:
        deadline = time.monotonic() + th.DEFAULT_TIMEOUT
        while "attached" not in open(messages).read():
            assert time.monotonic() < deadline, "strace did not attach: " + open(messages).read()
            time.sleep(th.POLL_INTERVAL)
        yield
    finally:
        if tracer.poll() is None:
            tracer.send_signal(signal.SIGINT)
        tracer.wait()
        shutil.rmtree(folder, ignore_errors=True)


def one_failed_write_still_shows_the_question():
    with th.sample_files() as folder, th.start(["--ambiguous=narrow"], cwd=folder) as editor:
        editor.wait_for(help_row_shown)
        with failing_writes(editor.editor_pid(), "1"):
            # The question is the first thing written after S.
            editor.send("S")
            editor.wait_for(lambda rows: QUESTION in rows[MESSAGE_ROW - 1])
            editor.send("n")
            editor.wait_for(lambda rows: NOT_SAVED in rows[MESSAGE_ROW - 1])
            editor.wait_for(lambda rows: NOT_SAVED not in rows[MESSAGE_ROW - 1])
        # Left untraced: LeakSanitizer, in a sanitizer build, refuses to run
        # at the exit of a traced process.
        editor.send("Escape")
        code = editor.exit_code()
        assert code == 0, "exit code %d" % code


def writes_that_keep_failing_end_as_a_hang_up():
    with th.sample_files() as folder, th.start(["--ambiguous=narrow"], cwd=folder) as editor:
        editor.wait_for(help_row_shown)
        with failing_writes(editor.editor_pid(), "1+"):
            editor.send("S")
            code = editor.exit_code()
        assert code == 128 + signal.SIGHUP, "exit code %d" % code
        assert editor.tty_restored(), "tty settings differ after the editor"


if __name__ == "__main__":
    th.require_tmux()
    require_strace()
    th.run_checks([
        one_failed_write_still_shows_the_question,
        writes_that_keep_failing_end_as_a_hang_up,
    ])
