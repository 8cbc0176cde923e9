"""Popups and dialogs of the setup: F10's review of the changed settings, the change log it
stores, the password dialog's checks, the date and time dialog and the language popup."""
import time

from machine import MachineTimeout, scenario

DIALOG_BAND = (0x2B, 0x2C, 0x2D)
PAGE_AREA = (0x1A, 0x1E, 0x24)
SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
LOG_VENDOR = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"


def _enter_setup(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
    m.open_advanced_mode()
    m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PAGE_AREA, timeout=30)


def _band_shown(s):
    """A popup's band lies across the middle of the screen (its left end is free of parts)."""
    return s.pixel(s.width // 10, s.height // 2) == DIALOG_BAND


def _design_pixel(s, x, y):
    return s.pixel(int(x * s.width / 1024), int(y * s.height / 768))


def _save_dialog_ready(s):
    """The band, and the Ok button painted on it."""
    return _band_shown(s) and _design_pixel(s, 520, 600) != DIALOG_BAND


def _strings(data):
    text = bytes(data).decode("utf-16-le")
    return [part for part in text.split("\0") if part]


@scenario(timeout=600)
def f10_reviews_the_changes_and_ok_keeps_them_with_a_logged_line(run):
    with run.machine() as m:
        _enter_setup(m)
        m.key("f10")
        m.wait_for_trace(r"^lumo: settings changed since setup was entered: 0$", timeout=30)
        m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=30)
        m.wait_for_screen(_save_dialog_ready, timeout=30, name="no-changes")
        # Cancel goes back to the page, which still takes keys.
        m.key("esc")
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PAGE_AREA,
                          timeout=30)
        # Access Level is the Main page's first setting: its list, then "User".
        m.key("ret")
        m.wait_for_screen(lambda s: not _band_shown(s), timeout=10, name="access-list")
        m.key("down", "ret")
        # The choice may still be on its way, and a key sent while the list closes is lost: ask
        # until the review sees the change.
        count = None
        for _ in range(6):
            m.key("f10")
            try:
                found = m.wait_for_trace(
                    r"^lumo: settings changed since setup was entered: (\d+)$", timeout=10)
            except MachineTimeout:
                continue
            m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=30)
            count = found.group(1)
            if count == "1":
                break
            m.key("esc")
            m.wait_for_screen(lambda s: not _band_shown(s), timeout=30)
        assert count == "1", f"the review did not see the changed setting ({count})"
        m.wait_for_screen(_save_dialog_ready, timeout=30, name="one-change")
        m.key("ret")
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
    setup = m.variable("Setup", SETUP_VENDOR)
    assert setup is not None and setup.data[0] == 0, f"Access Level not saved: {setup}"
    log = m.variable("BiosEventLog", LOG_VENDOR)
    assert log is not None, "no change log was stored"
    lines = _strings(log.data)
    assert len(lines) == 2, lines
    assert lines[0].startswith("[") and lines[0].endswith("]"), lines
    assert lines[1] == "Access Level [Administrator]->[User]", lines

    # After the reset, Last Modified lists the time stamp and the line.
    with m:
        _enter_setup(m)
        m.move(4, 4)
        _click_design(m, *LAST_MODIFIED_BUTTON)
        # The list is filled as the dialog is shown.
        m.wait_for_trace(r"^lumo: last modified lines: 2$", timeout=30)
        m.wait_for_trace(r"^lumo: last modified dialog shown$", timeout=30)
        # Both lines are drawn in the list: the time stamp, then the change under it.
        m.wait_for_screen(lambda s: _band_shown(s) and all(
            any(sum(p) > 450 for p in _region(s, line)) for line in LAST_MODIFIED_LINES),
            timeout=30, name="last-modified")
        m.key("esc")
        m.wait_for_screen(lambda s: not _band_shown(s), timeout=30)


# Buttons of the Advanced Mode's frame, at their design places.
CLOCK = (130, 57)
LANGUAGE_BUTTON = (562, 57)
LANGUAGE_LIST = (650, 100)
POPUP_BAND = (0x2B, 0x2C, 0x2D)
LAST_MODIFIED_BUTTON = (75, 719)
LAST_MODIFIED_LINES = ((266, 318, 520, 330), (266, 340, 520, 352))
# The date and time dialog: the seconds box, the year box and Save.
SECONDS_BOX = (560, 424, 616, 454)
YEAR_BOX = (598, 360)
YEAR_FIELD = (560, 346, 636, 374)
DATE_TIME_SAVE = (557, 526)
# The bottom bar's texts, which every language writes in its own words.
BOTTOM_BAR = (0, 710, 480, 730)


