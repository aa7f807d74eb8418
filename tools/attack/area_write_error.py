"""Area 8, failed terminal writes: strace attached to the editor fails its
Nth write to the terminal (EIO or EAGAIN), once or from then on, for every
N of a short session (an edit, the help screen, the leave question taken
back, the save question answered no). One failed write must be mended:
after each key the screen comes to what it shows without the fault, so no
question waits unshown; or the editor ends as a hang-up. Writes that keep
failing end the editor as a hang-up (129) within 10 s, without a spin, the
terminal settings given back, and a recovery file, when written, restores
the edit."""

import os
import time

import common as c
import area_hangup as hangup

KINDS = ("write-error.single", "write-error.lasting")
STEPS = [["E"], ["5"], ["1", "2", "0", "Enter"], ["?"], ["x"], ["Escape"], ["Escape"], ["S"],
         ["n"], ["Down"], ["Tab"]]
SETTLE = 0.3


def settled(editor, timeout=c.TIMEOUT):
    """The screen once it has not changed for a while."""
    last = editor.screen()
    quiet_since = time.monotonic()
    deadline = quiet_since + timeout
    while time.monotonic() < deadline:
        time.sleep(0.05)
        now = editor.screen()
        if now != last:
            last, quiet_since = now, time.monotonic()
        elif time.monotonic() - quiet_since >= SETTLE:
            break
    return last


def baseline(config):
    """The screen after each step without faults, and the writes of the session."""
    with c.sample_folder(config) as folder, c.start_editor(config, folder, ["sub.q8"]) as editor:
        editor.wait_for(c.roster_shown)
        settled(editor)
        trace = os.path.join(editor.workdir, "trace")
        screens = []
        with c.attached_strace(editor.editor_pid(), ["-e", "trace=write"], trace):
            for keys in STEPS:
                for key in keys:
                    editor.send(key)
                screens.append(settled(editor))
        writes = sum(1 for line in c.trace_lines(trace) if line.startswith("write("))
        editor.send("Escape")
        editor.wait_for(lambda rows: "[y/n]" in c.message_row(rows))
        editor.send("n")
        editor.exit_code()
    return screens, writes


def write_try(config, screens, errno, when):
    lasting = when.endswith("+")
    what = "write %s fails with %s%s" % (when.rstrip("+"), errno,
                                         " and every one after it" if lasting else "")
    repro = ("rosteredit sub.q8 in tmux; attach strace -e trace=write -e "
             "inject=write:error=%s:when=%s; keys %s" % (errno, when,
                                                         " ".join("".join(k) for k in STEPS)))
    with c.sample_folder(config) as folder, c.start_editor(config, folder, ["sub.q8"]) as editor:
        editor.wait_for(c.roster_shown)
        settled(editor)
        pid = editor.editor_pid()
        trace = os.path.join(editor.workdir, "trace")
        problems = []
        ended = False
        cpu_before = c.process_cpu_seconds(pid)
        with c.attached_strace(pid, ["-e", "trace=write", "-e",
                                     "inject=write:error=%s:when=%s" % (errno, when)], trace):
            for step, keys in enumerate(STEPS):
                if os.path.exists(editor.exit_file):
                    ended = True
                    break
                for key in keys:
                    editor.send(key)
                try:
                    editor.wait_for(lambda rows, wanted=screens[step]: rows == wanted or
                                    os.path.exists(editor.exit_file), timeout=5.0)
                except AssertionError:
                    if lasting:
                        ended = True
                        break
                    problems.append("after keys %s the screen is not what it is without the "
                                    "fault: %r" % ("".join(sum(STEPS[:step + 1], [])),
                                                   c.message_row(editor.screen())))
                    break
            if lasting or os.path.exists(editor.exit_file):
                ended = True
                try:
                    code = editor.exit_code(timeout=hangup.END_LIMIT)
                except AssertionError:
                    code = None
                    problems.append("still running %.0f s after the writes began to fail, "
                                    "%.1f s of CPU" % (hangup.END_LIMIT,
                                                       c.process_cpu_seconds(pid) - cpu_before))
                if code is not None and code != 129:
                    problems.append("exit %d, not 129" % code)
        if ended and not problems:
            if not editor.tty_restored():
                problems.append("the terminal settings were not given back")
            if os.path.exists(os.path.join(folder, "kvdata.q8.recover")):
                problems += hangup.restored(config, folder)
        elif not problems:
            editor.send("Escape")
            editor.wait_for(lambda rows: "[y/n]" in c.message_row(rows))
            editor.send("n")
            if editor.exit_code() != 0:
                problems.append("did not end with 0 at the end")
        if problems:
            return c.lost(what, repro, "; ".join(problems))
        return c.kept(what)


def run(config):
    screens, writes = baseline(config)
    single = [(errno, str(n)) for n in range(1, writes + 1) for errno in ("EIO", "EAGAIN")]
    lasting = [("EIO", "%d+" % n) for n in range(1, writes + 1)]
    single = single[::max(1, len(single) // config.count("write-error.single", len(single), 3))]
    lasting = lasting[::max(1, len(lasting) // config.count("write-error.lasting", len(lasting),
                                                             2))]
    return c.run_all(config, lambda item: write_try(config, screens, *item), single + lasting)
