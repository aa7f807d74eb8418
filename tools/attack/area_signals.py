"""Area 6, signals during a save: SIGTERM, SIGHUP or SIGINT (once, or two
of them) at a random moment of the editor's save of both files, slowed by
30 ms before each fsync. The save finishes first: both files hold their new
content, no temporary name is left, nothing is unsaved (no recovery file),
and the editor ends by one of the signals sent (exit 128 + N): held
during the save, two signals are both pending when it ends, and the
kernel keeps no order between them."""

import os
import signal
import time

import common as c
import area_previous as previous

KINDS = ("signals.tries",)
SIGNALS = (signal.SIGTERM, signal.SIGHUP, signal.SIGINT)


def signal_try(config, old, new, signals, delay):
    files = ("kvdata.q8", "sub.q8")
    names = "+".join(signal.Signals(number).name for number in signals)
    what = "%s %.0f ms after the save began" % (names, delay * 1000)
    repro = ("rosteredit sub.q8; war of entry 1 = 7 on side 1, 9 on side 2; attach strace -e "
             "inject=fsync:delay_enter=30000; S y; kill -%s after %.3f s"
             % (names, delay))
    with c.sample_folder(config) as folder, c.start_editor(config, folder, ["sub.q8"]) as editor:
        with c.slowed_save_of_both(editor) as pid:
            time.sleep(delay)
            for number in signals:
                os.kill(pid, number)
            code = editor.exit_code()
        problems = []
        if code not in [128 + number for number in signals]:
            problems.append("exit %d, not %s" % (code, " or ".join(
                str(128 + number) for number in signals)))
        for name in files:
            if c.read(folder, name) != new[name]:
                problems.append("%s is %s" % (name, "old" if c.read(folder, name) == old[name]
                                              else "neither old nor new"))
        left = [name for name in c.names_in(folder)
                if name in c.TEMP_NAMES or name.endswith(".recover")]
        if left:
            problems.append("left: %s" % left)
        for name, backup in (("kvdata.q8", "kvdata.bak"), ("sub.q8", "sub.bak")):
            if not os.path.exists(os.path.join(folder, backup)) or \
                    c.read(folder, backup) != old[name]:
                problems.append("%s does not hold the old %s" % (backup, name))
        if problems:
            return c.lost(what, repro, "; ".join(problems))
        return c.kept(what)


def run(config):
    _, old, new = previous.save_window(config, "base")
    random = c.rng(config, "signals")
    tries = []
    for index in range(config.count("signals.tries", 90, 3)):
        first = SIGNALS[index % len(SIGNALS)]
        signals = (first,) if index % 2 == 0 else (first, random.choice(SIGNALS))
        tries.append((signals, random.uniform(0.0, 0.25)))
    return c.run_all(config, lambda item: signal_try(config, old, new, *item), tries)