def _focus_border(r, g, b):
    """The accent of a focused box's border, blended into the band at its edge."""
    return g - r > 60 and b - r > 60


def _region(s, box):
    """The pixels of a design rectangle."""
    x0, y0, x1, y1 = (int(v * (s.width if i % 2 == 0 else s.height) / (1024 if i % 2 == 0 else 768))
                      for i, v in enumerate(box))
    return [s.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1, 2)]


@scenario(timeout=900)
def a_picked_language_changes_every_text_at_once_and_survives_a_reset(run):
    m = run.machine()
    with m:
        _enter_setup(m)
        m.move(4, 4)
        english = _region(m.screenshot("english"), BOTTOM_BAR)
        _click_design(m, *LANGUAGE_BUTTON)
        m.wait_for_trace(r"^lumo: language popup shown$", timeout=30)
        # The popup's list lies below the button, in the popups' grey over the tab row.
        shown = m.wait_for_screen(lambda s: _design_pixel(s, *LANGUAGE_LIST) == POPUP_BAND,
                                  timeout=30, name="language-popup")
        # The list starts on the language in use: Down moves to the next one, Enter takes it.
        m.key("down")
        m.wait_for_screen(lambda s: s.rgb != shown.rgb, timeout=30)
        m.key("ret")
        m.wait_for_trace(r"^lumo: setup language changed$", timeout=30)
        changed = m.wait_for_screen(lambda s: _region(s, BOTTOM_BAR) != english, timeout=30,
                                    name="language-changed")
        # The popup has gone and the page takes keys again.
        m.wait_for_screen(lambda s: _design_pixel(s, *LANGUAGE_LIST) != POPUP_BAND, timeout=30)
    language = m.variable("PlatformLang")
    assert language is not None, "no PlatformLang after the pick"
    code = bytes(language.data).rstrip(b"\0")
    assert code and code != b"en-US", code

    # No save: the machine is simply switched off and on again.
    with m:
        _enter_setup(m)
        m.move(4, 4)
        m.wait_for_screen(lambda s: _region(s, BOTTOM_BAR) != english, timeout=60,
                          name="language-after-reset")


@scenario(timeout=600)
def the_clock_runs_until_the_first_edit_and_save_sets_it(run):
    with run.machine() as m:
        _enter_setup(m)
        m.move(4, 4)
        _click_design(m, *CLOCK)
        m.wait_for_trace(r"^lumo: date and time dialog shown$", timeout=30)
        first = m.wait_for_screen(_band_shown, timeout=30, name="date-and-time")
        # Untouched, the seconds follow the platform clock.
        m.wait_for_screen(lambda s: _region(s, SECONDS_BOX) != _region(first, SECONDS_BOX),
                          timeout=30)
        _click_design(m, *YEAR_BOX)
        # The year box has the focus once its border is in the accent.
        m.wait_for_screen(lambda s: _focus_border(*_design_pixel(s, 620, 342)), timeout=30)
        m.move(4, 4)
        # One key at a time, each once the box shows the one before.
        for key in ("2", "0", "3", "1", "ret"):
            before = _region(m.screenshot(), YEAR_FIELD)
            m.key(key)
            if key != "ret":
                m.wait_for_screen(lambda s: _region(s, YEAR_FIELD) != before, timeout=30)
        m.wait_for_trace(r"^lumo: date and time entry stored, value 7EF$", timeout=30)
        m.move(4, 4)
        # Edited, the seconds stand still: over three seconds the box does not change.
        time.sleep(1.5)
        edited = m.screenshot("date-and-time-edited")
        time.sleep(3)
        assert _region(m.screenshot(), SECONDS_BOX) == _region(edited, SECONDS_BOX), \
            "the seconds still ran after the first edit"
        _click_design(m, *DATE_TIME_SAVE)
        m.wait_for_trace(r"^lumo: clock set from the date and time dialog, year 7EF$", timeout=30)
        m.wait_for_trace(r"^lumo: clock set from the date and time dialog, status 0$", timeout=30)
        m.wait_for_screen(lambda s: not _band_shown(s), timeout=30)
        # The platform clock holds the new year: the dialog reads it back.
        _click_design(m, *CLOCK)
        m.wait_for_trace(r"^lumo: platform clock read, year 7EF$", timeout=30)
        m.wait_for_screen(_band_shown, timeout=30, name="date-and-time-again")


