#!/usr/bin/env python3
"""Attacks the real rosteredit binary where a user's data or terminal could
be hurt, and prints for each area how many tries were made, how many the
program survived and how many it lost, with a reproduction for each loss.

  tools/attack/attack.py                 every area, full counts
  tools/attack/attack.py --quick         every area, a few tries each
  tools/attack/attack.py hangup names    only these areas
  tools/attack/attack.py --count previous.faults=40 previous

A try is lost when an invariant fails: data lost, a file neither old nor
new, a name left behind, a spin, a raw byte on the terminal, a wrong
message. Needs the built binary (make), tmux and strace (make test installs
them); run as root for the owner area."""

import argparse
import importlib
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

AREAS = [
    ("hangup", "area_hangup", "1 closed terminal, SIGHUP ignored"),
    ("large", "area_large", "2 saving a 1 GiB and a 64 GiB sparse file"),
    ("previous", "area_previous", "3 previous version never lost"),
    ("two-files", "area_two_files", "4 two files, failed side 2, retry"),
    ("owner", "area_owner", "5 owner and group kept"),
    ("signals", "area_signals", "6 SIGTERM/SIGHUP/SIGINT during a save"),
    ("names", "area_names", "7 names inert"),
    ("write-error", "area_write_error", "8 failed terminal writes"),
    ("keys", "area_keys", "9 random keys and resizes"),
]


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog="areas: " + ", ".join(name for name, _, _ in AREAS))
    parser.add_argument("areas", nargs="*", help="areas to attack (default: all)")
    parser.add_argument("--quick", action="store_true", help="a few tries per area (a smoke run)")
    parser.add_argument("--jobs", type=int, default=6, help="tries at once (default 6)")
    parser.add_argument("--seed", type=int, default=12, help="seed of the random choices")
    parser.add_argument("--count", action="append", default=[], metavar="KIND=N",
                        help="tries of one kind, e.g. keys.sessions=5 (the kinds are listed "
                             "with --kinds)")
    parser.add_argument("--kinds", action="store_true", help="list the kinds of --count")
    parser.add_argument("--binary", help="the editor (default: build/rosteredit)")
    parser.add_argument("--keep", action="store_true", help="keep the sample folders")
    return parser.parse_args()


def main():
    options = arguments()
    names = [name for name, _, _ in AREAS]
    if options.kinds:
        for name, module, _ in AREAS:
            for kind in getattr(importlib.import_module(module), "KINDS", ()):
                print(kind)
        return 0
    unknown = [area for area in options.areas if area not in names]
    if unknown:
        print("attack.py: unknown area %s (areas: %s)" % (", ".join(unknown), ", ".join(names)),
              file=sys.stderr)
        return 2
    counts = {}
    for item in options.count:
        kind, _, number = item.partition("=")
        counts[kind] = int(number)
    build = os.path.join(c.REPO, "build")
    config = c.Config(binary=os.path.abspath(options.binary or os.path.join(build, "rosteredit")),
                      sample_tool=os.path.join(build, "make_sample_data"), quick=options.quick,
                      jobs=options.jobs, seed=options.seed, counts=counts, keep=options.keep)
    for tool in (config.binary, config.sample_tool):
        if not os.access(tool, os.X_OK):
            print("attack.py: %s is not built (make)" % tool, file=sys.stderr)
            return 2
    started = time.monotonic()
    rows = []
    losses = []
    for name, module, title in AREAS:
        if options.areas and name not in options.areas:
            continue
        began = time.monotonic()
        outcomes = importlib.import_module(module).run(config)
        unaimed = sum(1 for outcome in outcomes if outcome is c.UNAIMED)
        tries = [outcome for outcome in outcomes if outcome is not c.UNAIMED]
        lost = [outcome for outcome in tries if not outcome.survived]
        rows.append((title, len(tries), len(tries) - len(lost), len(lost), unaimed,
                     time.monotonic() - began))
        losses += [(title, outcome) for outcome in lost]
        print("%-44s %5d tried %5d lost (%.0f s)" % (title, len(tries), len(lost),
                                                     time.monotonic() - began),
              file=sys.stderr, flush=True)
    print("| area | tried | survived | lost |")
    print("|---|---:|---:|---:|")
    for title, tried, survived, lost, _, _ in rows:
        print("| %s | %d | %d | %d |" % (title, tried, survived, lost))
    print("| total | %d | %d | %d |" % tuple(sum(row[i] for row in rows) for i in (1, 2, 3)))
    unaimed = sum(row[4] for row in rows)
    if unaimed:
        print("\n(%d injections landed on another call than the one aimed at and are not "
              "counted)" % unaimed)
    print("\nwall time %.0f s, %d jobs, seed %d%s" % (time.monotonic() - started, config.jobs,
                                                      config.seed,
                                                      ", quick" if config.quick else ""))
    for title, outcome in losses:
        print("\nLOST in %s: %s\n  seen: %s\n  again: %s" % (title, outcome.what, outcome.detail,
                                                             outcome.repro))
    return 1 if losses else 0


if __name__ == "__main__":
    sys.exit(main())
