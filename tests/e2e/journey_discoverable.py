"""The help screen, go to, find, the name editor and English in the real
terminal: ? shows the help and any key gives the roster back as it was; g
refuses 217 in a save slot of fewer entries and goes to the last one; /
finds a name typed in hiragana; an entry renamed and saved reaches the
file padded with 0 bytes; the title names the file and the unsaved
change and is given back on leaving; a character with no Shift-JIS form
is refused by its code at the find and name prompts and goes unnoticed
by the roster; --lang=en shows the English texts."""

import os
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

SECTION_B = 3100
SECTION_B_PART = 38
SAVE_SLOT_SECTION_B = 17944  # in slot 0
MESSAGE_ROW = 23
HELP_FIRST_ROW = "rosteredit の使い方"


def message(rows):
    return rows[MESSAGE_ROW - 1]


def roster_shown(rows):
    return len(rows) >= 24 and "[ESC]" in rows[23]


def type_text(editor, text):
    for character in text:
        editor.send(character)


def open_name_editor(editor):
    """E, the menu's second page, item 7: the kanji name's prompt."""
    editor.send("E")
    editor.wait_for(lambda rows: message(rows).startswith("項目？[1]性別"))
    editor.send("0")
    editor.wait_for(lambda rows: "[7]名前" in message(rows))
    editor.send("7")
    editor.wait_for(lambda rows: message(rows).startswith("名前(漢)："))


def entries_in_use(data, section_b, count):
    for n in range(count):
        if data[section_b + n * SECTION_B_PART] == 0:
            return n
    return count


def kana_name(data, section_b, n):
    """Record n's kana name as text (half-width katakana)."""
    start = section_b + (n - 1) * SECTION_B_PART + 9
    return data[start:start + 10].rstrip(b"\0").decode("cp932")


def as_hiragana(half_width):
    full = unicodedata.normalize("NFKC", half_width)
    return "".join(chr(ord(c) - 0x60) if "ァ" <= c <= "ヶ" else c for c in full)


def help_and_back():
    with th.sample_files() as folder:
        with th.start([], cwd=folder) as editor:
            editor.wait_for(roster_shown)
            editor.send("Down")
            editor.send("Down")
            before = editor.wait_for(lambda rows: editor.cursor() == (1, 7))
            styled_before = editor.screen(escapes=True)
            assert th.reverse_columns(styled_before[6]), "entry 3 not highlighted"
            for opening, leaving in (("?", "Escape"), ("End", "Down")):
                editor.send(opening)
                rows = editor.wait_for(lambda rows: rows[0].startswith(HELP_FIRST_ROW))
                assert any("[g]" in row for row in rows), rows
                editor.send(leaving)
                after = editor.wait_for(lambda rows: not rows[0].startswith(HELP_FIRST_ROW))
                assert after == before, "\n".join(after)
                assert editor.cursor() == (1, 7), editor.cursor()
                assert editor.screen(escapes=True) == styled_before
            editor.send("Escape")
            assert editor.exit_code() == 0


