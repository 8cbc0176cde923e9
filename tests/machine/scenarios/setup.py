"""Setup: the setup key at power-on opens the graphical setup on the board's forms, with a tab
for each of the board's top pages; the keyboard moves through tabs and rows, a changed value
is saved with F10 and kept after the reset, on the board's forms and on another driver's."""
from machine import scenario

# The page area's colour of the theme.
PAGE_AREA = (0x1A, 0x1E, 0x24)
DIALOG_BAND = (0x2B, 0x2C, 0x2D)
SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"


def _enter_setup(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    # Setup opens in Lumo Mode as the board ships; these pages are the Advanced Mode's.
    m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=120)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=60)
    m.key("f7")
    m.wait_for_trace(r"^lumo: Advanced Mode shown$", timeout=30)
    # The first frame covers the whole screen: the page area shows in the middle.
    m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PAGE_AREA, timeout=30)


def _after(m, *keys):
    """Presses the keys one at a time, each once the screen changed for the one before and
    stands still; returns the last screen."""
    shot = None
    for key in keys:
        before = m.screenshot()
        m.key(key)
        shot = _settled(m, before)
    return shot


@scenario(timeout=300)
def setup_key_opens_the_graphical_setup(run):
    with run.machine() as m:
        _enter_setup(m)
        _settled(m)
        m.screenshot("setup-main")
        m.key("right")
        m.wait_for_trace(r"^lumo: form page shown, form 2719$", timeout=30)
        _settled(m)
        m.screenshot("setup-tuner")


@scenario(timeout=400)
def a_changed_option_is_saved_with_f10_and_kept(run):
    with run.machine() as m:
        _enter_setup(m)
        _settled(m)
        # Access Level is focused on the Main page: Enter opens its list, Down picks "User". The
        # main loop takes one key of a burst, so each key waits for the last to be drawn.
        _after(m, "ret")
        m.screenshot("access-list")
        # Down moves the list's highlight, which the pointer's place can hide: the list closes
        # on Enter, and the saved value tells which entry was taken.
        m.key("down")
        shot = _settled(m)
        m.screenshot("access-list-user")
        # The entry under the keyboard focus stands out in the accent; the other stays white.
        assert _text_in(shot, ACCESS_USER_ENTRY, _accent), "the focused entry is not in the accent"
        assert _text_in(shot, ACCESS_ADMINISTRATOR_ENTRY, _white), "the other entry is not white"
        _after(m, "ret")
        m.screenshot("access-user")
        m.key("f10")
        m.wait_for_trace(r"^lumo: settings changed since setup was entered: 1$", timeout=30)
        m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(s.width // 10, s.height // 2) == DIALOG_BAND,
                          timeout=30)
        _settled(m)
        m.screenshot("save-and-reset")
        m.key("ret")
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
    setup = m.variable("Setup", SETUP_VENDOR)
    assert setup is not None and setup.data[0] == 0, f"Access Level not saved: {setup}"


@scenario(timeout=400)
def submenus_open_with_a_back_row_and_esc_on_a_top_page_asks_before_leaving(run):
    m = run.machine()
    data = bytearray(455)
    data[0] = 1  # Access Level: Administrator
    data[436] = 1  # setup opens in Lumo Mode, as the board ships
    data[438] = 1  # and changes pages without sliding them in
    m.set_variable("Setup", bytes(data), guid=SETUP_VENDOR)
    with m:
        _enter_setup(m)
        _settled(m)
        # Access Level, focused on the Main page, becomes "User": an edit that leaving discards.
        _after(m, "ret")
        m.key("down")
        _settled(m)
        shot = _after(m, "ret")
        assert not _text_in(shot, ACCESS_LEVEL_TAIL, lambda r, g, b: r + g + b > 450), \
            "Access Level still shows Administrator"
        # The Advanced tab and then its first row, CPU Configuration, by pointer.
        m.click(*_design(m, *ADVANCED_TAB))
        m.wait_for_trace(r"^lumo: form page shown, form 271A$", timeout=60)
        _settled(m)
        m.screenshot("advanced-tab")
        m.click(*_design(m, 260, 128))
        m.wait_for_trace(r"^lumo: form page shown, form [0-9A-F]+$", timeout=60)
        _settled(m)
        m.screenshot("cpu-configuration")
        # Esc goes back to the parent page, Esc there asks before leaving.
        m.key("esc")
        m.wait_for_trace(r"^lumo: form page shown, form 271A$", timeout=60)
        _settled(m)
        m.screenshot("back-on-advanced")
        m.key("esc")
        m.wait_for_trace(r"^lumo: question asked, code 2$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == DIALOG_BAND,
                          timeout=30, name="quit-without-saving")
        m.key("ret")
        m.wait_for_trace(r"^lumo: setup left$", timeout=60)
    setup = m.variable("Setup", SETUP_VENDOR)
    assert setup is not None and setup.data[0] == 1, f"a change was stored on leaving: {setup}"


