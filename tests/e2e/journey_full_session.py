"""Whole sessions in a real terminal, checked on the files' bytes afterwards:
paging, marking, copying to side 2, deleting there, one edit with every
kind of field editor, saving and leaving; leaving with unsaved changes and
declining the save; STOP during a confirmation's pause; an edit of one save
slot. Every key is sent alone and followed by a wait for the screen it
leads to."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness as th  # noqa: E402

SECTION_A_PART, SECTION_B_PART = 31, 38
RECORD_SIZE = SECTION_A_PART + SECTION_B_PART
BASE_RECORDS = 100
BASE_LAYOUT = (0, 3100)                       # file offsets of sections A and B
SAVE_SLOT_SIZE, SAVE_SECTION_A, SAVE_SECTION_B = 35996, 5544, 17944
SAVE_FILE_SIZE = 360448

# Fields the journeys edit: (section, offset in the record's part, bytes).
FIELDS = {
    "war": ("A", 12, 1),
    "intellect": ("A", 13, 1),
    "politics": ("A", 14, 1),
    "ageCode": ("B", 21, 1),
    "skills": ("B", 24, 6),
    "faceNo": ("B", 30, 1),
    "faceBank": ("B", 31, 1),
    "parentFaceNo": ("B", 32, 1),
    "parentFaceBank": ("B", 33, 1),
    "sexCode": ("B", 35, 1),
    "formations": ("B", 36, 2),
}

FIRST_ENTRY_ROW, MESSAGE_ROW = 3, 23         # 1-based screen rows
INDICATOR_COLUMN = 70
MENU_PAGE_ONE = "項目？[1]性別"
MENU_PAGE_TWO = "項目？[1] 親"
SLOT_MENU = "技能順番："
FORMATION_PAGE_ONE = "陣形：[1]錐行"
FORMATION_PAGE_TWO = "陣形：[1]鋒矢"


# --- file layout -----------------------------------------------------------

def field_at(layout, record, field):
    """File offset and width of a field of record (1-based) in a layout."""
    section, offset, width = FIELDS[field]
    if section == "A":
        return layout[0] + (record - 1) * SECTION_A_PART + offset, width
    return layout[1] + (record - 1) * SECTION_B_PART + offset, width


def field_value(data, layout, record, field):
    at, width = field_at(layout, record, field)
    return int.from_bytes(data[at:at + width], "little")


def set_field(data, layout, record, field, value):
    at, width = field_at(layout, record, field)
    data[at:at + width] = value.to_bytes(width, "little")


def record_bytes(data, record):
    """The 69 bytes of a base-file record, section A part first."""
    a = BASE_LAYOUT[0] + (record - 1) * SECTION_A_PART
    b = BASE_LAYOUT[1] + (record - 1) * SECTION_B_PART
    return data[a:a + SECTION_A_PART] + data[b:b + SECTION_B_PART]


def entries_in_use(data):
    """Records before the first empty one (its name's first byte is 0)."""
    return next(n for n in range(1, BASE_RECORDS + 1)
                if record_bytes(data, n)[SECTION_A_PART] == 0) - 1


def with_records(data, records):
    """The base file data with its 100 records replaced by records."""
    result = bytearray(data)
    for number, record in enumerate(records, 1):
        a = BASE_LAYOUT[0] + (number - 1) * SECTION_A_PART
        b = BASE_LAYOUT[1] + (number - 1) * SECTION_B_PART
        result[a:a + SECTION_A_PART] = record[:SECTION_A_PART]
        result[b:b + SECTION_B_PART] = record[SECTION_A_PART:]
    return bytes(result)


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as opened:
        return opened.read()


def folder_contents(folder):
    return {name: read(folder, name) for name in sorted(os.listdir(folder))}


def differing_offsets(old, new):
    return [i for i in range(min(len(old), len(new))) if old[i] != new[i]]


# --- screen ------------------------------------------------------------------

def message(rows):
    return rows[MESSAGE_ROW - 1]


def indicator(rows):
    """The page indicator as (page, count), or None while it is not drawn."""
    page, _, count = th.text_at(message(rows), INDICATOR_COLUMN, 7).strip().partition("/")
    return (int(page), int(count)) if page.isdigit() and count.isdigit() else None


def entry_line(rows, entry):
    return rows[FIRST_ENTRY_ROW - 1 + 2 * (entry - 1)]


def entry_name(rows, entry):
    return th.text_at(entry_line(rows, entry), 5, 8).strip()


def showing_page(page, count=None):
    """The list is back: the page indicator shows page (of count)."""
    def shown(rows):
        found = indicator(rows)
        return found is not None and found[0] == page and count in (None, found[1])
    return shown


def message_starts(text):
    return lambda rows: message(rows).startswith(text)


def message_holds(text):
    return lambda rows: text in message(rows)


def press(editor, key, until):
    """Sends one key and waits for the screen it leads to."""
    editor.send(key)
    return editor.wait_for(until)


def save_and_leave(editor):
    """S and y, the result shown and gone again, then ESC; the editor ends with 0."""
    press(editor, "S", message_starts("セーブしますか？[y/n]"))
    press(editor, "y", message_starts("セーブしました"))
    editor.wait_for(lambda rows: "セーブしました" not in message(rows))
    editor.send("Escape")
    code = editor.exit_code()
    assert code == 0, "exit code %d" % code


def type_number(editor, prompt, number):
    """Types a number at a prompt, waiting for each character's echo, and
    ends it with Enter."""
    text = str(number)
    for length in range(1, len(text) + 1):
        press(editor, text[length - 1], message_starts(prompt + text[:length]))
    editor.send("Enter")


def open_item(editor, page_two, key, prompt):
    press(editor, "E", message_starts(MENU_PAGE_ONE))
    if page_two:
        press(editor, "0", message_starts(MENU_PAGE_TWO))
    press(editor, key, message_starts(prompt))


def confirm_then_list(editor, confirmation, page):
    """Waits for an edit's confirmation and then for the repainted list."""
    editor.wait_for(message_holds(confirmation))
    return editor.wait_for(lambda rows: confirmation not in message(rows)
                           and showing_page(page)(rows))


# --- check 1: a whole session ------------------------------------------------

COPIED_ENTRIES = (2, 3, 5)    # marked on page 2 of side 1
SIDE2_DELETED = 11            # the first entry of side 2's second page
EDITED = 2                    # the record of side 1 that every editor changes


def page_through(editor, count):
    for page in list(range(2, count + 1)) + list(range(count - 1, 0, -1)):
        editor.send("NPage" if page > indicator(editor.screen())[0] else "PPage")
        editor.wait_for(showing_page(page, count))


def mark_and_copy(editor):
    """Marks entries 2, 3 and 5 of page 2 and copies them to side 2; gives
    their names as the list shows them."""
    rows = press(editor, "NPage", showing_page(2))
    entry = 1
    names = []
    for wanted in COPIED_ENTRIES:
        while entry < wanted:
            entry += 1
            press(editor, "Down", lambda rows, row=FIRST_ENTRY_ROW + 2 * (entry - 1):
                  editor.cursor() == (1, row))
        names.append(entry_name(rows, entry))
        row = FIRST_ENTRY_ROW + 2 * (entry - 1)
        rows = press(editor, "Space", lambda rows, row=row: entry_line(rows, entry)[0] == "*"
                     and editor.cursor() == (1, row + 2))
        entry += 1
    assert all(names), "a marked entry shows no name: %r" % names
    press(editor, "C", message_starts("データをコピーします。よろしいですか？[y/n]"))
    press(editor, "y", message_starts("コピーしました"))
    return names


def delete_on_side_two(editor, copied_names, side2_count, side1_pages):
    """Side 2 shows the copies after its own entries; the first entry of
    its second page is deleted and the page shows the rest moved up."""
    press(editor, "Tab", showing_page(1, 2))
    rows = press(editor, "NPage", showing_page(2, 2))
    first_copy = side2_count + 1 - 10
    shown = [entry_name(rows, first_copy + i) for i in range(3)]
    assert shown == copied_names, "side 2 ends with %r, copied %r" % (shown, copied_names)
    assert not entry_name(rows, first_copy + 3), "entry after the copies: %r" % entry_line(
        rows, first_copy + 3)
    names_before = [entry_name(rows, entry) for entry in range(1, first_copy + 3)]

    press(editor, "D", message_starts("データを削除します。よろしいですか？[y/n]"))
    press(editor, "y", message_starts("削除しました"))
    rows = editor.wait_for(lambda rows: "削除しました" not in message(rows)
                           and showing_page(2, 2)(rows))
    names_after = [entry_name(rows, entry) for entry in range(1, first_copy + 3)]
    assert names_after == names_before[1:] + [""], (
        "after the delete page 2 shows %r, before %r" % (names_after, names_before))
    assert editor.cursor() == (1, FIRST_ENTRY_ROW), "cursor at %r" % (editor.cursor(),)
    press(editor, "Tab", showing_page(1, side1_pages))
    press(editor, "Down", lambda rows: editor.cursor() == (1, FIRST_ENTRY_ROW + 2))


def edit_every_kind(editor, original):
    """One edit of record 2 with each editor; gives the expected file, the
    sex byte excepted, and the sex chosen."""
    expected = bytearray(original)
    value = lambda field: field_value(original, BASE_LAYOUT, EDITED, field)  # noqa: E731

    intellect = (value("intellect") + 77) % 256
    open_item(editor, False, "6", "知力：")
    type_number(editor, "知力：", intellect)
    rows = confirm_then_list(editor, "知力%dに設定しました。" % intellect, 1)
    assert th.text_at(entry_line(rows, EDITED), 52, 3) == "%3d" % intellect, entry_line(rows, EDITED)
    set_field(expected, BASE_LAYOUT, EDITED, "intellect", intellect)

    female = not value("sexCode") & 64    # the other sex, so the byte must change
    open_item(editor, False, "1", "性別：[1]男 [2]女")
    editor.send("2" if female else "1")
    rows = confirm_then_list(editor, ("女" if female else "男") + "に設定しました。", 1)
    assert th.text_at(entry_line(rows, EDITED), 25, 2) == ("女" if female else "男")

    age = -5 if value("ageCode") != 89 else -6
    open_item(editor, False, "3", "年齢：")
    type_number(editor, "年齢：", age)
    rows = confirm_then_list(editor, "年齢%d歳に設定しました。" % age, 1)
    assert th.text_at(entry_line(rows, EDITED), 31, 4) == "-  %d" % -age, entry_line(rows, EDITED)
    set_field(expected, BASE_LAYOUT, EDITED, "ageCode", 84 - age)

    old_parent = (value("parentFaceNo"), value("parentFaceBank"))
    parent = next(n for n in range(1, entries_in_use(original) + 1)
                  if n != EDITED and (field_value(original, BASE_LAYOUT, n, "faceNo"),
                                      field_value(original, BASE_LAYOUT, n, "faceBank")) != old_parent)
    open_item(editor, True, "1", "親を番号で指定して下さい。[0]親を設定しない")
    type_number(editor, "親を番号で指定して下さい。[0]親を設定しない", parent)
    confirm_then_list(editor, "親を#%dに設定しました。" % parent, 1)
    for field in ("faceNo", "faceBank"):
        set_field(expected, BASE_LAYOUT, EDITED, "parent" + field[0].upper() + field[1:],
                  field_value(original, BASE_LAYOUT, parent, field))

    face = 250 if (value("faceNo"), value("faceBank")) != (250, 1) else 251
    open_item(editor, True, "2", "顔：[250-255,0-112]男 [113-220]女 [etc]終了")
    type_number(editor, "顔：[250-255,0-112]男 [113-220]女 [etc]終了", face)
    rows = confirm_then_list(editor, "顔を%d,1に設定しました。" % face, 1)
    assert th.text_at(entry_line(rows, EDITED), 68, 5) == "%3d,1" % face, entry_line(rows, EDITED)
    set_field(expected, BASE_LAYOUT, EDITED, "faceNo", face)
    set_field(expected, BASE_LAYOUT, EDITED, "faceBank", 1)

    # 占卜, skill 11: key 4 on the picker's second page, into a slot that
    # does not hold it yet.
    skills = bytearray(original[field_at(BASE_LAYOUT, EDITED, "skills")[0]:][:6])
    slot = next(s for s in range(6) if skills[s] != 11)
    open_item(editor, True, "5", SLOT_MENU)
    press(editor, str(slot + 1), message_starts("技能：[1]火計"))
    press(editor, "0", message_starts("技能：[1]天変"))
    rows = press(editor, "4", message_starts(SLOT_MENU))
    shown_skills = th.text_at(rows[FIRST_ENTRY_ROW + 2 * (EDITED - 1)], 24, 57).split()[0]
    assert shown_skills.split(",")[slot] == "占卜", "skills shown: %r" % shown_skills
    press(editor, "Escape", lambda rows: not message(rows).startswith(SLOT_MENU)
          and showing_page(1)(rows))
    skills[slot] = 11
    at, _ = field_at(BASE_LAYOUT, EDITED, "skills")
    expected[at:at + 6] = skills

    # 無陣 and then 水陣 (value 4097), or 無陣 and 錐行 (3) if it has that set.
    if value("formations") != 4097:
        keys, formations = [("9", "無陣", 1), ("0", None, 2), ("6", "水陣", 2)], 4097
    else:
        keys, formations = [("9", "無陣", 1), ("1", "錐行", 1)], 3
    open_item(editor, True, "6", FORMATION_PAGE_ONE)
    for key, name, page in keys:
        menu = FORMATION_PAGE_ONE if page == 1 else FORMATION_PAGE_TWO
        if name is None:
            press(editor, key, message_starts(menu))
            continue
        press(editor, key, message_starts("陣形を%sに設定しました。" % name))
        editor.wait_for(message_starts(menu))
    press(editor, "Escape", lambda rows: not message(rows).startswith("陣形")
          and showing_page(1)(rows))
    set_field(expected, BASE_LAYOUT, EDITED, "formations", formations)
    return expected, female


def whole_session_reaches_both_files():
    with th.sample_files() as folder:
        before = folder_contents(folder)
        main, second = before["kvdata.q8"], before["sub.q8"]
        side2_count = entries_in_use(second)
        assert 10 < side2_count <= 17, "sub.q8 has %d entries; the copies must fit page 2" % side2_count

        with th.start(["sub.q8"], cwd=folder) as editor:
            rows = editor.wait_for(showing_page(1))
            _, count = indicator(rows)
            assert count >= 3, "kvdata.q8 should fill at least three pages"
            page_through(editor, count)
            copied_names = mark_and_copy(editor)
            delete_on_side_two(editor, copied_names, side2_count, count)
            expected, female = edit_every_kind(editor, main)
            save_and_leave(editor)
            assert editor.tty_restored(), "tty settings differ after the editor"

        after = folder_contents(folder)
        assert sorted(after) == sorted(list(before) + ["kvdata.bak", "sub.bak"]), (
            "files afterwards: %r" % sorted(after))
        assert after["kvdata.bak"] == main, "kvdata.bak is not the old kvdata.q8"
        assert after["sub.bak"] == second, "sub.bak is not the old sub.q8"
        assert after["savedata.q8"] == before["savedata.q8"], "savedata.q8 changed"

        saved = after["kvdata.q8"]
        assert len(saved) == len(main), "kvdata.q8 is %d bytes, was %d" % (len(saved), len(main))
        sex_at, _ = field_at(BASE_LAYOUT, EDITED, "sexCode")
        sex = saved[sex_at]
        assert (65 <= sex <= 127) if female else (1 <= sex <= 63), "sex code %d" % sex
        expected[sex_at] = sex
        wrong = differing_offsets(expected, saved)
        assert not wrong, "kvdata.q8 differs from the expected bytes at %r" % wrong[:10]

        # Side 2: the three copies appended, then its record 11 deleted, the
        # records behind it moved up and the last one kept.
        records = [record_bytes(second, n) for n in range(1, BASE_RECORDS + 1)]
        for offset, page_entry in enumerate(COPIED_ENTRIES):
            records[side2_count + offset] = record_bytes(main, 10 + page_entry)
        records[SIDE2_DELETED - 1:BASE_RECORDS - 1] = records[SIDE2_DELETED:]
        written = after["sub.q8"]
        assert len(written) == len(second), "sub.q8 is %d bytes, was %d" % (len(written), len(second))
        wrong = differing_offsets(with_records(second, records), written)
        assert not wrong, "sub.q8 differs from the expected bytes at %r" % wrong[:10]


# --- check 2: leaving with unsaved changes, declined --------------------------

def declined_save_writes_nothing():
    with th.sample_files() as folder:
        before = folder_contents(folder)
        war = (field_value(before["kvdata.q8"], BASE_LAYOUT, 1, "war") + 1) % 256
        with th.start(["sub.q8"], cwd=folder) as editor:
            editor.wait_for(showing_page(1))
            open_item(editor, False, "5", "武力：")
            type_number(editor, "武力：", war)
            confirm_then_list(editor, "武力%dに設定しました。" % war, 1)
            press(editor, "Escape", message_starts(
                "データが変更されています。セーブしますか？[y/n]"))
            press(editor, "n", message_starts("セーブしませんでした"))
            code = editor.exit_code()
            assert code == 0, "exit code %d" % code
            assert editor.tty_restored(), "tty settings differ after the editor"
        after = folder_contents(folder)
        assert after == before, "files changed: %r" % [
            name for name in set(before) | set(after) if before.get(name) != after.get(name)]


# --- check 3: STOP during a confirmation's pause ------------------------------

def stop_key_in_a_pause_ends_at_once():
    with th.sample_files() as folder:
        before = folder_contents(folder)
        politics = (field_value(before["kvdata.q8"], BASE_LAYOUT, 1, "politics") + 1) % 256
        with th.start([], cwd=folder) as editor:
            editor.wait_for(showing_page(1))
            open_item(editor, False, "7", "政治：")
            type_number(editor, "政治：", politics)
            editor.wait_for(message_starts("政治%dに設定しました。" % politics))
            editor.send("C-c")
            code = editor.exit_code()
            rows = editor.wait_for(th.AFTER_MARKER)
            assert code == 255, "exit code %d" % code
            assert "^C" in rows, "no ^C line on the restored screen: %r" % rows[:6]
            assert editor.tty_restored(), "tty settings differ after the editor"
        after = folder_contents(folder)
        # The edit confirmed is kept for the next start, and no data file changed.
        assert "kvdata.q8.recover" in after, "the confirmed edit was not kept"
        del after["kvdata.q8.recover"]
        assert after == before, "files changed after STOP"


# --- check 4: one slot of the save file ---------------------------------------

def save_slot_edit_changes_only_its_field():
    slot = 3
    layout = (slot * SAVE_SLOT_SIZE + SAVE_SECTION_A, slot * SAVE_SLOT_SIZE + SAVE_SECTION_B)
    with th.sample_files() as folder:
        before = folder_contents(folder)
        original = before["savedata.q8"]
        assert len(original) == SAVE_FILE_SIZE
        politics = (field_value(original, layout, 1, "politics") + 50) % 256
        with th.start(["-s%d" % slot], cwd=folder) as editor:
            editor.wait_for(showing_page(1))
            open_item(editor, False, "7", "政治：")
            type_number(editor, "政治：", politics)
            rows = confirm_then_list(editor, "政治%dに設定しました。" % politics, 1)
            assert th.text_at(entry_line(rows, 1), 56, 3) == "%3d" % politics, entry_line(rows, 1)
            save_and_leave(editor)
        after = folder_contents(folder)
        saved = after["savedata.q8"]
        assert len(saved) == SAVE_FILE_SIZE, "savedata.q8 is %d bytes" % len(saved)
        at, _ = field_at(layout, 1, "politics")
        assert differing_offsets(original, saved) == [at], (
            "changed offsets %r, wanted only %d" % (differing_offsets(original, saved)[:10], at))
        assert saved[at] == politics
        assert after.get("savedata.bak") == original, "savedata.bak is not the old file"
        assert sorted(after) == sorted(list(before) + ["savedata.bak"]), sorted(after)
        for name in before:
            if name != "savedata.q8":
                assert after[name] == before[name], "%s changed" % name


if __name__ == "__main__":
    th.require_tmux()
    th.run_checks([
        whole_session_reaches_both_files,
        declined_save_writes_nothing,
        stop_key_in_a_pause_ends_at_once,
        save_slot_edit_changes_only_its_field,
    ])
