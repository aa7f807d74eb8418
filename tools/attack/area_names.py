"""Area 7, names inert. Names in the data files hold every control byte
(and escape sequences made of them); file names hold them too. In the
editor each view (roster, cursor moved, side 2, next page, name editor,
find) must look exactly as it does when each control byte is replaced by
an undefined byte (80), which shows the same reverse "?": same cells, same
attributes, same cursor, same title, no bell. Dumps, messages and reports
that name a file must hold no control byte (only their own line ends)."""

import os
import shutil
import subprocess
import time

import common as c

KINDS = ()
SECTION_B = 3100
SECTION_B_PART = 38
KANA_OFFSET = 9
CONTROLS = [byte for byte in range(0x01, 0x20)] + [0x7F]
SEQUENCES = [b"\x1b]2;PWN\x07", b"\x1b[2J", b"\x1bc", b"\x1b[6n", b"\x1b[?1049l", b"\x1bP1$q",
             b"\x1b[H\x1b[K"]
# The keys of each view, and the text the message row or screen shows then.
VIEWS = [
    ("roster", [], None),
    ("cursor moved", ["Down", "Down"], None),
    ("next page", ["NPage"], None),
    ("side 2", ["Tab"], None),
    ("name editor", ["E", "0", "7"], None),
    ("name editor, kana", ["Enter"], None),
    ("back at the roster", ["Escape"], None),
    ("find", ["/", "B", "Enter"], None),
]


def name_pairs(pattern):
    """Kanji (8 bytes) and kana (10 bytes) names carrying the pattern, a
    control byte or a sequence, between plain bytes: ASCII letters and
    half-width katakana, so that no lead byte stands before it."""
    kanji = (b"B" + pattern + b"A" + pattern)[:8].ljust(8, b"C")
    kana = (pattern + b"\xb1" + pattern + b"\xb2")[:10].ljust(10, b"\xb3")
    return kanji, kana


def reference_of(data):
    return bytes(0x80 if byte in CONTROLS else byte for byte in data)


def shown_file_name(pattern):
    """The side-2 file name as the editor shows it: "?" for each control
    byte and for each C1 control written in UTF-8 (two bytes, one
    character)."""
    for c1 in range(0x80, 0xA0):
        pattern = pattern.replace(bytes([0xC2, c1]), b"?")
    return b"s" + reference_of(pattern).replace(b"\x80", b"?") + b"b.q8"


def plant(folder, pattern, reference):
    for name in ("kvdata.q8", "sub.q8"):
        with open(os.path.join(folder, name), "r+b") as data:
            for record in range(20):
                kanji, kana = name_pairs(pattern)
                if reference:
                    kanji, kana = reference_of(kanji), reference_of(kana)
                data.seek(SECTION_B + record * SECTION_B_PART)
                data.write(kanji)
                data.seek(SECTION_B + record * SECTION_B_PART + KANA_OFFSET)
                data.write(kana)


def looks(editor):
    return (editor.screen(escapes=True), editor.cursor(), editor.title())


def same_view(hostile, reference, timeout=2.0):
    """Waits until both panes settle alike; the difference when they do not."""
    deadline = time.monotonic() + timeout
    while True:
        seen, wanted = looks(hostile), looks(reference)
        if seen == wanted:
            return None
        if time.monotonic() > deadline:
            for row, (a, b) in enumerate(zip(seen[0], wanted[0])):
                if a != b:
                    return "row %d: %r, wanted %r" % (row + 1, a[:120], b[:120])
            return "cursor %r title %r, wanted %r %r" % (seen[1], seen[2], wanted[1], wanted[2])
        time.sleep(0.1)


def roster_try(config, pattern):
    what = "record names holding %r" % pattern
    repro = ("names of records 1-20 of kvdata.q8 and sub.q8 set to %r / %r; rosteredit sub.q8; "
             "compare with the same names with 80 for each control byte" % name_pairs(pattern))
    outcomes = []
    with c.sample_folder(config) as hostile_folder, c.sample_folder(config) as reference_folder:
        plant(hostile_folder, pattern, False)
        plant(reference_folder, pattern, True)
        with c.start_editor(config, hostile_folder, ["sub.q8"]) as hostile, \
                c.start_editor(config, reference_folder, ["sub.q8"]) as reference:
            for editor in (hostile, reference):
                editor.wait_for(c.roster_shown)
            for view, keys, _ in VIEWS:
                for key in keys:
                    hostile.send(key)
                    reference.send(key)
                time.sleep(0.15)
                difference = same_view(hostile, reference)
                bells = [editor.output().count(b"\x07") for editor in (hostile, reference)]
                if difference is None and bells[0] != bells[1]:
                    difference = "%d bells, %d in the reference" % tuple(bells)
                if difference is None and b"PWN" in hostile.title().encode():
                    difference = "the title was set from a name"
                label = "%s, %s" % (what, view)
                outcomes.append(c.lost(label, repro + "; keys up to " + view, difference)
                                if difference else c.kept(label))
        for form in ("text", "csv", "json"):
            done = c.run_editor(config, hostile_folder, ["--dump=" + form, "sub.q8"])
            label = "%s, --dump=%s" % (what, form)
            outcomes.append(raw_bytes_outcome(label, repro.split(";")[0] + "; --dump=" + form,
                                              done.stdout + done.stderr))
    return outcomes


