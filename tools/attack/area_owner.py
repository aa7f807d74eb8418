"""Area 5, owner and group kept: the data files belong to another user and
group (nobody, a number with no name) with various permission bits, and
root saves them (--set and the editor, both base files and a slot). Each
saved file keeps its owner, group and bits, and the backup is the old file
with its own."""

import os

import common as c

KINDS = ()
OWNERS = ((65534, 65534), (65534, 0), (0, 65534), (12345, 23456))
MODES = (0o640, 0o604, 0o600, 0o664)
WAYS = {
    "--set, both files": (["--set=1.war=7", "--set=2:1.war=9", "sub.q8"],
                          ("kvdata.q8", "sub.q8")),
    "--set, slot 3": (["-s3", "--set=1.war=7"], ("savedata.q8",)),
    "editor, both files": (None, ("kvdata.q8", "sub.q8")),
}


def owner_try(config, uid, gid, mode, way):
    args, files = WAYS[way]
    what = "%s owned by %d:%d, mode %o, %s" % ("+".join(files), uid, gid, mode, way)
    repro = "chown %d:%d %s; chmod %o %s; as root: %s" % (
        uid, gid, " ".join(files), mode, " ".join(files),
        c.shell_line(None, args) if args else "rosteredit sub.q8, edit both sides, S y")
    with c.sample_folder(config) as folder:
        for name in files:
            path = os.path.join(folder, name)
            os.chown(path, uid, gid)
            os.chmod(path, mode)
        before = {name: os.stat(os.path.join(folder, name)) for name in files}
        old = {name: c.read(folder, name) for name in files}
        if args:
            done = c.run_editor(config, folder, args)
            code = done.returncode
        else:
            with c.start_editor(config, folder, ["sub.q8"]) as editor:
                c.edit_both_sides(editor)
                c.save(editor)
                editor.send("Escape")
                code = editor.exit_code()
        problems = [] if code == 0 else ["exit %d" % code]
        for name in files:
            now = os.stat(os.path.join(folder, name))
            was = before[name]
            if now.st_ino == was.st_ino or c.read(folder, name) == old[name]:
                problems.append("%s was not saved" % name)
            if (now.st_uid, now.st_gid, now.st_mode) != (was.st_uid, was.st_gid, was.st_mode):
                problems.append("%s is now %d:%d mode %o" % (name, now.st_uid, now.st_gid,
                                                             now.st_mode & 0o7777))
            backup = os.path.join(folder, name.split(".")[0] + ".bak")
            kept_stat = os.stat(backup)
            if (kept_stat.st_uid, kept_stat.st_gid) != (uid, gid) or \
                    c.read(folder, os.path.basename(backup)) != old[name]:
                problems.append("%s is not the old file with its owner" % backup)
        if problems:
            return c.lost(what, repro, "; ".join(problems))
        return c.kept(what)


def run(config):
    tries = [(uid, gid, mode, way) for uid, gid in OWNERS for mode in MODES for way in WAYS]
    if config.quick:
        tries = tries[:1] + tries[-2:]
    return c.run_all(config, lambda item: owner_try(config, *item), tries)
