"""The editor on a pseudo-terminal of its own, without tmux: for the
journeys and attacks that close the terminal's far side themselves."""

import fcntl
import os
import select
import termios
import time


def read_until(master, needle, timeout):
    """Reads what the editor sends until needle has come; returns it all."""
    seen = b""
    deadline = time.monotonic() + timeout
    while needle not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            raise AssertionError("never saw %r; got %r" % (needle, seen[-300:]))
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            seen += os.read(master, 65536)
    return seen


def controlling_terminal():
    """In the child: a session of its own with the pty as its terminal."""
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
