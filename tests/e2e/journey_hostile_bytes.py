"""Names in a data file hold control bytes, a lead byte before a non-trail
byte, undefined single bytes and undecodable pairs: none of them reaches the
terminal as a control sequence, each shows as its placeholder, and the
columns after them stay where they belong. CR, LF, BS and BEL in names move
no row of the roster and hide no message, and the dumps of such names hold
no control byte."""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

SECTION_B = 3100  # record 1's section-B part in the base file: its names
SECTION_B_PART = 38  # bytes of one record's section-B part
KANA_OFFSET = 9
# ESC [ 2 J would clear the screen, 9B is CSI on 8-bit terminals (here a
# lead byte, which takes the "1" after it as its second half: an undecodable
# pair), 0E and 0F switch character sets.
KANJI_NAME = b"\x1b[2J\x9b1m\x0e"
# F040 is user-defined and 8540 unassigned: each shows 〓 over two cells.
KANA_NAME = b"\x0f\xf0\x40\x80\xa0\xfd\xff\x85\x40A"


# The bytes that would move the cursor or ring if written as text, in the
# names of records 1 to 3; a lead byte last in a name takes the blank after it.
CURSOR_NAMES = [
    (b"\r\r\n\n\x08\x08\x07\t", b"\n\n\n\r\r\x08\x07\x0b\x0c\x88"),
    (b"\n\n\n\n\n\n\n\n", b"\x88\r\x88\n\x88\x08\x88\x07\x00\x85"),
    (b"\x08" * 8, b"\r" * 10),
]


def plant_names(folder, names=((KANJI_NAME, KANA_NAME),)):
    with open(os.path.join(folder, "kvdata.q8"), "r+b") as data:
        for record, (kanji, kana) in enumerate(names):
            data.seek(SECTION_B + record * SECTION_B_PART)
            data.write(kanji)
            data.seek(SECTION_B + record * SECTION_B_PART + KANA_OFFSET)
            data.write(kana)


def placeholders_in_place_and_nothing_raw():
    with th.sample_files() as folder:
        plant_names(folder)
        with th.start([], cwd=folder) as editor:
            editor.wait_for(lambda rows: "[ESC]" in rows[23])
            # The cursor's entry is shown in reverse video; the placeholders
            # are looked at on an entry without it.
            editor.send("Down")
            rows = editor.wait_for(lambda rows: editor.cursor() == (1, 5))
            header, entry, next_entry = rows[0], rows[2], rows[4]
            assert header.startswith("No."), "header cleared or moved: %r" % header
            kanji = th.column_of(header, "名前(漢)")
            kana = th.column_of(header, "名前(仮)")
            assert th.text_at(entry, kanji, 8) == "?[2J〓m?", entry
            assert th.text_at(entry, kana, 10) == "?〓????〓A", entry
            styled = editor.screen(escapes=True)[2]
            placeholders = {kanji, kanji + 7, kana, kana + 3, kana + 4, kana + 5, kana + 6}
            shown_reverse = th.reverse_columns(styled) & set(range(kanji, kana + 10))
            assert shown_reverse == placeholders, "reverse columns %r, wanted %r" % (
                sorted(shown_reverse), sorted(placeholders))
            # Everything after the names keeps the header's columns.
            sex = th.column_of(header, "性")
            for row in (entry, next_entry):
                assert th.text_at(row, sex, 2) in ("男", "女"), "sex column: %r" % row
            editor.send("Escape")
            assert editor.exit_code() == 0


def roster_after_one_down(editor):
    """The roster with the cursor moved to entry 2: the cursor's entry is
    shown in reverse video, and entry 1 is looked at without it."""
    editor.wait_for(lambda rows: "[ESC]" in rows[23])
    editor.send("Down")
    return editor.wait_for(lambda rows: editor.cursor() == (1, 5))


def cursor_controls_in_names_move_nothing():
    with th.sample_files() as clean_folder, th.sample_files() as folder:
        plant_names(folder, CURSOR_NAMES)
        with th.start([], cwd=clean_folder) as editor:
            clean = roster_after_one_down(editor)
            editor.send("Escape")
        with th.start([], cwd=folder) as editor:
            rows = roster_after_one_down(editor)
            header = rows[0]
            kanji = th.column_of(header, "名前(漢)")
            kana = th.column_of(header, "名前(仮)")
            sex = th.column_of(header, "性")
            # Every control byte is a reverse "?" in its own cell, a lead
            # byte and the byte after it a 〓 over two; the rest of each row
            # is as with the clean file.
            expected = [("????????", "?????????〓"), ("????????", "〓〓〓〓 〓"),
                        ("????????", "?????????? ")]
            for entry, (kanji_text, kana_text) in enumerate(expected):
                row, clean_row = rows[2 + 2 * entry], clean[2 + 2 * entry]
                assert th.text_at(row, kanji, 8) == kanji_text, row
                assert th.text_at(row, kana, 11) == kana_text, row
                assert th.text_at(row, 1, 4) == th.text_at(clean_row, 1, 4), row
                assert th.text_at(row, sex, 81 - sex) == th.text_at(clean_row, sex, 81 - sex), row
            styled = editor.screen(escapes=True)[2]
            placeholders = set(range(kanji, kanji + 8)) | set(range(kana, kana + 9))
            assert th.reverse_columns(styled) == placeholders, sorted(th.reverse_columns(styled))
            for number in set(range(24)) - {2, 4, 6}:
                assert rows[number] == clean[number], "row %d: %r" % (number + 1, rows[number])
            # The copy question comes on the message line, in full.
            editor.send("c")
            asked = editor.wait_for(lambda rows: "[y/n]" in rows[22])
            assert asked[22].startswith("データをコピーします。"), asked[22]
            editor.send("n")
            editor.wait_for(lambda rows: rows[22].startswith("コピーしませんでした"))
            editor.send("Escape")
            assert editor.exit_code() == 0


def dumps_of_such_names_hold_no_control_byte():
    with th.sample_files() as clean_folder, th.sample_files() as folder:
        plant_names(folder, CURSOR_NAMES)
        for form in ("text", "csv", "json"):
            def dump(cwd):
                return subprocess.run([th.editor_binary(), "--dump=" + form], cwd=cwd,
                                      check=True, stdout=subprocess.PIPE).stdout
            clean, hostile = dump(clean_folder), dump(folder)
            line_end = b"\r\n" if form == "csv" else b"\n"
            lines = hostile.split(line_end)
            bad = [line for line in lines if any(b < 0x20 or b == 0x7F for b in line)]
            assert not bad, "%s: control bytes in %r" % (form, bad[:2])
            assert "\ufffd" * 8 in hostile.decode("utf-8"), "%s: no placeholders" % form
            if form == "json":
                # Names the text loses carry their bytes beside it, in hex.
                assert len(json.loads(hostile)) == len(json.loads(clean)), "json: records"
            else:
                assert hostile.count(b"\n") == clean.count(b"\n"), "%s: lines added" % form


if __name__ == "__main__":
    th.require_tmux()
    th.run_checks([placeholders_in_place_and_nothing_raw, cursor_controls_in_names_move_nothing,
                   dumps_of_such_names_hold_no_control_byte])
