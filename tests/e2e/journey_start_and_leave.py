"""The editor comes up on sample files, keeps its columns, leaves with ESC or
STOP, and gives the terminal back as it found it."""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

HELP_ROW_MARK = "[ESC]"


def help_row_shown(rows):
    return len(rows) >= 24 and HELP_ROW_MARK in rows[23]


def left_cleanly(editor, expected_code, main_screen_kept=True):
    """The exit code, the pane back on the shell's own screen with nothing of
    the editor on it, and the tty settings as before."""
    code = editor.exit_code()
    rows = editor.wait_for(th.AFTER_MARKER)
    assert code == expected_code, "exit code %d, wanted %d" % (code, expected_code)
    assert editor.tty_restored(), "tty settings differ after the editor"
    if main_screen_kept:
        assert rows[0] == th.BEFORE_MARKER, "main screen lost its first row: %r" % rows[0]
        leftovers = [row for row in rows if HELP_ROW_MARK in row or row.startswith("No.")]
        assert not leftovers, "editor screen left behind: %r" % leftovers
    return rows


HELP_ROW = "[↑↓]移動 [UP/DW]ページ [SPC]マーク [C]コピー [D]削除 [RET]切替 [ESC]終了"


def help_row_in_byte_columns(row, ambiguous_wide):
    """The help row holds ↑ and ↓: whatever width the terminal gives them,
    everything after them must stay in its Shift-JIS byte column."""
    for needle in ("[UP/DW]", "[SPC]", HELP_ROW_MARK):
        wanted = th.shift_jis_column(HELP_ROW, needle)
        got = th.column_of(row, needle, ambiguous_wide)
        assert got == wanted, "%s at column %d, wanted %d: %r" % (needle, got, wanted, row)


def screen_comes_up_in_columns_and_esc_leaves():
    with th.sample_files() as folder, th.start(["sub.q8"], cwd=folder) as editor:
        rows = editor.wait_for(help_row_shown)
        assert rows[0].startswith("No."), "header row: %r" % rows[0]
        assert rows[1].startswith("---+"), "rule row: %r" % rows[1]
        # One cell each here, so each arrow needs an explicit blank after it.
        assert rows[23].startswith("[↑ ↓ ]"), rows[23]
        help_row_in_byte_columns(rows[23], ambiguous_wide=False)
        assert editor.cursor() == (1, 3), "cursor at %r" % (editor.cursor(),)
        editor.send("Escape")
        left_cleanly(editor, 0)
        output = editor.output()
        # The old machine's "hide the function-key row" has no meaning here.
        assert b"\x1b[>1h" not in output, "function-key row sequence reached the terminal"
        entered, left = output.find(b"\x1b[?1049h"), output.rfind(b"\x1b[?1049l")
        assert 0 <= entered < left, "alternate screen not entered and left"


def load_failure_report_follows_the_restored_screen():
    with th.sample_files() as folder:
        os.remove(os.path.join(folder, "kvdata.q8"))
        with th.start([], cwd=folder) as editor:
            rows = left_cleanly(editor, 103)
            reports = [row for row in rows if row.startswith("Runtime error 103 at ")]
            assert reports, "no report on the restored screen: %r" % rows[:6]
            assert rows.index(reports[0]) < rows.index(th.AFTER_MARKER)


def keys_reach_the_editor_and_alt_keys_are_not_esc():
    with th.sample_files() as folder, th.start([], cwd=folder) as editor:
        editor.wait_for(help_row_shown)
        # Alt+x and an escape sequence no terminfo knows both begin with ESC;
        # neither may end the editor. Down after them proves it still runs.
        editor.send("M-x")
        editor.send("C-F12")
        editor.send("Down")
        editor.wait_for(lambda rows: editor.cursor() == (1, 5))
        editor.send("Up")
        editor.wait_for(lambda rows: editor.cursor() == (1, 3))
        editor.send("Escape")
        left_cleanly(editor, 0)


def ambiguous_characters_on_a_wide_terminal():
    """A tmux server that draws ambiguous characters two cells wide: the
    editor finds out by itself, and with --ambiguous=wide without asking."""
    preload = th.wide_wcwidth_preload()
    assert preload and os.path.exists(preload), "no wide wcwidth library: %r" % preload
    for arguments in ([], ["--ambiguous=wide"]):
        with th.sample_files() as folder, th.start(arguments, cwd=folder,
                                                   server_preload=preload) as editor:
            rows = editor.wait_for(help_row_shown)
            assert rows[23].startswith("[↑↓]"), "%r: %r" % (arguments, rows[23])
            help_row_in_byte_columns(rows[23], ambiguous_wide=True)
            editor.send("Escape")
            left_cleanly(editor, 0)


