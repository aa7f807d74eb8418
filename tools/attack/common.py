"""What every area of the attack shares: the binaries, sample folders, the
outcome of one try, strace runs and attaches, and the editor in tmux (the
journeys' own harness, tests/e2e/tmux_harness.py)."""

import concurrent.futures
import contextlib
import dataclasses
import os
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
import tmux_harness as th  # noqa: E402

TEMP_NAMES = ("tmp.$$$", "bak.$$$")
HELP_ROW = "[ESC]"
TIMEOUT = 10.0


@dataclasses.dataclass
class Config:
    binary: str
    sample_tool: str
    quick: bool
    jobs: int
    seed: int
    counts: dict
    keep: bool = False

    def count(self, name, full, quick):
        """How many tries of kind name: --count=name=N, else the default of the mode."""
        return self.counts.get(name, quick if self.quick else full)


@dataclasses.dataclass
class Outcome:
    """One try: survived when every invariant held; how to see it again."""
    survived: bool
    what: str
    repro: str = ""
    detail: str = ""


# A fault whose count landed on another call than the one aimed at (the
# editor's terminal calls move the counts a little): not a try.
UNAIMED = Outcome(True, "unaimed")


def lost(what, repro, detail):
    return Outcome(False, what, repro, detail)


def kept(what):
    return Outcome(True, what)


def run_all(config, work, items):
    """Runs work(item) for every item, config.jobs at a time; an exception is
    a lost try (the harness or the program went where no check expected)."""
    def guarded(item):
        try:
            return work(item)
        except Exception as failure:  # noqa: BLE001 - any surprise is a finding
            return lost(str(item), "see the item above", "%s: %s" % (type(failure).__name__,
                                                                    failure))
    with concurrent.futures.ThreadPoolExecutor(max_workers=config.jobs) as pool:
        return list(pool.map(guarded, items))


@contextlib.contextmanager
def sample_folder(config, seed=1, keep=None):
    """A fresh folder with kvdata.q8, sub.q8 and savedata.q8 from our own
    generator; removed afterwards unless the run keeps its folders."""
    folder = tempfile.mkdtemp(prefix="rosteredit-attack-")
    try:
        subprocess.run([config.sample_tool, folder, str(seed)], check=True,
                       stdout=subprocess.DEVNULL)
        yield folder
    finally:
        if not (config.keep if keep is None else keep):
            shutil.rmtree(folder, ignore_errors=True)


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as data:
        return data.read()


def names_in(folder):
    return sorted(os.listdir(folder))


def editor_environment():
    environment = dict(os.environ, LC_ALL="C.UTF-8", TERM="tmux-256color")
    environment.pop("ESCDELAY", None)
    return environment


def run_editor(config, folder, args, strace=None, timeout=120, stdin=subprocess.DEVNULL):
    """The editor without a terminal (dump, --set, import), under strace when
    strace is a list of its options; the completed process."""
    command = [config.binary] + list(args)
    if strace is not None:
        command = ["strace", "-f", "-qq"] + list(strace) + ["--"] + command
    return subprocess.run(command, cwd=folder, stdin=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=editor_environment(), timeout=timeout)


def shell_line(folder, args, strace=None):
    """The command that repeats a run, for a loss's reproduction."""
    command = ["rosteredit"] + list(args)
    if strace:
        command = ["strace", "-f"] + list(strace) + ["--"] + command
    return "cd <sample folder> && " + " ".join(shlex.quote(part) for part in command)


def trace_lines(path):
    """The lines of an strace -o file, without the pid in front."""
    lines = []
    with open(path, errors="replace") as trace:
        for line in trace:
            head, _, rest = line.partition(" ")
            lines.append(rest.strip() if head.isdigit() else line.strip())
    return lines


def call_name(line):
    return line.split("(", 1)[0]


def call_head(line):
    """The call with its arguments, without the result and the addresses,
    which differ from run to run."""
    return re.sub(r"0x[0-9a-f]{6,}", "0x?", line.split(" (INJECTED")[0].rsplit(" = ", 1)[0].strip())


TERMINAL_CALLS = ("read(0,", "write(1,", "write(2,", "poll(", "pselect6(", "select(",
                  "rt_sig", "ioctl(0,", "ioctl(1,", "ioctl(2,", "clock_", "getpid(",
                  "kill(", "tgkill(", "restart_syscall", "exit_group", "exit(", "+++", "---",
                  "newfstatat(1,", "newfstatat(2,", "brk(", "mmap(", "munmap(")


