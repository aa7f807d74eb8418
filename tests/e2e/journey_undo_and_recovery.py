"""Never losing an edit, in a real terminal: an edit undone and redone, the
leave question backed out with ESC (the editor goes on) and then answered
n; ESC on an empty number line; a session ended by Ctrl-C, and one by
SIGHUP, with an unsaved edit and started again, the edit restored and saved;
two sessions on two slots of the save file, each ended by Ctrl-C, both edits
restored and saved; two saves, after which the backup still holds the file
as it was before the session."""

import os
import re
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

WAR_OFFSET = 12            # in the record's section-A part
SAVE_SLOT_SIZE, SAVE_SECTION_A = 35996, 5544
FIRST_ENTRY_ROW = 3        # 1-based screen rows
MESSAGE_ROW = 23
WAR_COLUMN = 48
LEAVE_QUESTION = "データが変更されています。セーブしますか？[y/n]"
RECOVERY_QUESTION = "前回セーブされなかった変更があります。復元しますか？[y/n]"


def message(rows):
    return rows[MESSAGE_ROW - 1]


def war_shown(rows):
    """The war column of entry 1, as the roster shows it."""
    return th.text_at(rows[FIRST_ENTRY_ROW - 1], WAR_COLUMN, 3).strip()


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as data:
        return data.read()


def press(editor, key, until):
    editor.send(key)
    return editor.wait_for(until)


def roster_shown(rows):
    return len(rows) >= 24 and "[ESC]" in rows[23] and "/" in message(rows)[60:]


def edit_war_of_entry_one(editor, value):
    """E, 5 and the value; back at the roster once the confirmation is gone,
    when the edit is in the table."""
    press(editor, "E", lambda rows: message(rows).startswith("項目？[1]性別"))
    press(editor, "5", lambda rows: message(rows).startswith("武力："))
    for typed in range(1, len(str(value)) + 1):
        press(editor, str(value)[typed - 1],
              lambda rows: message(rows).startswith("武力：" + str(value)[:typed]))
    press(editor, "Enter", lambda rows: "に設定しました" in message(rows))
    return editor.wait_for(lambda rows: "に設定しました" not in message(rows) and roster_shown(rows))


def new_war(folder):
    return (read(folder, "kvdata.q8")[WAR_OFFSET] + 100) % 256


def edit_undo_redo_and_leave():
    with th.sample_files() as folder:
        original = read(folder, "kvdata.q8")
        old, war = original[WAR_OFFSET], new_war(folder)
        with th.start([], cwd=folder) as editor:
            editor.wait_for(roster_shown)
            rows = edit_war_of_entry_one(editor, war)
            assert war_shown(rows) == str(war), "war shows %r" % war_shown(rows)
            rows = press(editor, "u", lambda rows: message(rows).startswith("元に戻しました（武力 #1）"))
            assert war_shown(rows) == str(old), "undone, war shows %r" % war_shown(rows)
            rows = press(editor, "r", lambda rows: message(rows).startswith("やり直しました（武力 #1）"))
            assert war_shown(rows) == str(war), "redone, war shows %r" % war_shown(rows)

            press(editor, "Escape", lambda rows: message(rows).startswith(LEAVE_QUESTION))
            press(editor, "Escape", lambda rows: message(rows).startswith("終了を取り消しました"))
            editor.wait_for(lambda rows: "終了を取り消しました" not in message(rows))
            # Still running: the cursor key moves the cursor.
            press(editor, "Down", lambda rows: editor.cursor() == (1, FIRST_ENTRY_ROW + 2))
            press(editor, "Escape", lambda rows: message(rows).startswith(LEAVE_QUESTION))
            press(editor, "n", lambda rows: message(rows).startswith("セーブしませんでした"))
            code = editor.exit_code()
            assert code == 0, "exit code %d" % code
            assert editor.tty_restored(), "tty settings differ after the editor"
        assert read(folder, "kvdata.q8") == original, "kvdata.q8 changed"
        assert not os.path.exists(os.path.join(folder, "kvdata.q8.recover")), "recovery file left"


def escape_leaves_a_number_prompt():
    with th.sample_files() as folder:
        with th.start([], cwd=folder) as editor:
            editor.wait_for(roster_shown)
            press(editor, "E", lambda rows: message(rows).startswith("項目？[1]性別"))
            press(editor, "5", lambda rows: message(rows).startswith("武力："))
            press(editor, "1", lambda rows: message(rows).startswith("武力：1"))
            # The first ESC erases the 1, the second leaves the prompt.
            press(editor, "Escape", lambda rows: message(rows).rstrip() == "武力：")
            press(editor, "Escape", lambda rows: "武力" not in message(rows) and roster_shown(rows))
            press(editor, "Down", lambda rows: editor.cursor() == (1, FIRST_ENTRY_ROW + 2))
            editor.send("Escape")
            code = editor.exit_code()
            assert code == 0, "exit code %d" % code


def save(editor):
    """S and y; back at the roster once the confirmation is gone."""
    press(editor, "S", lambda rows: message(rows).startswith("セーブしますか？[y/n]"))
    press(editor, "y", lambda rows: message(rows).startswith("セーブしました"))
    editor.wait_for(lambda rows: "セーブしました" not in message(rows))


def leave(editor):
    """ESC with nothing unsaved: the editor ends at once, with exit code 0."""
    editor.send("Escape")
    code = editor.exit_code()
    assert code == 0, "exit code %d" % code