def go_to_in_a_save_slot():
    with th.sample_files() as folder:
        with open(os.path.join(folder, "savedata.q8"), "rb") as save:
            data = save.read()
        last = entries_in_use(data, SAVE_SLOT_SECTION_B, 380)
        assert last < 217, "the sample slot holds %d entries" % last
        with th.start(["-s0"], cwd=folder) as editor:
            editor.wait_for(roster_shown)
            editor.send("g")
            editor.wait_for(lambda rows: message(rows).startswith("番号："))
            type_text(editor, "217")
            editor.send("Enter")
            editor.wait_for(lambda rows: message(rows).startswith("番号は1から%dまでです。" % last))
            editor.send("g")
            type_text(editor, str(last))
            editor.send("Enter")
            entry = (last - 1) % 10 + 1
            rows = editor.wait_for(
                lambda rows: th.text_at(rows[2 * entry], 1, 3) == "%3d" % last and
                editor.cursor() == (1, 2 * entry + 1))
            pages = (last - 1) // 10 + 1
            assert th.text_at(message(rows), 70, 7).strip() == "%d/%d" % (pages, last // 10 + 1)
            assert editor.title() == "rosteredit - savedata.q8 スロット0 側1", editor.title()
            editor.send("Escape")
            assert editor.exit_code() == 0


def find_a_name_rename_and_save():
    with th.sample_files() as folder:
        path = os.path.join(folder, "kvdata.q8")
        with open(path, "rb") as base:
            original = base.read()
        in_use = entries_in_use(original, SECTION_B, 100)
        target = in_use - 2
        wanted = kana_name(original, SECTION_B, target)
        # The first entry after entry 1 whose kana name holds it, as find goes.
        found = next(n for n in list(range(2, in_use + 1)) + [1]
                     if wanted in kana_name(original, SECTION_B, n))
        with th.start([], cwd=folder) as editor:
            editor.wait_for(roster_shown)
            assert editor.title() == "rosteredit - kvdata.q8 側1", editor.title()
            editor.send("/")
            editor.wait_for(lambda rows: message(rows).startswith("名前で検索："))
            type_text(editor, as_hiragana(wanted))
            editor.send("Enter")
            entry = (found - 1) % 10 + 1
            editor.wait_for(lambda rows: editor.cursor() == (1, 2 * entry + 1) and
                            th.text_at(rows[2 * entry], 1, 3) == "%3d" % found)

            open_name_editor(editor)
            for _ in range(4):
                editor.send("BSpace")
            editor.wait_for(lambda rows: message(rows).rstrip() == "名前(漢)：")
            type_text(editor, "青龍")
            editor.send("Enter")
            editor.wait_for(lambda rows: message(rows).startswith("名前(仮)："))
            for _ in range(10):
                editor.send("BSpace")
            type_text(editor, "せいりゅう")
            editor.send("Enter")
            editor.wait_for(lambda rows: message(rows).startswith("名前を青龍 ｾｲﾘｭｳに設定しました。"))
            editor.wait_for(lambda rows: editor.title() == "rosteredit - kvdata.q8 側1 *")
            editor.send("S")
            editor.wait_for(lambda rows: "[y/n]" in message(rows))
            editor.send("y")
            editor.wait_for(lambda rows: "セーブしました" in message(rows))
            editor.wait_for(lambda rows: editor.title() == "rosteredit - kvdata.q8 側1")
            editor.send("Escape")
            assert editor.exit_code() == 0
            editor.wait_for(th.AFTER_MARKER)
            assert editor.title() == editor.host(), "title left: %r" % editor.title()
        with open(path, "rb") as saved_file:
            saved = saved_file.read()
        at = SECTION_B + (found - 1) * SECTION_B_PART
        assert saved[at:at + 8] == "青龍".encode("cp932") + b"\0" * 4, saved[at:at + 8]
        assert saved[at + 9:at + 19] == "ｾｲﾘｭｳ".encode("cp932") + b"\0" * 5, saved[at + 9:at + 19]
        changed = [k for k in range(len(saved)) if saved[k] != original[k]]
        assert all(at <= k < at + 19 for k in changed), changed


def characters_without_a_shift_jis_form():
    """Typed in the UTF-8 terminal: the roster takes no notice; the find
    and the name prompts show each as ? and refuse it by its code."""
    with th.sample_files() as folder:
        path = os.path.join(folder, "kvdata.q8")
        with open(path, "rb") as base:
            original = base.read()
        with th.start([], cwd=folder) as editor:
            before = editor.wait_for(roster_shown)
            editor.send("😀")
            editor.send("Down")
            after = editor.wait_for(lambda rows: editor.cursor() == (1, 5))
            assert after == before, "the roster changed on a character it cannot take"
            editor.send("/")
            editor.wait_for(lambda rows: message(rows).startswith("名前で検索："))
            editor.send("𠮷")
            editor.wait_for(lambda rows: message(rows).startswith("名前で検索：?"))
            editor.send("Enter")
            editor.wait_for(lambda rows: message(rows).startswith(
                "「U+20BB7」はシフトJISにない文字です。"))
            assert editor.cursor() == (1, 5), editor.cursor()
            open_name_editor(editor)
            editor.send("😀")
            editor.wait_for(lambda rows: message(rows).rstrip().endswith("?"))
            editor.send("Enter")
            editor.wait_for(lambda rows: message(rows).startswith(
                "「U+1F600」はシフトJISにない文字です。"))
            editor.wait_for(lambda rows: "シフトJIS" not in message(rows))
            assert editor.title() == "rosteredit - kvdata.q8 側1", editor.title()
            editor.send("Escape")
            assert editor.exit_code() == 0
        with open(path, "rb") as left:
            assert left.read() == original, "kvdata.q8 changed"


def english():
    with th.sample_files() as folder:
        with th.start(["--lang=en"], cwd=folder) as editor:
            rows = editor.wait_for(roster_shown)
            assert rows[0].startswith("No. Name     Reading   Sex Cmp Age Troop  Fame War"), rows[0]
            assert "Move [UP/DW]Page [SPC]Mark" in rows[23], rows[23]
            assert editor.title() == "rosteredit - kvdata.q8 side 1", editor.title()
            editor.send("E")
            editor.wait_for(lambda rows: message(rows).startswith("Item? [1]Sex [2]Cmp"))
            editor.send("0")
            editor.wait_for(lambda rows: "[7]Name" in message(rows))
            editor.send("Escape")
            editor.wait_for(lambda rows: "Item?" not in message(rows))
            editor.send("?")
            editor.wait_for(lambda rows: rows[0].startswith("rosteredit help"))
            editor.send("x")
            editor.wait_for(roster_shown)
            editor.send("Escape")
            assert editor.exit_code() == 0
        with th.start([], cwd=folder, environment={"ROSTEREDIT_LANG": "en"}) as editor:
            rows = editor.wait_for(roster_shown)
            assert rows[0].startswith("No. Name"), rows[0]
            editor.send("Escape")
            assert editor.exit_code() == 0


if __name__ == "__main__":
    th.require_tmux()
    th.run_checks([
        help_and_back,
        go_to_in_a_save_slot,
        find_a_name_rename_and_save,
        characters_without_a_shift_jis_form,
        english,
    ])
