"""Area 2, saving a very large file: savedata.q8 grown to 1 GiB and to
64 GiB as a sparse file, with 4 KiB of data at its end. A save of one slot
(by --set and in the editor) must keep the editor's memory as it is for the
small file, keep the file sparse (its blocks on disk do not grow), copy the
end byte for byte and keep the edit; a failed copy and a kill during the
save leave the file as it was and take no disk space."""

import os
import signal
import subprocess
import time

import common as c

KINDS = ()
GiB = 1 << 30
SLOTS = 360448  # the ten slots of the sample save file
WAYS = ("--set", "editor", "ENOSPC at the copy", "SIGKILL at the flush")
MARKER = bytes(range(256)) * 16
RSS_GROWTH_LIMIT_KIB = 8 * 1024
BLOCKS_SLACK = 2048  # 1 MiB in 512-byte blocks


def grow(folder, size):
    path = os.path.join(folder, "savedata.q8")
    with open(path, "r+b") as data:
        data.truncate(size)
        data.seek(size - len(MARKER))
        data.write(MARKER)
    return path


def peak_rss_run(config, folder, args, strace=None):
    """Runs the editor without a terminal under strace, which holds it for a
    moment at its exit: (exit status, peak RSS in KiB as the kernel counts it
    for the editor's own memory, VmHWM). The rusage of a wait would count
    the harness's own memory too, which a child has until its exec."""
    command = ["strace", "-qq", "-o", "/dev/null"] + list(strace or []) + [
        "-e", "inject=exit_group:delay_enter=200000", "--", config.binary] + list(args)
    tracer = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, env=c.editor_environment())
    peak = 0
    while tracer.poll() is None:
        try:
            with open("/proc/%d/task/%d/children" % (tracer.pid, tracer.pid)) as children:
                for pid in children.read().split():
                    with open("/proc/%s/status" % pid) as status:
                        for line in status:
                            if line.startswith("VmHWM:"):
                                peak = max(peak, int(line.split()[1]))
        except (OSError, ValueError):
            pass
        time.sleep(0.01)
    return tracer.returncode, peak


def tail_intact(path, size):
    """The only data past the slots is the marker at the end, as it was."""
    if size <= SLOTS:
        return True
    with open(path, "rb") as data:
        try:
            at = os.lseek(data.fileno(), SLOTS, os.SEEK_DATA)
        except OSError:
            return False
        # The file system may round the data to its block: what lies before
        # the marker inside that block must be zeros.
        data.seek(at)
        before = data.read(size - len(MARKER) - at)
        if before.strip(b"\0"):
            return False
        return data.read() == MARKER


def expected_slots(config, args):
    with c.sample_folder(config) as folder:
        old = c.read(folder, "savedata.q8")
        done = c.run_editor(config, folder, args)
        assert done.returncode == 0, done.stderr
        return old, c.read(folder, "savedata.q8")


def large_try(config, size, slot, way, small_rss=None):
    args = ["-s%d" % slot, "--set=1.war=7"]
    what = "%d GiB save file, slot %d, %s" % ((size or 0) // GiB, slot, way)
    repro = ("truncate -s %d savedata.q8 and 4 KiB of data at its end; " % (size or 0) +
             {"--set": c.shell_line(None, args),
              "editor": "rosteredit -s%d; war of entry 1 = 7; S y; Esc" % slot,
              "ENOSPC at the copy": c.shell_line(None, args, ["-e",
                                                              "inject=copy_file_range:"
                                                              "error=ENOSPC:when=2"]),
              "SIGKILL at the flush": c.shell_line(None, args, ["-e",
                                                                "inject=fsync:signal=SIGKILL"])}
             [way])
    old_slots, new_slots = expected_slots(config, args)
    with c.sample_folder(config) as folder:
        path = grow(folder, size) if size else os.path.join(folder, "savedata.q8")
        size = os.stat(path).st_size
        blocks_before = os.stat(path).st_blocks
        problems = []
        rss = None
        if way == "--set":
            code, rss = peak_rss_run(config, folder, args)
            wanted, changed = 0, True
        elif way == "ENOSPC at the copy":
            code, rss = peak_rss_run(config, folder, args,
                                     ["-e", "inject=copy_file_range:error=ENOSPC:when=2"])
            wanted, changed = 74, False
        elif way == "SIGKILL at the flush":
            code, rss = peak_rss_run(config, folder, args, ["-e", "inject=fsync:signal=SIGKILL"])
            wanted, changed = -signal.SIGKILL, False
        else:
            wanted, changed = 0, True
            with c.start_editor(config, folder, ["-s%d" % slot]) as editor:
                editor.wait_for(c.roster_shown)
                c.set_war(editor, 7)
                c.save(editor, timeout=120)
                with open("/proc/%d/status" % editor.editor_pid()) as status:
                    rss = int(next(line for line in status if line.startswith("VmHWM:"))
                              .split()[1])
                editor.send("Escape")
                code = editor.exit_code()
        if code != wanted:
            problems.append("exit %d, not %d" % (code, wanted))
        if small_rss is None:
            return rss
        if rss is not None and rss - small_rss[way] > RSS_GROWTH_LIMIT_KIB:
            problems.append("peak RSS %d KiB, %d KiB for the small file" % (rss, small_rss[way]))
        stat = os.stat(path)
        if stat.st_size != size:
            problems.append("size %d, not %d" % (stat.st_size, size))
        if stat.st_blocks > blocks_before + BLOCKS_SLACK:
            problems.append("%d blocks on disk, %d before" % (stat.st_blocks, blocks_before))
        with open(path, "rb") as data:
            slots = data.read(SLOTS)
        if slots != (new_slots if changed else old_slots):
            problems.append("the slots are not the %s content" % ("new" if changed else "old"))
        if not tail_intact(path, size):
            problems.append("the end of the file changed")
        left = [name for name in c.TEMP_NAMES if os.path.exists(os.path.join(folder, name))]
        if left and way != "SIGKILL at the flush":
            problems.append("left: %s" % left)
        if changed:
            backup = os.path.join(folder, "savedata.bak")
            with open(backup, "rb") as data:
                if data.read(SLOTS) != old_slots or os.stat(backup).st_size != size:
                    problems.append("savedata.bak is not the old file")
        if problems:
            return c.lost(what, repro, "; ".join(problems))
        return c.kept(what + " (peak RSS %s KiB, small file %d KiB)" % (rss, small_rss[way]))


def run(config):
    small_rss = {way: large_try(config, None, 9, way) for way in WAYS}
    sizes = (GiB,) if config.quick else (GiB, 64 * GiB)
    tries = [(size, slot, way) for size in sizes for slot in (0, 9) for way in WAYS[:2]]
    tries += [(sizes[-1], 9, way) for way in WAYS[2:]]
    if config.quick:
        tries = tries[:1] + tries[-2:]
    return c.run_all(config, lambda item: large_try(config, *item, small_rss), tries)