def file_calls(lines):
    """(name, ordinal, line) of the calls among lines that touch files: the
    ordinal counts every call of that name in lines, as strace's when= does."""
    seen = {}
    calls = []
    for line in lines:
        if "(" not in line or line.startswith(("+++", "---")):
            continue
        if "<unfinished" in line or "resumed>" in line:
            continue
        name = call_name(line)
        seen[name] = seen.get(name, 0) + 1
        if not line.startswith(TERMINAL_CALLS):
            calls.append((name, seen[name], line))
    return calls


def run_injected(config, folder, args, strace, aimed_at):
    """The editor run under strace with an injection; None when the fault
    landed on another call than aimed_at (not a try)."""
    trace = os.path.join(folder, "trace")
    done = run_editor(config, folder, args, strace=strace + ["-o", trace])
    hit = injected_line(trace)
    os.remove(trace)
    if hit is None or call_head(hit) != call_head(aimed_at):
        return None
    return done


def injected_line(path):
    for line in trace_lines(path):
        if "(INJECTED" in line:
            return line
    return None


@contextlib.contextmanager
def attached_strace(pid, options, trace_path):
    """strace attached to a running editor with these options (injections),
    its trace in trace_path; detached at the end if still there."""
    messages = trace_path + ".messages"
    with open(messages, "w") as sink:
        tracer = subprocess.Popen(["strace", "-o", trace_path] + list(options) + ["-p", str(pid)],
                                  stderr=sink)
    try:
        deadline = time.monotonic() + TIMEOUT
        while "attached" not in open(messages).read():
            if time.monotonic() > deadline:
                raise AssertionError("strace did not attach: " + open(messages).read())
            time.sleep(0.02)
        yield tracer
    finally:
        if tracer.poll() is None:
            tracer.send_signal(signal.SIGINT)
        try:
            tracer.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            tracer.kill()
            tracer.wait()


def edit_both_sides(editor):
    """Once the roster is shown: war of entry 1 set to 7 on side 1 and 9 on
    side 2."""
    editor.wait_for(roster_shown)
    set_war(editor, 7)
    editor.send("Tab")
    set_war(editor, 9)


def save(editor, timeout=TIMEOUT):
    """S y, until the save says it is done."""
    editor.send("S")
    wait_message(editor, "Save now?")
    editor.send("y")
    wait_message(editor, "Saved.", timeout=timeout)


@contextlib.contextmanager
def slowed_save_of_both(editor):
    """War of entry 1 set to 7 on side 1 and 9 on side 2, then S y with
    strace attached to slow each fsync by 30 ms; yields the editor's pid
    once the save has begun (its temporary file is in the trace)."""
    edit_both_sides(editor)
    pid = editor.editor_pid()
    trace = os.path.join(editor.workdir, "trace")
    with attached_strace(pid, ["-e", "inject=fsync:delay_enter=30000"], trace):
        editor.send("S")
        wait_message(editor, "Save now?")
        editor.send("y")
        deadline = time.monotonic() + TIMEOUT
        while "tmp.$$$" not in open(trace, errors="replace").read():
            assert time.monotonic() < deadline, "the save never began"
            time.sleep(0.005)
        yield pid


def start_editor(config, folder, args, width=80, height=24):
    """The editor in a private tmux server, English texts, narrow ambiguous
    characters; a context manager."""
    return th.start(["--lang=en", "--ambiguous=narrow"] + list(args), cwd=folder,
                    width=width, height=height, binary=config.binary)


def message_row(rows):
    return rows[22] if len(rows) > 22 else ""


def roster_shown(rows):
    return len(rows) >= 24 and HELP_ROW in rows[23]


def wait_message(editor, text, timeout=TIMEOUT):
    return editor.wait_for(lambda rows: text in message_row(rows), timeout=timeout)


def set_war(editor, value):
    """Item 5 (war) of the cursor's entry set to value, as a user types it."""
    editor.send("E")
    wait_message(editor, "Item?")
    editor.send("5")
    wait_message(editor, "War:")
    for digit in str(value):
        editor.send(digit)
    editor.send("Enter")
    wait_message(editor, "War set to %d." % value)


def war_of(config, folder, args, side, number):
    """The war value of one record as the dump gives it."""
    import json
    done = run_editor(config, folder, ["--dump=json"] + list(args))
    for record in json.loads(done.stdout):
        if record.get("side", 1) == side and record["number"] == number:
            return record["war"]
    return None


def process_cpu_seconds(pid):
    """User and system time of a running process, from /proc."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rng(config, name):
    return random.Random("%d-%s" % (config.seed, name))
