"""What the terminal backend shows beside the 80 x 24 grid, and how it reads
an ESC, on the backend alone (tests/e2e/terminal_probe.cpp): the highlight
is reverse video only, the title is set by OSC 2 and given back on leaving,
the status row shows on row 25 of a taller terminal only, and an ESC with a
key right behind it is dropped while known sequences stay keys."""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

TITLE = "kvdata.q8 side 1 *"
STATUS = "entry 3 of 120"
KEY_ROW = 5


def probe(width=80, height=24, title=TITLE, status=STATUS):
    return th.start([title, status], cwd="/", width=width, height=height,
                    binary=th.terminal_probe_binary())


def shown(rows):
    return len(rows) >= 1 and rows[0].startswith("terminal probe")


def keys_read(editor, wanted):
    """Waits until row 5 lists the key bytes wanted (hexadecimal, spaced)."""
    editor.wait_for(lambda rows: rows[KEY_ROW - 1].strip() == wanted)


def highlight_is_an_attribute_and_a_placeholder_stays_apart():
    with probe() as editor:
        rows = editor.wait_for(shown)
        assert rows[2].startswith("A??BCDEFGHIJKL"), "row 3 text: %r" % rows[2]
        styled = editor.screen(escapes=True)
        # Columns 1-10 highlighted; the placeholder in column 3 flips back.
        assert th.reverse_columns(styled[2]) == set(range(1, 11)) - {3}, styled[2]
        assert th.reverse_columns(styled[3]) == {2}, "placeholder outside: %r" % styled[3]
        editor.send("h")
        keys_read(editor, "68")
        styled = editor.screen(escapes=True)
        assert th.reverse_columns(styled[2]) == {3}, "after clearing: %r" % styled[2]
        assert editor.screen()[2].startswith("A??BCDEFGHIJKL"), "text changed"
        editor.send("q")
        assert editor.exit_code() == 0


def title_is_set_changed_and_given_back():
    for leave in ("q", "SIGTERM"):
        with probe() as editor:
            editor.wait_for(shown)
            editor.wait_for(lambda rows: editor.title() == TITLE)
            editor.send("t")
            editor.wait_for(lambda rows: editor.title() == "second title")
            if leave == "q":
                editor.send("q")
                expected = 0
            else:
                os.kill(editor.editor_pid(), signal.SIGTERM)
                expected = 128 + signal.SIGTERM
            assert editor.exit_code() == expected, leave
            editor.wait_for(th.AFTER_MARKER)
            assert editor.title() == editor.host(), "%s: title %r" % (leave, editor.title())


def control_bytes_never_reach_the_title():
    with probe(title="a\x1b]2;evil\x07b") as editor:
        editor.wait_for(shown)
        editor.wait_for(lambda rows: editor.title() == "a?]2;evil?b")
        editor.send("q")
        assert editor.exit_code() == 0


def status_row_only_on_a_taller_terminal():
    with probe(height=26) as editor:
        rows = editor.wait_for(shown)
        rows = editor.wait_for(lambda rows: rows[24].startswith(STATUS))
        assert rows[25].strip() == "", "row 26: %r" % rows[25]
        editor.resize(80, 24)
        rows = editor.wait_for(lambda rows: len(rows) == 24 and shown(rows))
        assert not any(STATUS in row for row in rows), "status row on 24 rows"
        editor.resize(80, 25)
        editor.wait_for(lambda rows: len(rows) == 25 and rows[24].startswith(STATUS))
        editor.send("q")
        assert editor.exit_code() == 0
    with probe(height=24) as editor:
        rows = editor.wait_for(shown)
        assert not any(STATUS in row for row in rows), "status row on 24 rows"
        editor.send("q")
        assert editor.exit_code() == 0


def an_esc_with_a_key_behind_it_is_dropped():
    """Keys of one send-keys call reach the program in one burst, as from a
    fast typist or over ssh."""
    with probe() as editor:
        editor.wait_for(shown)
        read = []
        # keys in one burst (tmux key names, or -H and raw bytes) -> the
        # bytes the program reads
        for burst, got in ((["Escape", "y"], "79"),
                           (["Escape"], "1B"),
                           (["Escape", "Escape"], "1B"),
                           (["Escape", "Down"], "00 3D"),
                           (["Down"], "00 3D"),
                           (["-H", "1b", "5b", "31", "3b", "35", "78"], ""),
                           (["C-F12"], ""),
                           (["Escape", "n"], "6E")):
            editor._tmux("send-keys", "-t", "e2e", *burst)
            if got:
                # Read before the next key is sent, which would otherwise
                # come right behind a lone ESC.
                read.append(got)
                keys_read(editor, " ".join(read))
            # A marker key shows that a burst that gives nothing was read.
            editor.send("z")
            read.append("7A")
            keys_read(editor, " ".join(read))
        editor.send("q")
        assert editor.exit_code() == 0


if __name__ == "__main__":
    th.require_tmux()
    th.run_checks([
        highlight_is_an_attribute_and_a_placeholder_stays_apart,
        title_is_set_changed_and_given_back,
        control_bytes_never_reach_the_title,
        status_row_only_on_a_taller_terminal,
        an_esc_with_a_key_behind_it_is_dropped,
    ])