def restored_and_saved(folder, args, war, restored="前回の変更を復元しました"):
    """A session that is offered the recovery file, answers y (the message
    line says restored), finds war back in entry 1, saves and leaves."""
    with th.start(args, cwd=folder) as editor:
        editor.wait_for(lambda rows: message(rows).startswith(RECOVERY_QUESTION))
        rows = press(editor, "y", lambda rows: message(rows).startswith(restored))
        assert war_shown(rows) == str(war), "%r restored, war shows %r" % (args, war_shown(rows))
        save(editor)
        leave(editor)


def ended_and_restarted(end, exit_code):
    """An edit, the session ended by end(editor), and the next session on
    the same files: the edit offered, restored, saved."""
    with th.sample_files() as folder:
        original = read(folder, "kvdata.q8")
        war = new_war(folder)
        with th.start([], cwd=folder) as editor:
            editor.wait_for(roster_shown)
            edit_war_of_entry_one(editor, war)
            end(editor)
            code = editor.exit_code()
            rows = editor.wait_for(th.AFTER_MARKER)
            assert code == exit_code, "exit code %d" % code
            assert "kept in kvdata.q8.recover" in "".join(rows), \
                "no word of the recovery file: %r" % rows[:8]
            assert editor.tty_restored(), "tty settings differ after the editor"
        assert read(folder, "kvdata.q8") == original, "kvdata.q8 changed when the session ended"
        assert os.path.exists(os.path.join(folder, "kvdata.q8.recover")), "no recovery file"

        restored_and_saved(folder, [], war)
        saved = read(folder, "kvdata.q8")
        assert saved[WAR_OFFSET] == war and saved[WAR_OFFSET + 1:] == original[WAR_OFFSET + 1:] \
            and saved[:WAR_OFFSET] == original[:WAR_OFFSET], "the restored edit was not saved alone"
        assert read(folder, "kvdata.bak") == original, "backup differs from the old file"
        assert not os.path.exists(os.path.join(folder, "kvdata.q8.recover")), "recovery file left"


def stopped_with_ctrl_c_and_restarted():
    ended_and_restarted(lambda editor: editor.send("C-c"), 255)


def hung_up_and_restarted():
    ended_and_restarted(lambda editor: os.kill(editor.editor_pid(), signal.SIGHUP),
                        128 + signal.SIGHUP)


def slot_war(folder, slot):
    """War of record 1 of a save slot, as savedata.q8 holds it."""
    return read(folder, "savedata.q8")[slot * SAVE_SLOT_SIZE + SAVE_SECTION_A + WAR_OFFSET]


def stopped_on_slot(folder, slot, war, said_first, kept_in):
    """A session on the slot: said_first on the message line (if any), an
    edit of war, Ctrl-C; the changes kept in kept_in."""
    with th.start(["-s%d" % slot], cwd=folder) as editor:
        if said_first:
            # On the roster's message line, the page indicator at its end.
            editor.wait_for(lambda rows: message(rows).startswith(said_first)
                            and re.search(r"\d+/\d+$", message(rows).rstrip()))
        else:
            editor.wait_for(roster_shown)
        edit_war_of_entry_one(editor, war)
        editor.send("C-c")
        code = editor.exit_code()
        rows = editor.wait_for(th.AFTER_MARKER)
        assert code == 255, "exit code %d" % code
        assert "kept in %s;" % kept_in in "".join(rows), "not kept in %s: %r" % (kept_in, rows[:8])


def two_slots_stopped_and_both_restored():
    """Slot 3 stopped with an edit leaves savedata.q8.recover; slot 4, told
    that it is another slot's, is stopped with its own edit, which goes to
    savedata.q8.2.recover. Neither is lost: slot 3 gets its edit back (and
    hears of the other file left), then slot 4 gets its own."""
    with th.sample_files() as folder:
        wars = {slot: (slot_war(folder, slot) + 100 + slot) % 256 for slot in (3, 4)}
        stopped_on_slot(folder, 3, wars[3], None, "savedata.q8.recover")
        first = read(folder, "savedata.q8.recover")
        stopped_on_slot(folder, 4, wars[4],
                        "savedata.q8.recoverは別ファイルかスロット用です。使わずに残します",
                        "savedata.q8.2.recover")
        assert read(folder, "savedata.q8.recover") == first, "slot 3's recovery file was changed"
        restored_and_saved(folder, ["-s3"], wars[3],
                           "前回の変更を復元しました（ほかの復元ファイル1個は残します）")
        assert slot_war(folder, 3) == wars[3], "slot 3's edit was not saved"
        assert not os.path.exists(os.path.join(folder, "savedata.q8.recover")), "slot 3's file left"
        restored_and_saved(folder, ["-s4"], wars[4])
        assert (slot_war(folder, 3), slot_war(folder, 4)) == (wars[3], wars[4]), \
            "the slots hold %r" % ((slot_war(folder, 3), slot_war(folder, 4)),)
        assert not os.path.exists(os.path.join(folder, "savedata.q8.2.recover")), "slot 4's file left"


def two_saves_keep_the_original_as_backup():
    with th.sample_files() as folder:
        original = read(folder, "kvdata.q8")
        first = new_war(folder)
        second = (first + 1) % 256
        with th.start([], cwd=folder) as editor:
            editor.wait_for(roster_shown)
            for war in (first, second):
                edit_war_of_entry_one(editor, war)
                save(editor)
            leave(editor)
        assert read(folder, "kvdata.q8")[WAR_OFFSET] == second, "the second save is not in the file"
        assert read(folder, "kvdata.bak") == original, "backup is not the file as it was loaded"


if __name__ == "__main__":
    th.require_tmux()
    th.run_checks([edit_undo_redo_and_leave, escape_leaves_a_number_prompt,
                   stopped_with_ctrl_c_and_restarted, hung_up_and_restarted,
                   two_slots_stopped_and_both_restored, two_saves_keep_the_original_as_backup])
