"""Names in a data file hold control bytes, a lead byte before a non-trail
byte, undefined single bytes and undecodable pairs: none of them reaches the
terminal as a control sequence, each shows as its placeholder, and the
columns after them stay where they belong."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

SECTION_B = 3100  # record 1's section-B part in the base file: its names
KANA_OFFSET = 9
# ESC [ 2 J would clear the screen, 9B is CSI on 8-bit terminals (here a
# lead byte, which takes the "1" after it as its second half: an undecodable
# pair), 0E and 0F switch character sets.
KANJI_NAME = b"\x1b[2J\x9b1m\x0e"
# F040 is user-defined and 8540 unassigned: each shows 〓 over two cells.
KANA_NAME = b"\x0f\xf0\x40\x80\xa0\xfd\xff\x85\x40A"


def plant_names(folder):
    with open(os.path.join(folder, "kvdata.q8"), "r+b") as data:
        data.seek(SECTION_B)
        data.write(KANJI_NAME)
        data.seek(SECTION_B + KANA_OFFSET)
        data.write(KANA_NAME)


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


if __name__ == "__main__":
    th.require_tmux()
    th.run_checks([placeholders_in_place_and_nothing_raw])
