"""Area 3, the previous version never lost: a fault injected by strace into
every call of a save (ENOSPC, EIO, EACCES, EXDEV), and SIGKILL at every call
and at random moments of a slowed save. After each run every data file holds
its old or its new content byte for byte, the old content has a name (the
file itself or its backup), only the temporary names the manual lists are
left, and the next save succeeds and leaves no temporary name."""

import os
import shutil
import signal
import time

import common as c

ERRNOS = ("ENOSPC", "EIO", "EACCES", "EXDEV")

# The two ways a script saves: both base files, and one slot of the save file.
SAVES = {
    "base": (["--set=1.war=7", "--set=2:1.war=9", "sub.q8"], ("kvdata.q8", "sub.q8")),
    "slot": (["-s3", "--set=1.war=7"], ("savedata.q8",)),
}


def contents(folder, files):
    return {name: c.read(folder, name) for name in files}


def save_window(config, kind):
    """The file calls of the save (after the load) and the contents before
    and after a save without faults."""
    args, files = SAVES[kind]
    with c.sample_folder(config) as folder:
        old = contents(folder, files)
        trace = os.path.join(folder, "trace")
        done = c.run_editor(config, folder, args, strace=["-o", trace])
        assert done.returncode == 0, done.stderr
        new = contents(folder, files)
        lines = c.trace_lines(trace)
    # The save begins where the backup names are first looked at, or, with
    # one file, whose backup name needs no look, where the save engine looks
    # for a symbolic link.
    start = next(i for i, line in enumerate(lines)
                 if '.bak"' in line or line.startswith("readlink("))
    before = lines[:start]
    calls = [(name, ordinal, line) for name, ordinal, line in c.file_calls(lines)
             if ordinal > sum(1 for earlier in before if c.call_name(earlier) == name)]
    return calls, old, new


def backups(folder):
    return {name: c.read(folder, name) for name in c.names_in(folder) if name.endswith(".bak")}


def check_after_cut(folder, files, old, new):
    """The invariants that hold after any end of a save, crash included: each
    file old or new, the old content named, no foreign names. Returns the
    problems."""
    problems = []
    kept_backups = backups(folder)
    for name in files:
        now = c.read(folder, name)
        if now not in (old[name], new[name]):
            problems.append("%s holds neither its old nor its new content" % name)
        if now == new[name] and old[name] not in kept_backups.values():
            problems.append("%s holds its new content and no backup holds the old" % name)
    allowed = set(files) | set(kept_backups) | set(c.TEMP_NAMES) | {"kvdata.q8", "sub.q8",
                                                                    "savedata.q8", "trace"}
    strangers = [name for name in c.names_in(folder) if name not in allowed]
    if strangers:
        problems.append("names left: %s" % strangers)
    return problems


def saved_whole(folder, files, new, when):
    """A save that said it was done: every file new, no temporary name."""
    problems = ["%s %s is not the new content" % (when, name) for name in files
                if c.read(folder, name) != new[name]]
    left = [name for name in c.TEMP_NAMES if os.path.exists(os.path.join(folder, name))]
    if left:
        problems.append("%s %s still there" % (when, left))
    return problems


def check_next_save(config, folder, args, files, new):
    done = c.run_editor(config, folder, args)
    problems = []
    if done.returncode != 0:
        problems.append("the next save failed (%d): %s" % (done.returncode,
                                                           done.stderr.decode(errors="replace")))
    return problems + saved_whole(folder, files, new, "after the next save")


def fault_try(config, kind, old, new, name, ordinal, line, injection):
    args, files = SAVES[kind]
    strace = ["-e", "inject=%s:%s:when=%d" % (name, injection, ordinal)]
    what = "%s save, %s at %s" % (kind, injection, c.call_head(line))
    repro = c.shell_line(None, args, strace)
    with c.sample_folder(config) as folder:
        done = c.run_injected(config, folder, args, strace, line)
        if done is None:
            return c.UNAIMED  # the count did not land on the call wanted: not a try
        problems = []
        killed = "signal=" in injection
        if killed:
            if done.returncode != -signal.SIGKILL:
                problems.append("exit %d, not killed" % done.returncode)
        elif done.returncode == 0:
            problems += saved_whole(folder, files, new, "exit 0 but")
        elif done.returncode != 74:
            problems.append("exit %d: %s" % (done.returncode, done.stderr[-300:]))
        problems += check_after_cut(folder, files, old, new)
        problems += check_next_save(config, folder, args, files, new)
        if problems:
            return c.lost(what, repro, "; ".join(problems))
        return c.kept(what)


def timed_kill_try(config, old, new, delay):
    """SIGKILL at a random moment of an interactive save of both files,
    slowed by 30 ms before each fsync."""
    files = ("kvdata.q8", "sub.q8")
    what = "editor save of both files, SIGKILL %.0f ms after it began" % (delay * 1000)
    repro = ("edit war of entry 1 on both sides to 7 and 9, attach strace -e "
             "inject=fsync:delay_enter=30000, S y, kill -KILL after %.3f s" % delay)
    with c.sample_folder(config) as folder, c.start_editor(config, folder, ["sub.q8"]) as editor:
        with c.slowed_save_of_both(editor) as pid:
            time.sleep(delay)
            os.kill(pid, signal.SIGKILL)
            editor.exit_code()
        problems = check_after_cut(folder, files, old, new)
        problems += check_next_save(config, folder, SAVES["base"][0], files, new)
        if problems:
            return c.lost(what, repro, "; ".join(problems))
        return c.kept(what)


def run(config):
    outcomes = []
    kills = []
    for kind in SAVES:
        calls, old, new = save_window(config, kind)
        injections = [(name, ordinal, line, "error=" + errno)
                      for name, ordinal, line in calls for errno in ERRNOS]
        kills += [(kind, old, new, name, ordinal, line, "signal=SIGKILL")
                  for name, ordinal, line in calls]
        wanted = config.count("previous.faults", len(injections), 6)
        step = max(1, len(injections) // max(1, wanted))
        chosen = [(kind, old, new) + item for item in injections[::step]]
        outcomes += c.run_all(config, lambda item: fault_try(config, *item), chosen)
    wanted = config.count("previous.kills", len(kills), 6)
    step = max(1, len(kills) // wanted)
    outcomes += c.run_all(config, lambda item: fault_try(config, *item), kills[::step])
    # The interactive save's own two files, as the --set save gives them.
    _, old, new = save_window(config, "base")
    random = c.rng(config, "previous")
    delays = [random.uniform(0.0, 0.25)
              for _ in range(config.count("previous.timed-kills", 60, 3))]
    outcomes += c.run_all(config, lambda delay: timed_kill_try(config, old, new, delay), delays)
    return outcomes
