"""Editing straight inside a PC-98 hard disk image: the sample files are put
into an HDI (GAME/KVDATA.Q8 and GAME/SUB.Q8), the editor is started with
--image=game.hdi and sub.q8 as the second file (the title and the status
row name each as game.hdi:GAME/...), the war of the second entry
is edited, saved with S and y, and the editor is left with ESC. mcopy then
gets the file back out of the image: it differs from the sample file in that
byte only; sub.q8 is unchanged, the image as loaded is game.bak, and the
plain files beside the image were never touched."""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

SECTION_A_PART = 31
WAR_OFFSET = 12  # in the record's section-A part
ENTRY = 2
MESSAGE_ROW = 23
IMAGE_TOOLS = ["mkfs.fat", "mcopy"]


def message(rows):
    return rows[MESSAGE_ROW - 1]


def require_image_tools():
    """Ends the journey without dosfstools and mtools, as require_tmux does."""
    path = os.environ.get("PATH", "") + os.pathsep + "/usr/sbin" + os.pathsep + "/sbin"
    missing = [tool for tool in IMAGE_TOOLS if shutil.which(tool, path=path) is None]
    if missing:
        if os.environ.get("CI") == "true":
            print("failed: %s missing, and CI=true wants every journey run" % missing[0])
            sys.exit(1)
        print("skipped: %s is not installed" % missing[0])
        sys.exit(th.SKIP_EXIT_CODE)


def make_image(folder, image, files):
    """Writes the HDI with the files (path in the volume -> file on disk);
    returns the partition's byte offset in it."""
    tool = os.environ.get("MAKE_TEST_IMAGE") or th._from_build("tests/e2e/make_test_image")
    arguments = ["%s=%s" % (path, os.path.join(folder, name)) for path, name in files]
    made = subprocess.run([tool, os.path.join(folder, image)] + arguments, check=True,
                          stdout=subprocess.PIPE)
    return int(made.stdout.decode().strip())


def copy_out(folder, image, offset, path):
    """mcopy's copy of the file at path in the image's partition."""
    out = os.path.join(folder, "out.bin")
    subprocess.run(["mcopy", "-n", "-i", "%s@@%d" % (os.path.join(folder, image), offset),
                    "::" + path, out], check=True, env=dict(os.environ, MTOOLS_SKIP_CHECK="1"))
    with open(out, "rb") as copied:
        data = copied.read()
    os.remove(out)
    return data


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as data:
        return data.read()


def edit_inside_the_image():
    with th.sample_files() as folder:
        original = read(folder, "kvdata.q8")
        sub = read(folder, "sub.q8")
        offset = make_image(folder, "game.hdi",
                            [("GAME/KVDATA.Q8", "kvdata.q8"), ("GAME/SUB.Q8", "sub.q8")])
        image = read(folder, "game.hdi")
        war_at = (ENTRY - 1) * SECTION_A_PART + WAR_OFFSET
        new_war = (original[war_at] + 100) % 256

        with th.start(["--image=game.hdi", "sub.q8"], cwd=folder, height=25) as editor:
            editor.wait_for(lambda rows: len(rows) >= 25 and "[ESC]" in rows[23])
            # The title and the status row name the files as the messages do.
            editor.wait_for(lambda rows: rows[24].startswith("game.hdi:GAME/KVDATA.Q8 側1  No.1/"))
            assert editor.title() == "rosteredit - game.hdi:GAME/KVDATA.Q8 側1", editor.title()
            editor.send("Tab")
            editor.wait_for(lambda rows: rows[24].startswith("game.hdi:GAME/SUB.Q8 側2  No.1/"))
            assert editor.title() == "rosteredit - game.hdi:GAME/SUB.Q8 側2", editor.title()
            editor.send("Tab")
            editor.wait_for(lambda rows: rows[24].startswith("game.hdi:GAME/KVDATA.Q8 側1"))
            editor.send("Down")
            editor.wait_for(lambda rows: editor.cursor() == (1, 5))
            editor.send("E")
            editor.wait_for(lambda rows: message(rows).startswith("項目？[1]性別"))
            editor.send("5")
            editor.wait_for(lambda rows: message(rows).startswith("武力："))
            for key in str(new_war):
                editor.send(key)
            editor.send("Enter")
            editor.wait_for(lambda rows: message(rows).startswith("武力%dに設定しました。" % new_war))
            editor.wait_for(lambda rows: "に設定" not in message(rows))
            editor.send("S")
            editor.wait_for(lambda rows: "セーブしますか？[y/n]" in message(rows))
            editor.send("y")
            editor.wait_for(lambda rows: "セーブしました" in message(rows))
            editor.send("Escape")
            code = editor.exit_code()
            assert code == 0, "exit code %d" % code

        expected = bytearray(original)
        expected[war_at] = new_war
        saved = copy_out(folder, "game.hdi", offset, "GAME/KVDATA.Q8")
        assert saved == bytes(expected), "KVDATA.Q8 in the image differs from the edited file"
        assert copy_out(folder, "game.hdi", offset, "GAME/SUB.Q8") == sub, "SUB.Q8 changed"
        assert read(folder, "game.bak") == image, "game.bak is not the image as loaded"
        assert read(folder, "kvdata.q8") == original, "the plain kvdata.q8 was written"
        assert not os.path.exists(os.path.join(folder, "kvdata.bak")), "a plain backup appeared"
        assert not os.path.exists(os.path.join(folder, "tmp.$$$")), "temporary file left behind"


if __name__ == "__main__":
    th.require_tmux()
    require_image_tools()
    th.run_checks([edit_inside_the_image])