# The Access Level's drop-down list: the entries "Administrator" and "User".
ACCESS_ADMINISTRATOR_ENTRY = (520, 331, 640, 346)
ACCESS_USER_ENTRY = (520, 355, 640, 370)
# The Access Level box where "Administrator" runs on past the shorter "User".
ACCESS_LEVEL_TAIL = (575, 300, 640, 315)


def _text_in(s, box, colour):
    return any(colour(*p) for p in _region(s, box))


def _white(r, g, b):
    return min(r, g, b) > 200


def _accent(r, g, b):
    return r < 120 and g > 160 and b > 200


# The Advanced tab, and its row that opens the iSCSI driver's form; the form's initiator name.
ADVANCED_TAB = (390, 96)
ISCSI_ROW = (260, 337)
INITIATOR_NAME_FIELD = (634, 159)
INITIATOR_NAME_BOX = (516, 150, 752, 168)
INITIATOR_TEXT = (520, 153, 740, 166)
INITIATOR_NAME_EDGE = (634, 148)
INITIATOR_NAME = "iqn.2026-12.org.lumo:a"


def _design(m, x, y):
    shot = m.screenshot()
    return int(x * shot.width / 1024), int(y * shot.height / 768)


def _design_point(s, x, y):
    return int(x * s.width / 1024), int(y * s.height / 768)


def _focused(pixel):
    """The accent of a focused field's border, also where it blends into its neighbours."""
    r, g, b = pixel
    return g - r > 60 and b - r > 60


def _region(s, box):
    sx, sy = s.width / 1024, s.height / 768
    x0, y0, x1, y1 = box
    return [s.pixel(x, y) for y in range(int(y0 * sy), int(y1 * sy))
            for x in range(int(x0 * sx), int(x1 * sx), 2)]


# What a key changes on the Advanced Mode: the tabs and the page, without the clocks of the top
# bar and of the Main page's date and time rows and without the Hardware Monitor's readings.
STILL_PARTS = ((0, 80, 840, 235), (0, 290, 840, 700))


def _still(s):
    return [_region(s, box) for box in STILL_PARTS]


def _settled(m, before=None, timeout=30):
    """The screen once it changed from `before` (outside the live readings) and two shots in a
    row agree there."""
    last = None
    was = _still(before) if before is not None else None

    def calm(shot):
        nonlocal last
        now = _still(shot)
        same = last is not None and now == last
        last = now
        return same and (was is None or now != was)

    return m.wait_for_screen(calm, timeout=timeout, interval=0.6)


def _type_slowly(m, text, box):
    """Types one character at a time, each once the field shows the one before."""
    for character in text:
        before = _region(m.screenshot(), box)
        m.type_text(character)
        m.wait_for_screen(lambda s: _region(s, box) != before, timeout=30)


@scenario(timeout=900)
def another_drivers_value_is_saved_with_f10_and_kept(run):
    m = run.machine()
    with m:
        _enter_setup(m)
        m.click(*_design(m, *ADVANCED_TAB))
        m.wait_for_trace(r"^lumo: form page shown, form 271A$", timeout=60)
        _settled(m)
        m.click(*_design(m, *ISCSI_ROW))
        m.wait_for_trace(r"^lumo: form page shown, form [0-9A-F]+$", timeout=60)
        _settled(m)
        m.screenshot("iscsi-page")
        m.click(*_design(m, *INITIATOR_NAME_FIELD))
        # The field edits once its border is in the accent; then the pointer goes out of the way.
        m.wait_for_screen(lambda s: _focused(s.pixel(*_design_point(s, *INITIATOR_NAME_EDGE))),
                          timeout=30)
        m.move(4, 4)
        _type_slowly(m, INITIATOR_NAME, INITIATOR_NAME_BOX)
        m.key("ret")
        m.screenshot("iscsi-name-typed")
        m.key("f10")
        m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(s.width // 10, s.height // 2) == DIALOG_BAND,
                          timeout=30, name="iscsi-save-and-reset")
        m.key("ret")
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
    wanted = (INITIATOR_NAME.encode("ascii"), INITIATOR_NAME.encode("utf-16-le"))
    kept = [v for v in m.variables() if any(w in bytes(v.data) for w in wanted)]
    assert kept, "the initiator name is in no variable after the reset"

    # After the reset the driver's form shows the name again.
    with m:
        _enter_setup(m)
        m.click(*_design(m, *ADVANCED_TAB))
        m.wait_for_trace(r"^lumo: form page shown, form 271A$", timeout=60)
        _settled(m)
        m.click(*_design(m, *ISCSI_ROW))
        m.wait_for_trace(r"^lumo: form page shown, form [0-9A-F]+$", timeout=60)
        m.move(4, 4)
        shown = _settled(m)
        m.screenshot("iscsi-after-reset")
        assert any(sum(p) > 450 for p in _region(shown, INITIATOR_TEXT)), \
            "the initiator name field is empty after the reset"