def _click_design(m, x, y):
    """Clicks a point given in the 1024 x 768 design."""
    screen = m.screenshot()
    m.click(int(x * screen.width / 1024), int(y * screen.height / 768))


def _mask_count(s, design_y):
    """How many mask characters the password field on that design line shows: runs of columns
    with bright pixels at the start of the field."""
    top = int((design_y - 15) * s.height / 768)
    bottom = int((design_y + 15) * s.height / 768)
    left = int(500 * s.width / 1024)
    count, inside = 0, False
    for x in range(left + 4, left + 120):
        bright = any(s.pixel(x, y)[0] > 0xA0 for y in range(top + 3, bottom - 3))
        if bright and not inside:
            count += 1
        inside = bright
    return count


def _masked(s, design_y, characters=3):
    return _mask_count(s, design_y) == characters


def _question_shown(s):
    """The confirmation's question over the dialog: its Cancel button stands where the password
    dialog has only band."""
    return _band_shown(s) and _design_pixel(s, 780, 551) != DIALOG_BAND


def _type_password(m, design_y, text):
    """Types into the focused password field until its masks show every character: a key that
    arrives while the dialog is being shown again can be lost, and then the field is emptied
    and the text typed once more."""
    for _ in range(3):
        m.type_text(text)
        try:
            m.wait_for_screen(lambda s: _masked(s, design_y, len(text)), timeout=10)
            return
        except MachineTimeout:
            m.key(*["backspace"] * 21)
            m.wait_for_screen(lambda s: _mask_count(s, design_y) == 0, timeout=10)
    raise AssertionError(f"the field on line {design_y} did not take {text!r}")


def _password_ok(m):
    _click_design(m, 560, 544)


@scenario(timeout=600)
def the_password_dialog_asks_for_the_current_password_once_one_is_set(run):
    with run.machine() as m:
        _enter_setup(m)
        # Below Access Level: the Security heading, then Administrator Password (whose question id
        # follows the form set's other questions). The main loop
        # takes one key of a burst, so Enter goes once the row has the focus.
        m.key("down")
        m.wait_for_trace(r"^lumo: row focused, question [0-9A-F]+$", timeout=30)
        m.key("ret")
        m.wait_for_trace(r"^lumo: password dialog shown$", timeout=30)
        m.wait_for_screen(_band_shown, timeout=30)
        m.screenshot("new-password")
        m.move(4, 4)  # the pointer stays clear of the fields
        # The new password's field has the focus; Down goes on to the confirmation.
        _type_password(m, 385, "abc")
        m.key("down")
        _type_password(m, 435, "abc")
        m.screenshot("typed")
        _password_ok(m)
        m.wait_for_trace(r"^lumo: password stored$", timeout=30)
        m.wait_for_screen(lambda s: not _band_shown(s), timeout=30)

        # Now the current password is asked for; a wrong one is refused.
        m.key("ret")
        m.wait_for_trace(r"^lumo: password dialog shown, current password asked$", timeout=30)
        m.wait_for_screen(_band_shown, timeout=30, name="current-password")
        m.move(4, 4)
        _type_password(m, 335, "xyz")
        _password_ok(m)
        m.wait_for_trace(r"^lumo: password dialog refused the current password$", timeout=30)
        m.wait_for_screen(_question_shown, timeout=30, name="invalid-current-password")
        _click_design(m, 585, 551)  # Ok: the dialog again, its fields empty

        # The right one with both new fields empty asks to clear the password.
        m.wait_for_screen(lambda s: _band_shown(s) and not _question_shown(s), timeout=30)
        m.move(4, 4)  # the pointer stays clear of the fields
        _type_password(m, 335, "abc")
        _password_ok(m)
        m.wait_for_trace(r"^lumo: password dialog asks to clear$", timeout=30)
        m.wait_for_screen(_question_shown, timeout=30, name="clear-old-password")
        _click_design(m, 585, 551)
        m.wait_for_trace(r"^lumo: password cleared$", timeout=30)