def stop_key_ends_with_255_and_its_mark():
    with th.sample_files() as folder, th.start([], cwd=folder) as editor:
        editor.wait_for(help_row_shown)
        editor.send("C-c")
        rows = left_cleanly(editor, 255)
        assert "^C" in rows, "no ^C line on the restored screen: %r" % rows[:6]


SESSION_ENDED = {
    signal.SIGTERM: "rosteredit: the session ended on a termination request (SIGTERM).",
    signal.SIGHUP: "rosteredit: the session ended on a hang-up (SIGHUP).",
    signal.SIGINT: "rosteredit: the session ended on an interrupt (SIGINT).",
}
KEPT = ("rosteredit: the unsaved changes are kept in kvdata.q8.recover; starting again on the "
        "same files offers to restore them.")


def fatal_signals_give_the_terminal_back():
    """A signal that ends the editor still leaves the alternate screen and
    the raw tty behind it; the shell sees the signal as the cause. SIGTERM,
    SIGHUP and SIGINT (which only kill sends: the terminal gives Ctrl-C as
    the STOP key) also leave a line that says so."""
    for signal_number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGSEGV,
                          signal.SIGABRT):
        with th.sample_files() as folder, th.start([], cwd=folder) as editor:
            editor.wait_for(help_row_shown)
            os.kill(editor.editor_pid(), signal_number)
            try:
                rows = left_cleanly(editor, 128 + signal_number)
                reports = [row for row in rows if row.startswith("rosteredit:")]
                expected = [SESSION_ENDED[signal_number]] if signal_number in SESSION_ENDED else []
                assert reports == expected, "report lines %r" % reports
            except AssertionError as failure:
                raise AssertionError("%s: %s" % (signal.Signals(signal_number).name, failure))


def a_signal_after_an_edit_keeps_it_for_recovery():
    with th.sample_files() as folder, th.start([], cwd=folder) as editor:
        with open(os.path.join(folder, "kvdata.q8"), "rb") as original:
            before = original.read()
        editor.wait_for(help_row_shown)
        for key in ("E", "5"):
            editor.send(key)
        editor.wait_for(lambda rows: rows[22].startswith("武力："))
        for key in ("9", "9", "Enter"):
            editor.send(key)
        editor.wait_for(lambda rows: rows[22].startswith("武力99に設定しました。"))
        os.kill(editor.editor_pid(), signal.SIGTERM)
        rows = left_cleanly(editor, 128 + signal.SIGTERM)
        # The recovery's line is longer than a row: the pane wraps it.
        text = "".join(rows)
        assert SESSION_ENDED[signal.SIGTERM] in text and KEPT in text, "report lines %r" % rows
        with open(os.path.join(folder, "kvdata.q8"), "rb") as after:
            assert after.read() == before, "the file changed"
        assert os.path.exists(os.path.join(folder, "kvdata.q8.recover")), "the edit was not kept"


def an_esc_with_a_key_right_behind_it_lets_the_key_act():
    """ESC and a key in one burst (one send-keys call), as from a fast typist
    or over ssh: the ESC is dropped, so the editor does not leave, and the
    key acts: Space marks the entry."""
    with th.sample_files() as folder, th.start([], cwd=folder) as editor:
        rows = editor.wait_for(help_row_shown)
        assert rows[2].startswith("  1 "), rows[2]
        editor._tmux("send-keys", "-t", "e2e", "Escape", "Space")
        editor.wait_for(lambda rows: rows[2].startswith("* 1 "))
        editor.send("Escape")
        left_cleanly(editor, 0)


def small_terminal_shows_a_notice_until_enlarged():
    with th.sample_files() as folder, th.start([], cwd=folder, width=70, height=20) as editor:
        editor.wait_for("needs 80 x 24")
        editor.resize(80, 24)
        rows = editor.wait_for(help_row_shown)
        assert rows[0].startswith("No."), "header row after enlarging: %r" % rows[0]
        editor.send("Escape")
        # tmux 3.3a reflows the alternate screen's long rows into the main
        # screen when an alternate screen that grew is left (a plain shell
        # script shows the same), so only the code and the tty count here.
        left_cleanly(editor, 0, main_screen_kept=False)


if __name__ == "__main__":
    th.require_tmux()
    th.run_checks([
        screen_comes_up_in_columns_and_esc_leaves,
        keys_reach_the_editor_and_alt_keys_are_not_esc,
        ambiguous_characters_on_a_wide_terminal,
        stop_key_ends_with_255_and_its_mark,
        load_failure_report_follows_the_restored_screen,
        fatal_signals_give_the_terminal_back,
        a_signal_after_an_edit_keeps_it_for_recovery,
        an_esc_with_a_key_right_behind_it_lets_the_key_act,
        small_terminal_shows_a_notice_until_enlarged,
    ])
