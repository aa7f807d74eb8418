"""The real binary's runs for scripts on sample files: dump, edit, import
through a pipe, the backup, a refused import that writes nothing, and diff's
exit codes. None of them needs a terminal."""

import filecmp
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

DATA_ERROR_EXIT_CODE = 65
USAGE_EXIT_CODE = 2


def run(arguments, cwd, stdin=b""):
    return subprocess.run([th.editor_binary()] + arguments, cwd=cwd, input=stdin,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)


def dump(cwd, *arguments):
    result = run(["--dump=json"] + list(arguments), cwd)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout.decode("utf-8"))


def dump_edit_import_and_diff():
    with th.sample_files() as folder:
        records = dump(folder, "-s3")
        records[1]["war"] = (records[1]["war"] + 1) % 256
        original = os.path.join(folder, "original.q8")
        subprocess.run(["cp", os.path.join(folder, "savedata.q8"), original], check=True)

        result = run(["-s3", "--import=-", "--import-format=json"], folder,
                     json.dumps(records, ensure_ascii=False).encode("utf-8"))
        assert result.returncode == 0, result.stderr
        lines = result.stdout.decode("utf-8").splitlines()
        assert lines[0].startswith("side 1 #2 武力 (war): "), lines
        assert lines[-1] == "records 1 changed, 0 appended, 0 deleted; saved savedata.q8", lines
        assert dump(folder, "-s3") == records
        assert filecmp.cmp(os.path.join(folder, "savedata.bak"), original, shallow=False)

        # The backup holds the slot as it was: one field differs.
        result = run(["-s3", "--diff=savedata.bak"], folder)
        assert result.returncode == 1, result.returncode
        assert len(result.stdout.decode("utf-8").splitlines()) == 1, result.stdout
        assert run(["-s3", "--diff-slot=3"], folder).returncode == 0
        assert run(["--diff-slot=3"], folder).returncode == USAGE_EXIT_CODE


def a_refused_import_writes_nothing():
    with th.sample_files() as folder:
        before = {name: open(os.path.join(folder, name), "rb").read() for name in os.listdir(folder)}
        result = run(["--set=1.war=256", "--set=2.nameKanji=\U0001F600"], folder)
        assert result.returncode == DATA_ERROR_EXIT_CODE, result.returncode
        assert result.stdout == b"", result.stdout
        assert result.stderr.decode("utf-8").splitlines()[-1] == \
            "rosteredit: 2 problems; nothing was written", result.stderr
        after = {name: open(os.path.join(folder, name), "rb").read() for name in os.listdir(folder)}
        assert after == before


if __name__ == "__main__":
    th.run_checks([dump_edit_import_and_diff, a_refused_import_writes_nothing])
