"""Area 4, two files: kvdata.q8 with sub.q8 as side 2. A fault in the save
of side 2 after side 1 was saved is reported exactly (side 1 saved, side 2
not, and why); the retry saves side 2 and no later save of the session
replaces a backup made earlier in it. The same for the script runs (--set):
the failure names what was saved, and running the same command again saves
both files, sub.bak still holding sub.q8 from before the first try."""

import os

import common as c
import area_previous as previous

ERRNOS = ("ENOSPC", "EIO", "EACCES", "EXDEV")
FILES = ("kvdata.q8", "sub.q8")


def side_two_calls(calls):
    """The calls after side 1's new content took its name."""
    at = next(i for i, (_, _, line) in enumerate(calls) if '"kvdata.q8")' in line and
              line.startswith("rename("))
    return calls[at + 1:]


def editor_try(config, old, new, name, ordinal, line, errno):
    """In the editor: both sides edited, S y with the fault, the message
    read, S y again, then one more edit and save."""
    what = "editor, %s at %s" % (errno, c.call_head(line))
    repro = ("rosteredit sub.q8; war of entry 1 = 7 on side 1, 9 on side 2; attach strace -e "
             "inject=%s:error=%s:when=%d (counted from the attach); S y; S y; Down, war 8; S y"
             % (name, errno, ordinal))
    with c.sample_folder(config) as folder, c.start_editor(config, folder, ["sub.q8"]) as editor:
        c.edit_both_sides(editor)
        editor.send("S")
        c.wait_message(editor, "Save now?")
        trace = os.path.join(editor.workdir, "trace")
        with c.attached_strace(editor.editor_pid(),
                               ["-e", "inject=%s:error=%s:when=%d" % (name, errno, ordinal)],
                               trace):
            editor.send("y")
            rows = editor.wait_for(lambda rows: "Saved." in c.message_row(rows) or
                                   "Not saved" in c.message_row(rows) or
                                   " not: " in c.message_row(rows))
        message = c.message_row(rows).strip()
        hit = c.injected_line(trace)
        if hit is None or c.call_head(hit) != c.call_head(line):
            return c.UNAIMED
        problems = []
        state = tuple(c.read(folder, f) == new[f] for f in FILES)
        olds = tuple(c.read(folder, f) == old[f] for f in FILES)
        partial = "kvdata.q8 saved, sub.q8 not: "
        if state == (True, True):
            if not message.startswith("Saved."):
                problems.append("both files saved, message %r" % message)
        elif state == (True, False) and olds[1]:
            if not message.startswith(partial):
                problems.append("side 1 saved and side 2 not, message %r" % message)
        else:
            problems.append("files: side 1 %s, side 2 %s; message %r" % (
                "new" if state[0] else "old" if olds[0] else "neither",
                "new" if state[1] else "old" if olds[1] else "neither", message))
        c.save(editor)
        editor.send("Down")
        editor.send("Tab")
        c.set_war(editor, 8)
        c.save(editor)
        editor.send("Escape")
        if editor.exit_code() != 0:
            problems.append("the editor did not end with 0")
        for f, backup in (("kvdata.q8", "kvdata.bak"), ("sub.q8", "sub.bak")):
            if c.read(folder, backup) != old[f]:
                problems.append("%s no longer holds %s as loaded" % (backup, f))
        if problems:
            return c.lost(what, repro, "; ".join(problems))
        return c.kept(what)


def script_try(config, old, new, name, ordinal, line, errno):
    """--set: the fault in side 2's save, then the same command again."""
    args = previous.SAVES["base"][0]
    strace = ["-e", "inject=%s:error=%s:when=%d" % (name, errno, ordinal)]
    what = "--set, %s at %s" % (errno, c.call_head(line))
    repro = c.shell_line(None, args, strace) + "; then the same command without strace"
    with c.sample_folder(config) as folder:
        done = c.run_injected(config, folder, args, strace, line)
        if done is None:
            return c.UNAIMED
        problems = []
        if done.returncode == 74:
            said = done.stderr.decode(errors="replace")
            saved = c.read(folder, "kvdata.q8") == new["kvdata.q8"]
            if saved and not ("kvdata.q8" in said and "sub.q8" in said):
                problems.append("side 1 was saved, side 2 not; the failure says %r" % said.strip())
        again = c.run_editor(config, folder, args)
        if again.returncode != 0:
            problems.append("the command again: exit %d" % again.returncode)
        for f in FILES:
            if c.read(folder, f) != new[f]:
                problems.append("%s is not the new content after the command again" % f)
        # A new run is a new session: its first save makes each file's backup
        # the file as that run loaded it (kvdata.q8's new content here).
        if previous.backups(folder).get("sub.bak") != old["sub.q8"]:
            problems.append("sub.bak does not hold sub.q8 as it was before the first try")
        if problems:
            return c.lost(what, repro, "; ".join(problems))
        return c.kept(what)


def run(config):
    calls, old, new = previous.save_window(config, "base")
    script_calls = side_two_calls(calls)
    # The editor's save counts from the attach: its own window, traced once.
    editor_calls = side_two_calls(attached_save_calls(config))
    items = [(n, o, line, e) for n, o, line in editor_calls for e in ERRNOS]
    wanted = config.count("two-files.editor", len(items), 4)
    items = items[::max(1, len(items) // wanted)]
    outcomes = c.run_all(config, lambda item: editor_try(config, old, new, *item), items)
    items = [(n, o, line, e) for n, o, line in script_calls for e in ERRNOS]
    wanted = config.count("two-files.script", len(items), 4)
    items = items[::max(1, len(items) // wanted)]
    outcomes += c.run_all(config, lambda item: script_try(config, old, new, *item), items)
    return outcomes


def attached_save_calls(config):
    """The calls of the editor's save of both files, as strace counts them
    from an attach made while the save question is shown."""
    with c.sample_folder(config) as folder, c.start_editor(config, folder, ["sub.q8"]) as editor:
        c.edit_both_sides(editor)
        editor.send("S")
        c.wait_message(editor, "Save now?")
        trace = os.path.join(editor.workdir, "trace")
        with c.attached_strace(editor.editor_pid(), [], trace):
            editor.send("y")
            c.wait_message(editor, "Saved.")
        calls = c.file_calls(c.trace_lines(trace))
        editor.send("Escape")
        editor.exit_code()
    return calls
