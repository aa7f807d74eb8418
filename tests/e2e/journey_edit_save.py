"""An edit in the real terminal reaches the file: a number and a formation
set of the second entry are edited, saved with S and y, and the editor is
left with ESC; the file then differs from the old one in exactly those
bytes, and the backup holds the old file."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

SECTION_B = 3100
SECTION_A_PART = 31
SECTION_B_PART = 38
WAR_OFFSET = 12          # in the record's section-A part
FORMATIONS_OFFSET = 36   # in the record's section-B part, two bytes, low first
ENTRY = 2
MESSAGE_ROW = 23         # 1-based screen row of the message line

# Formation keys (after the menu keys "0" "6") and the set they build.
FORMATION_CHOICES = [("91", 3), ("92", 5), ("1", 2)]


def message(rows):
    return rows[MESSAGE_ROW - 1]


def send_keys(editor, keys):
    for key in keys:
        editor.send(key)


def edit_save_and_quit():
    with th.sample_files() as folder:
        path = os.path.join(folder, "kvdata.q8")
        with open(path, "rb") as original_file:
            original = original_file.read()
        war_at = (ENTRY - 1) * SECTION_A_PART + WAR_OFFSET
        formations_at = SECTION_B + (ENTRY - 1) * SECTION_B_PART + FORMATIONS_OFFSET
        new_war = (original[war_at] + 100) % 256
        old_formations = original[formations_at] | original[formations_at + 1] << 8
        keys, new_formations = next((k, v) for k, v in FORMATION_CHOICES if v != old_formations)

        with th.start([], cwd=folder) as editor:
            editor.wait_for(lambda rows: len(rows) >= 24 and "[ESC]" in rows[23])
            editor.send("Down")
            editor.wait_for(lambda rows: editor.cursor() == (1, 5))

            editor.send("E")
            editor.wait_for(lambda rows: message(rows).startswith("項目？[1]性別"))
            editor.send("5")
            editor.wait_for(lambda rows: message(rows).startswith("武力："))
            send_keys(editor, str(new_war))
            editor.send("Enter")
            editor.wait_for(lambda rows: message(rows).startswith("武力%dに設定しました。" % new_war))
            # After the second the E key's repaint shows the number in the entry.
            rows = editor.wait_for(lambda rows: "に設定" not in message(rows))
            shown = th.text_at(rows[4], 48, 3)
            assert shown == "%3d" % new_war, "war column shows %r: %r" % (shown, rows[4])

            editor.send("E")
            editor.wait_for(lambda rows: message(rows).startswith("項目？[1]性別"))
            editor.send("0")
            editor.wait_for(lambda rows: message(rows).startswith("項目？[1] 親"))
            editor.send("6")
            editor.wait_for(lambda rows: message(rows).startswith("陣形：[1]錐行"))
            for key in keys:
                editor.send(key)
                editor.wait_for(lambda rows: message(rows).startswith("陣形を"))
                editor.wait_for(lambda rows: message(rows).startswith("陣形：[1]錐行"))
            editor.send("Escape")
            editor.wait_for(lambda rows: not message(rows).startswith("陣形："))

            editor.send("S")
            editor.wait_for(lambda rows: "セーブしますか？[y/n]" in message(rows))
            editor.send("y")
            editor.wait_for(lambda rows: "セーブしました" in message(rows))
            editor.send("Escape")
            code = editor.exit_code()
            assert code == 0, "exit code %d" % code

        with open(path, "rb") as saved_file:
            saved = saved_file.read()
        expected = bytearray(original)
        expected[war_at] = new_war
        expected[formations_at] = new_formations & 0xFF
        expected[formations_at + 1] = new_formations >> 8
        differing = [i for i in range(max(len(saved), len(expected)))
                     if i >= len(saved) or i >= len(expected) or saved[i] != expected[i]]
        assert len(saved) == len(original), "file is %d bytes, was %d" % (len(saved), len(original))
        assert not differing, "unexpected bytes at offsets %r" % differing[:10]
        with open(os.path.join(folder, "kvdata.bak"), "rb") as backup_file:
            assert backup_file.read() == original, "backup differs from the old file"
        assert not os.path.exists(os.path.join(folder, "tmp.$$$")), "temporary file left behind"


if __name__ == "__main__":
    th.require_tmux()
    th.run_checks([edit_save_and_quit])