def raw_bytes_outcome(label, repro, output):
    """Lost when the output holds a control byte other than a line end
    (CR only before LF, as the run-time report ends its line)."""
    text = output.replace(b"\r\n", b"\n")
    bad = [byte for byte in text if (byte < 0x20 and byte not in (0x0A,)) or byte == 0x7F]
    try:
        decoded = text.decode("utf-8")
        bad += [ord(ch) for ch in decoded if 0x80 <= ord(ch) < 0xA0]
    except UnicodeDecodeError:
        pass
    if bad:
        at = min(text.find(bytes([b])) for b in bad if b < 0x80) if any(b < 0x80 for b in bad) \
            else 0
        return c.lost(label, repro, "raw control bytes %s in %r" % (
            sorted(set("%02X" % b for b in bad)), text[max(0, at - 30):at + 30]))
    return c.kept(label)


def run_bytes(config, folder, args, strace):
    command = [os.fsencode(config.binary)] + args
    if strace:
        command = [b"strace", b"-f", b"-qq", b"-o", b"/dev/null"] + \
            [os.fsencode(part) for part in strace] + [b"--"] + command
    done = subprocess.run(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          env=c.editor_environment(), stdin=subprocess.DEVNULL)
    return done.stdout + done.stderr


def file_name_try(config, pattern):
    """A second file, or a missing or short one, whose name holds the pattern."""
    name = b"s" + pattern + b"b.q8"
    shown = repr(name)
    outcomes = []
    with c.sample_folder(config) as folder:
        path = os.path.join(os.fsencode(folder), name)
        shutil.copy(os.path.join(folder, "sub.q8"), path)
        short = os.path.join(os.fsencode(folder), b"short" + name)
        with open(short, "wb") as data:
            data.write(b"x")
        runs = [
            ("dump heading", [b"--dump", name]),
            ("--dump=csv of it", [b"--dump=csv", name]),
            ("missing, load failure", [b"--dump", b"missing" + name]),
            ("too short, load failure", [b"--dump", b"short" + name]),
            ("--diff=missing", [b"--diff=missing" + name]),
            ("--import=missing", [b"--import=missing" + name + b".csv"]),
            ("--set saved message", [b"--set=2:1.war=7", name]),
            ("--set save failure", [b"--set=2:1.war=8", name]),
        ]
        plain_name = shown_file_name(pattern)
        shutil.copy(os.path.join(folder, "sub.q8"), os.path.join(os.fsencode(folder), plain_name))
        with open(os.path.join(os.fsencode(folder), b"short" + plain_name), "wb") as data:
            data.write(b"x")
        for label, args in runs:
            strace = ["-e", "inject=rename:error=ENOSPC:when=2"] if "failure" in label and \
                "--set" in label else None
            repro = "rosteredit %s %s" % (" ".join(repr(arg)[1:] for arg in args),
                                          "under strace " + " ".join(strace) if strace else "")
            output = run_bytes(config, folder, args, strace)
            # The same with the name's control bytes as "?": as many lines.
            plain_output = run_bytes(config, folder, [arg.replace(name, plain_name)
                                                      for arg in args], strace)
            label = "file name %s, %s" % (shown, label)
            outcome = raw_bytes_outcome(label, repro, output)
            if outcome.survived and output.count(b"\n") != plain_output.count(b"\n"):
                outcome = c.lost(label, repro, "%d lines, %d with %r: %r against %r" % (
                    output.count(b"\n"), plain_output.count(b"\n"), plain_name, output[:200],
                    plain_output[:200]))
            outcomes.append(outcome)
        # The editor with it as side 2: the status row names it (25 rows).
        plain = shown_file_name(pattern)
        label = "file name %s, editor's status row and title" % shown
        with c.sample_folder(config) as reference_folder:
            plain = os.path.join(os.fsencode(reference_folder), plain)
            shutil.copy(os.path.join(reference_folder, "sub.q8"), plain)
            with c.start_editor(config, folder, [os.fsdecode(name)], height=25) as hostile, \
                    c.start_editor(config, reference_folder, [os.fsdecode(os.path.basename(
                        plain))], height=25) as reference:
                for editor in (hostile, reference):
                    editor.wait_for(c.roster_shown)
                difference = same_view(hostile, reference)
                outcomes.append(c.lost(label, "rosteredit %r in a 80 x 25 tmux" % name, difference)
                                if difference else c.kept(label))
    return outcomes


def run(config):
    patterns = [bytes([byte]) for byte in CONTROLS] + SEQUENCES
    if config.quick:
        patterns = [b"\x1b[2J", b"\r", b"\n"]
    outcomes = []
    for result in c.run_all(config, lambda pattern: roster_try(config, pattern), patterns):
        outcomes += result if isinstance(result, list) else [result]
    file_patterns = [bytes([byte]) for byte in CONTROLS if byte != 0x2F] + SEQUENCES + [
        "\u009b2J".encode()]
    if config.quick:
        file_patterns = [b"\x1b[2J", b"\n"]
    for result in c.run_all(config, lambda pattern: file_name_try(config, pattern),
                            file_patterns):
        outcomes += result if isinstance(result, list) else [result]
    return outcomes
