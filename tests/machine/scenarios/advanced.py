"""Advanced Mode: the frame around the board's pages, the rows that open other drivers' forms,
the Exit page's actions and the Tool page's update utility. Every key that changes a page waits
for the trace line of the page or question it brings before the next key goes out."""
from machine import scenario

SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
FORM_MAIN = 10004
FORM_ADVANCED = 10010
FORM_TOOL = 10017
FORM_EXIT = 10018


def _settled(m, before=None, timeout=30):
    """The screen once it changed from `before` and two shots in a row agree."""
    last = None
    def calm(shot):
        nonlocal last
        same = last is not None and shot.rgb == last.rgb
        last = shot
        return same and (before is None or shot.rgb != before.rgb)
    return m.wait_for_screen(calm, timeout=timeout, interval=0.6)


def _form_shown(m, form, timeout=30):
    m.wait_for_trace(rf"^lumo: form page shown, form {form:X}$", timeout=timeout)


def _question(m, code, timeout=30):
    m.wait_for_trace(rf"^lumo: question asked, code {code:X}$", timeout=timeout)


def _enter_setup(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
    # The Advanced Mode shows its start page, the Main page, before it reports itself shown, and
    # focuses its first row: Up takes the focus to the tab row, where the tab of Main is shown.
    m.open_advanced_mode()
    m.key("up")
    _tab_drawn(m, FORM_MAIN)


# The tabs from left to right.
TABS = [10003, FORM_MAIN, 10009, FORM_ADVANCED, 10013, 10015, FORM_TOOL, FORM_EXIT]


# The shown tab's ground, and a point of each tab that its text leaves free.
SHOWN_TAB = (0x1A, 0x1E, 0x24)


def _tab_point(screen, index):
    return int((44 + 99 * index + 6) * screen.width / 1024), int(84 * screen.height / 768)


def _tab_drawn(m, form):
    """Waits until the tab of `form` is drawn as the shown one and the screen stands still."""
    index = TABS.index(form)
    m.wait_for_screen(lambda s: s.pixel(*_tab_point(s, index)) == SHOWN_TAB, timeout=60)
    return _settled(m)


def _tab_to(m, start, form):
    """Moves tab by tab from `start` to `form`, waiting for each tab's page."""
    step = 1 if TABS.index(form) > TABS.index(start) else -1
    for index in range(TABS.index(start) + step, TABS.index(form) + step, step):
        m.key("right" if step > 0 else "left")
        _form_shown(m, TABS[index])
        _tab_drawn(m, TABS[index])


def _point(m, x, y):
    """A point of the 1024 x 768 design on the screen as it is."""
    shot = m.screenshot()
    return int(x * shot.width / 1024), int(y * shot.height / 768)


def _text_in(shot, x0, y0, x1, y1, colour=lambda r, g, b: r + g + b > 450):
    """Whether text of that colour (light by default) lies in the design rectangle."""
    sx, sy = shot.width / 1024, shot.height / 768
    for y in range(int(y0 * sy), int(y1 * sy)):
        for x in range(int(x0 * sx), int(x1 * sx), 2):
            if colour(*shot.pixel(x, y)):
                return True
    return False


def _white(r, g, b):
    return min(r, g, b) > 200


def _accent(r, g, b):
    return r < 120 and g > 160 and b > 200


# Where the first row's prompt stands: a sub-page has its back button, in the accent while it
# has the focus, there instead.
FIRST_PROMPT = (10, 120, 150, 134)


def _open_row(m, y):
    """Clicks the submenu row at design height `y`; waits for the sub-page it opens."""
    m.click(*_point(m, 260, y))
    m.wait_for_trace(r"^lumo: form page shown, form [0-9A-F]+$", timeout=60)
    m.wait_for_screen(lambda s: _text_in(s, *FIRST_PROMPT, colour=_accent)
                      and not _text_in(s, *FIRST_PROMPT, colour=_white), timeout=60)
    return _settled(m)


def _back_to(m, form):
    m.key("esc")
    _form_shown(m, form)
    m.wait_for_screen(lambda s: _text_in(s, *FIRST_PROMPT, colour=_white), timeout=60)
    return _settled(m)


# Rows of the Advanced page: the forms of the machine's own drivers.
SECURE_BOOT_ROW = 187
ISCSI_ROW = 337
IPV4_ROW = 397


def _quiet(r, g, b):
    """The submenu arrow's grey, and anything lighter."""
    return r + g + b > 300


def _submenu_row_drawn(shot, y):
    """A submenu row: its prompt starts at the row's left edge, its arrow stands alone at the
    right end, clear of the prompt and of where other rows show their values."""
    return (_text_in(shot, 8, y - 6, 16, y + 6) and _text_in(shot, 780, y - 8, 800, y + 8, _quiet)
            and not _text_in(shot, 560, y - 12, 772, y + 12, _quiet))


# The tuning page's voltage row: its box of the voltage read now between prompt and value.
FORM_TUNER = 10009
VOLTAGE_BOX = (452, 390, 508, 412)
VALUE_BOX_GROUND = (0x1E, 0x22, 0x28)


def _voltage_box_drawn(shot):
    sx, sy = shot.width / 1024, shot.height / 768
    x0, y0, x1, y1 = VOLTAGE_BOX
    ground = shot.pixel(int((x0 + 3) * sx), int((y0 + 2) * sy)) == VALUE_BOX_GROUND
    return ground and _text_in(shot, x0 + 6, y0 + 4, x1 - 6, y1 - 4)


@scenario(timeout=500)
def the_advanced_page_opens_the_forms_of_the_machines_drivers(run):
    with run.machine() as m:
        _enter_setup(m)
        _tab_to(m, FORM_MAIN, FORM_TUNER)
        shot = m.screenshot("tuner")
        assert _voltage_box_drawn(shot), "the voltage row shows no box with the voltage read"
        _tab_to(m, FORM_TUNER, FORM_ADVANCED)
        shot = m.screenshot("advanced")
        for row in (SECURE_BOOT_ROW, ISCSI_ROW, IPV4_ROW):
            assert _submenu_row_drawn(shot, row), f"the submenu row at {row} is not drawn right"
        for name, row in (("secure-boot", SECURE_BOOT_ROW), ("iscsi", ISCSI_ROW),
                          ("ipv4", IPV4_ROW)):
            _open_row(m, row)
            m.screenshot(name)
            _back_to(m, FORM_ADVANCED)


# Rows of the Exit page and of the Tool page, at their design heights.
EXIT_SAVE_AND_EXIT = 157
EXIT_DISCARD_AND_EXIT = 217
EXIT_LOAD_DEFAULTS = 367
TOOL_FLASH_UTILITY = 157
MONITOR_TITLE = (852, 90, 990, 104)
CONFIRM_SAVE_AND_EXIT = 1
CONFIRM_EXIT_WITHOUT_SAVING = 2
CONFIRM_LOAD_OPTIMIZED = 5


def _choose_user_access(m):
    """Access Level, focused on the Main page, becomes "User"."""
    before = m.screenshot()
    m.key("ret")
    before = _settled(m, before)
    m.key("down")
    before = _settled(m, before)
    m.key("ret")
    _settled(m, before)


def _click_action(m, y, code):
    """Clicks an action row; waits for its question and for the dialog on the screen."""
    before = m.screenshot()
    m.click(*_point(m, 260, y))
    _question(m, code)
    return _settled(m, before)


def _setup_with_access(m, level):
    data = bytearray(455)
    data[0] = level
    m.set_variable("Setup", bytes(data), guid=SETUP_VENDOR)


@scenario(timeout=500)
def exit_page_loads_the_defaults_and_saves_and_exits(run):
    with run.machine() as m:
        _enter_setup(m)
        _choose_user_access(m)
        m.screenshot("user-chosen")
        _tab_to(m, FORM_MAIN, FORM_EXIT)
        m.screenshot("exit-page")
        _click_action(m, EXIT_LOAD_DEFAULTS, CONFIRM_LOAD_OPTIMIZED)
        m.screenshot("load-defaults")
        before = m.screenshot()
        m.key("ret")
        _settled(m, before)
        _click_action(m, EXIT_SAVE_AND_EXIT, CONFIRM_SAVE_AND_EXIT)
        m.screenshot("save-and-exit")
        m.key("ret")
        m.wait_for_trace(r"^lumo: setup left$", timeout=60)
    setup = m.variable("Setup", SETUP_VENDOR)
    assert setup is not None and setup.data[0] == 1, f"the default Administrator not saved: {setup}"


@scenario(timeout=400)
def exit_page_discards_the_changes(run):
    m = run.machine()
    _setup_with_access(m, 1)
    with m:
        _enter_setup(m)
        _choose_user_access(m)
        _tab_to(m, FORM_MAIN, FORM_EXIT)
        _click_action(m, EXIT_DISCARD_AND_EXIT, CONFIRM_EXIT_WITHOUT_SAVING)
        m.screenshot("discard-and-exit")
        m.key("ret")
        m.wait_for_trace(r"^lumo: setup left$", timeout=60)
    setup = m.variable("Setup", SETUP_VENDOR)
    assert setup is not None and setup.data[0] == 1, f"a discarded change was stored: {setup}"


@scenario(timeout=400)
def the_tool_page_starts_the_update_utility(run):
    with run.machine() as m:
        _enter_setup(m)
        _tab_to(m, FORM_MAIN, FORM_TOOL)
        m.click(*_point(m, 260, TOOL_FLASH_UTILITY))
        m.wait_for_trace(r"^lumo: flash utility$", timeout=60)
        # The utility's own screen replaces the setup frame, its Hardware Monitor with it.
        m.wait_for_screen(lambda s: not _text_in(s, *MONITOR_TITLE), timeout=60)
        _settled(m)
        m.screenshot("update-utility")


@scenario(timeout=400)
def with_setup_byte_438_at_zero_a_new_tab_slides_in(run):
    m = run.machine()
    _setup_with_access(m, 1)
    with m:
        _enter_setup(m)
        m.key("right")
        _form_shown(m, 10009)
        m.wait_for_trace(r"^lumo: form page slides in$", timeout=30)
        m.screenshot("sliding")
        _tab_drawn(m, 10009)



# The bottom bar's "Search on FAQ" and the note that it shows above the bar's right end.
FAQ_BUTTON = (440, 722)
FAQ_NOTE = (960, 704)


def _faq_note_shown(s):
    r, g, b = s.pixel(int(FAQ_NOTE[0] * s.width / 1024), int(FAQ_NOTE[1] * s.height / 768))
    return min(r, g, b) > 0x60


@scenario(timeout=400)
def search_on_faq_shows_its_note_while_the_pointer_rests_on_it(run):
    with run.machine() as m:
        _enter_setup(m)
        m.screenshot("faq-before")
        m.wait_for_screen(lambda s: not _faq_note_shown(s), timeout=30)
        m.move(*_point(m, *FAQ_BUTTON))
        m.wait_for_screen(_faq_note_shown, timeout=30, name="advanced-faq-note")
        m.move(*_point(m, 400, 300))
        m.wait_for_screen(lambda s: not _faq_note_shown(s), timeout=30)
