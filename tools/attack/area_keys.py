"""Random keys and resizes: sessions of random keys (letters, digits, the
editing keys, arrows, pages, Tab, Return, Esc, function keys, Ctrl keys)
with the terminal resized now and then (also below 80 x 24). The editor
must keep running without a spin (little CPU while idle), come back to its
80 x 24 screen with the help row after a resize to 80 x 24, end by Esc n or
Ctrl-C with a known exit code, leave no temporary name, and leave files
that load (a save the keys asked for is allowed)."""

import os
import time

import common as c

KINDS = ("keys.sessions", "keys.per-session", "keys.resizes")
KEYS = (list("0123456789") + list("abcdefghijklmnopqrstuvwxyzSCDEUR") +
        ["Up", "Down", "Left", "Right", "NPage", "PPage", "Home", "End", "IC", "DC", "Tab",
         "Enter", "Escape", "Space", "BSpace", "F1", "F5", "F10", "S-F3", "C-a", "C-h", "C-l",
         "C-z", "M-x", "/", "?", ":", "=", "-", "*", "y", "n", "y", "n", "Enter", "Escape"])
IDLE_CPU_LIMIT = 0.2


def keys_try(config, index, count, resizes):
    random = c.rng(config, "keys-%d" % index)
    sequence = []
    for _ in range(count):
        if random.random() < resizes / count:
            sequence.append(("resize", random.randint(30, 130), random.randint(10, 40)))
        sequence.append(("key", random.choice(KEYS)))
    what = "session %d: %d keys, %d resizes" % (index, count, sum(1 for step in sequence
                                                                  if step[0] == "resize"))
    repro = "attack.py keys --seed %d --count keys.sessions=%d (session %d)" % (
        config.seed, index + 1, index)
    with c.sample_folder(config, seed=index + 1) as folder, \
            c.start_editor(config, folder, ["sub.q8"]) as editor:
        editor.wait_for(c.roster_shown)
        pid = editor.editor_pid()
        problems = []
        for step in sequence:
            if os.path.exists(editor.exit_file):
                break
            if step[0] == "resize":
                editor.resize(step[1], step[2])
            else:
                editor.send(step[1])
        if not os.path.exists(editor.exit_file):
            editor.resize(80, 24)
            time.sleep(0.5)
            cpu = c.process_cpu_seconds(pid)
            time.sleep(1.0)
            idle = c.process_cpu_seconds(pid) - cpu
            if idle > IDLE_CPU_LIMIT:
                problems.append("%.2f s of CPU in 1 s without keys" % idle)
            # Out of whatever prompt or screen the keys left: Esc until the
            # leave question, then n; Ctrl-C if that does not end it.
            for _ in range(8):
                if os.path.exists(editor.exit_file):
                    break
                rows = editor.screen()
                if "[y/n]" in c.message_row(rows):
                    editor.send("n")
                else:
                    editor.send("Escape")
                time.sleep(0.3)
            if not os.path.exists(editor.exit_file):
                rows = editor.screen()
                if not c.roster_shown(rows):
                    problems.append("no help row at 80 x 24: %r" % rows[-1:])
                editor.send("C-c")
        code = editor.exit_code()
        if code not in (0, 255):
            problems.append("exit %d" % code)
        left = [name for name in c.TEMP_NAMES if os.path.exists(os.path.join(folder, name))]
        if left:
            problems.append("left: %s" % left)
        done = c.run_editor(config, folder, ["--dump", "sub.q8"])
        if done.returncode != 0:
            problems.append("the files no longer load: %s" % done.stderr[-200:])
        if problems:
            return c.lost(what, repro, "; ".join(problems))
        return c.kept(what)


def run(config):
    sessions = config.count("keys.sessions", 30, 2)
    count = config.count("keys.per-session", 200, 60)
    resizes = config.count("keys.resizes", 9, 3)
    return c.run_all(config, lambda index: keys_try(config, index, count, resizes),
                     range(sessions))
