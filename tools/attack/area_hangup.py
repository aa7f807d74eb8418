"""Area 1, a closed terminal while SIGHUP is ignored (trap '' HUP, as a
shell that outlives its window leaves it): the far side of the editor's
pseudo-terminal is closed in one of the editor's states (roster, menus,
prompts, questions, help), after an edit or none, at once or after the
screen was read. The editor must end within 10 s without burning the CPU
(under 2 s of CPU time in all), as a hang-up (SIGHUP, 129), with the edit
kept in kvdata.q8.recover, which the next start restores."""

import fcntl
import os
import select
import shlex
import signal
import struct
import subprocess
import termios
import time

import common as c
from pty_harness import controlling_terminal, read_until

KINDS = ("hangup.tries",)
DOWN = b"\x1b[B"
# The state the terminal is closed in: the keys that lead there, each one
# written at once (an escape sequence split over writes is a lone ESC and
# the rest). ESC asks the leave question only after an edit; with nothing
# changed it leaves at once, and the editor ends before the close.
STATES = [
    ("roster", []),
    ("item menu", [b"E"]),
    ("number prompt", [b"E", b"5", b"1"]),
    ("name editor", [b"E", b"0", b"7"]),
    ("help screen", [b"?"]),
    ("leave question", [b"\x1b"]),
    ("save question", [b"S"]),
    ("find prompt", [b"/", b"a"]),
    ("go-to prompt", [b"g", b"1"]),
    ("copy question", [b"C"]),
    ("delete question", [b"D"]),
    ("second side", [b"\t", DOWN]),
]
ONLY_AFTER_AN_EDIT = {"leave question"}
CPU_LIMIT = 2.0
END_LIMIT = 10.0


def drain(master, quiet=0.3):
    """Reads until the editor has sent nothing for a while."""
    while select.select([master], [], [], quiet)[0]:
        try:
            if not os.read(master, 65536):
                return
        except OSError:
            return


def hangup_try(config, state, keys, edit, wait):
    what = "closed in the %s, %s, %s" % (state, "after an edit" if edit else "nothing changed",
                                        "after the screen came" if wait else "at once")
    typed = (b"E5120\r" if edit else b"") + b"".join(keys)
    repro = ("sh -c \"trap '' HUP; exec rosteredit --lang=en sub.q8\" on a pty; type %r; "
             "%sclose the pty's master" % (typed, "wait for the screen; " if wait else ""))
    with c.sample_folder(config) as folder:
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        errors = os.path.join(folder, "stderr.txt")
        script = "trap '' HUP; exec %s --lang=en --ambiguous=narrow sub.q8 2> %s" % (
            shlex.quote(config.binary), shlex.quote(errors))
        editor = subprocess.Popen(["sh", "-c", script], cwd=folder, stdin=slave, stdout=slave,
                                  stderr=slave, env=c.editor_environment(),
                                  preexec_fn=controlling_terminal)
        os.close(slave)
        try:
            read_until(master, c.HELP_ROW.encode(), c.TIMEOUT)
            if edit:
                os.write(master, b"E")
                read_until(master, b"Item?", c.TIMEOUT)
                os.write(master, b"5")
                read_until(master, b"War:", c.TIMEOUT)
                os.write(master, b"120\r")
                read_until(master, b"War set to 120.", c.TIMEOUT)
            for key in keys:
                os.write(master, key)
                if wait:
                    drain(master, 0.05)
            if wait:
                drain(master)
        finally:
            os.close(master)
        began = time.monotonic()
        status = None
        while time.monotonic() - began < END_LIMIT:
            pid, status, usage = os.wait4(editor.pid, os.WNOHANG)
            if pid:
                break
            time.sleep(0.02)
        else:
            cpu = c.process_cpu_seconds(editor.pid)
            os.kill(editor.pid, signal.SIGKILL)
            editor.wait()
            return c.lost(what, repro, "still running %.0f s after the close, %.1f s of CPU"
                          % (END_LIMIT, cpu))
        problems = []
        cpu = usage.ru_utime + usage.ru_stime
        if cpu > CPU_LIMIT:
            problems.append("%.1f s of CPU" % cpu)
        ended_by = os.WTERMSIG(status) if os.WIFSIGNALED(status) else None
        code = os.WEXITSTATUS(status) if os.WIFEXITED(status) else None
        if ended_by != signal.SIGHUP and code != 128 + signal.SIGHUP:
            problems.append("ended by signal %s, exit %s, not as a hang-up" % (ended_by, code))
        recovery = os.path.join(folder, "kvdata.q8.recover")
        if edit != os.path.exists(recovery):
            problems.append("recovery file %s" % ("missing" if edit else "written for nothing"))
        if edit and not problems:
            problems += restored(config, folder)
        if problems:
            return c.lost(what, repro, "; ".join(problems))
        return c.kept(what)


def restored(config, folder):
    """The next start offers the recovery; y, save, leave: war 120 is there."""
    with c.start_editor(config, folder, ["sub.q8"]) as editor:
        editor.wait_for(lambda rows: "Restore them? [y/n]" in c.message_row(rows))
        editor.send("y")
        editor.wait_for(lambda rows: "Restore them?" not in c.message_row(rows))
        editor.send("S")
        c.wait_message(editor, "Save now?")
        editor.send("y")
        c.wait_message(editor, "Saved.")
        editor.send("Escape")
        editor.exit_code()
    war = c.war_of(config, folder, ["sub.q8"], 1, 1)
    if war != 120:
        return ["after restoring, war of entry 1 is %s, not 120" % war]
    if os.path.exists(os.path.join(folder, "kvdata.q8.recover")):
        return ["the recovery file stayed after the save"]
    return []


def run(config):
    tries = [(state, keys, edit, wait) for state, keys in STATES for edit in (True, False)
             for wait in (True, False) if edit or state not in ONLY_AFTER_AN_EDIT]
    wanted = config.count("hangup.tries", len(tries) * 2, 3)
    tries = (tries * (1 + wanted // len(tries)))[:wanted]
    if config.quick:
        tries = [tries[0], tries[6 * 4 % len(tries)], tries[-1]]
    return c.run_all(config, lambda item: hangup_try(config, *item), tries)
