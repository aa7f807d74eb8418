"""Pages through the sample base file in a real terminal and checks that
every column lines up: each "+" of the rule line stands over a blank column
of the entries (or the age's sign column), the header and help texts stand
at their byte columns, and the page indicator at column 70 of row 23."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

HEADER = "No. 名前(漢) 名前(仮)   性  相  歳   兵   勇名  武  知  政  魅  親   顔  順"
HELP = "[↑↓]移動 [UP/DW]ページ [SPC]マーク [C]コピー [D]削除 [RET]切替 [ESC]終了"
SIGN_COLUMN = 31
RULE_ROW, FIRST_ENTRY_ROW, MESSAGE_ROW, HELP_ROW = 2, 3, 23, 24
INDICATOR_COLUMN = 70


def indicator(rows):
    """The page indicator as (page, count), or None while it is not drawn."""
    text = th.text_at(rows[MESSAGE_ROW - 1], INDICATOR_COLUMN, 7).strip()
    page, _, count = text.partition("/")
    if not (page.isdigit() and count.isdigit()):
        return None
    return int(page), int(count)


def wait_for_page(editor, page):
    return editor.wait_for(lambda rows: (indicator(rows) or (0, 0))[0] == page)


def check_texts_at_byte_columns(rows):
    for row, text in ((1, HEADER), (HELP_ROW, HELP)):
        line = rows[row - 1]
        # A narrow terminal shows each arrow as its glyph and a blank, so the
        # first group is found by the text after the arrows.
        for word in (w.split("]", 1)[1] if "↑" in w else w for w in text.split()):
            assert th.column_of(line, word) == th.shift_jis_column(text, word), (
                "%r on row %d at column %d, not %d"
                % (word, row, th.column_of(line, word), th.shift_jis_column(text, word)))
    # The arrows are two bytes each: the up arrow in columns 2-3, the down arrow in 4-5.
    help_line = rows[HELP_ROW - 1]
    assert th.text_at(help_line, 2, 2).strip() == "↑", help_line
    assert th.text_at(help_line, 4, 2).strip() == "↓", help_line
    assert th.text_at(help_line, 6, 1) == "]", help_line


def check_page(rows, page, count):
    rule = th.cells(rows[RULE_ROW - 1])
    pluses = [column for column, cell in enumerate(rule, 1) if cell == "+"]
    assert pluses[-1] == 76 and len(pluses) == 15, "rule line: %r" % rows[RULE_ROW - 1]
    entries = 0
    for entry in range(1, 11):
        line = rows[FIRST_ENTRY_ROW - 1 + 2 * (entry - 1)]
        number = th.text_at(line, 1, 3)
        if not number.strip():
            break
        entries += 1
        assert number == "%3d" % ((page - 1) * 10 + entry), "entry %d: %r" % (entry, line)
        for column in pluses[:-1]:
            allowed = (" ", "-") if column == SIGN_COLUMN else (" ",)
            assert th.text_at(line, column, 1) in allowed, (
                "page %d entry %d: column %d under a '+' holds %r in %r"
                % (page, entry, column, th.text_at(line, column, 1), line))
        assert th.text_at(line, 76, 5).strip() == "", "entry %d runs past column 75: %r" % (entry, line)
        second = rows[FIRST_ENTRY_ROW + 2 * (entry - 1)]
        assert th.text_at(second, 1, 23).strip() == "" and th.text_at(second, 24, 2).strip(), (
            "entry %d's skills do not start at column 24: %r" % (entry, second))
    if page < count:
        assert entries == 10, "page %d of %d shows %d entries" % (page, count, entries)
    assert entries >= 1


def main():
    th.require_tmux()
    with th.sample_files() as folder, th.start([], cwd=folder) as editor:
        rows = wait_for_page(editor, 1)
        _, count = indicator(rows)
        assert count >= 2, "the sample file should fill more than one page"
        check_texts_at_byte_columns(rows)
        check_page(rows, 1, count)
        for page in range(2, count + 1):
            editor.send("NPage")
            check_page(wait_for_page(editor, page), page, count)
        # ROLL DOWN on the last page and ROLL UP back: the indicator follows.
        editor.send("NPage")
        editor.send("PPage")
        rows = wait_for_page(editor, count - 1)
        check_page(rows, count - 1, count)
        check_texts_at_byte_columns(rows)
        editor.send("Escape")
        assert editor.exit_code() == 0
        assert editor.tty_restored()
    print("ok   paged through %d pages, every column in place" % count)


if __name__ == "__main__":
    main()
