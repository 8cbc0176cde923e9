"""Lumo Mode: the board ships with setup opening on the dashboard; "Switch all" trades the tuning
panel for a taller boot list and back; a memory profile picked in R.A.V.O. is applied; F7 switches to the Advanced Mode and back; a boot entry dragged to the top of the boot priority list reaches BootOrder with
F10."""
import time

from machine import scenario

GROUND = (0x15, 0x18, 0x1D)
PANEL = (0x1A, 0x1E, 0x24)
DIALOG_BAND = (0x2B, 0x2C, 0x2D)
BUTTON = ((0x26, 0x30, 0x3A), (0x2F, 0x3B, 0x47))  # as it rests, and focused or pointed at
# "Switch all" in the boot priority panel's title row, below the tuning panel or at the top.
SWITCH_X, SWITCH_BELOW_Y, SWITCH_TOP_Y = 944, 435, 125
# The memory profile's list in the R.A.V.O. panel.
PROFILE_X, PROFILE_Y = 85, 414


def _enter_lumo_mode(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    entries = int(m.wait_for_trace(r"^lumo: boot priority entries ([0-9A-F]+)$",
                                   timeout=120).group(1), 16)
    m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=30)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=60)
    # The dashboard's boot priority panel stands at the right.
    m.wait_for_screen(lambda s: s.pixel(s.width * 1000 // 1024, s.height * 300 // 768) == PANEL,
                      timeout=30)
    return entries


def _switch_all_at(s, y):
    x, y = _at(s, SWITCH_X, y)
    return s.pixel(x, y) in BUTTON


@scenario(timeout=400)
def factory_state_opens_lumo_mode_and_f7_switches_both_ways(run):
    with run.machine() as m:
        _enter_lumo_mode(m)
        time.sleep(2)
        screen = m.screenshot("lumo-mode")
        assert _switch_all_at(screen, SWITCH_BELOW_Y), "no Switch all below the tuning panel"
        # "Switch all" gives the boot priority list the whole column, and a second press
        # puts the tuning panel back.
        m.click(*_at(screen, SWITCH_X, SWITCH_BELOW_Y))
        m.wait_for_screen(lambda s: _switch_all_at(s, SWITCH_TOP_Y)
                          and s.pixel(*_at(s, SWITCH_X - 120, SWITCH_BELOW_Y)) == PANEL,
                          timeout=30, name="lumo-boot-list-alone")
        m.click(*_at(screen, SWITCH_X, SWITCH_TOP_Y))
        m.wait_for_screen(lambda s: _switch_all_at(s, SWITCH_BELOW_Y), timeout=30,
                          name="lumo-tuning-back")
        # The memory profile: both of the board's profiles are offered before "Disabled".
        m.click(*_at(screen, PROFILE_X, PROFILE_Y))
        time.sleep(1)
        m.screenshot("lumo-profiles")
        m.key("up")
        time.sleep(0.3)
        m.key("up")
        time.sleep(0.3)
        m.key("ret")
        m.wait_for_trace(r"^lumo: memory profile option 0$", timeout=30)
        time.sleep(1)
        m.screenshot("lumo-profile-1")
        m.key("f7")
        m.wait_for_trace(r"^lumo: Advanced Mode shown$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PANEL, timeout=30)
        m.screenshot("lumo-advanced")
        m.key("f7")
        m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=30)
        time.sleep(1)
        m.screenshot("lumo-again")


def _at(screen, x, y):
    """A point of the 1024 x 768 design on this screen."""
    return x * screen.width // 1024, y * screen.height // 768


# The boot priority entries: 40 high from y 458 of the design, centred at x 867.
ENTRY_X = 867
FIRST_ENTRY_Y = 478
ENTRY_STEP = 40


def _boot_order_after_a_drag(run, load_defaults):
    """The second boot entry dragged to the top, the optimized defaults loaded or not, then F10
    and "Ok": the numbers of BootOrder after the reset."""
    m = run.machine()
    with m:
        entries = _enter_lumo_mode(m)
        assert entries >= 2, f"only {entries} boot entries shown"
        screen = m.wait_for_screen(lambda s: True, timeout=10)
        x, first = _at(screen, ENTRY_X, FIRST_ENTRY_Y)
        _, second = _at(screen, ENTRY_X, FIRST_ENTRY_Y + ENTRY_STEP)
        time.sleep(1)
        m.screenshot("boot-priority-before")
        # The second entry, pressed and moved above the first in small steps.
        m.move(x, second)
        time.sleep(0.3)
        m.button_down()
        time.sleep(0.3)
        for y in range(second, first - ENTRY_STEP // 2, -6):
            m.move(x, y)
            time.sleep(0.1)
        m.button_up()
        m.wait_for_trace(r"^lumo: boot priority reordered$", timeout=30)
        time.sleep(1)
        m.screenshot("boot-priority-dragged")
        if load_defaults:
            m.key("f5")
            m.wait_for_trace(r"^lumo: question asked, code 5$", timeout=30)
            m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == DIALOG_BAND,
                              timeout=30)
            m.key("ret")
            m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=30)
            time.sleep(1)
        # F10 opens the same review of the changes as on the Advanced Mode.
        m.key("f10")
        m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == DIALOG_BAND,
                          timeout=30, name="save-and-reset")
        m.key("ret")
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
    order = m.variable("BootOrder")
    assert order is not None, "no BootOrder"
    return [int.from_bytes(order.data[i:i + 2], "little") for i in range(0, len(order.data), 2)]


@scenario(timeout=400)
def a_dragged_boot_entry_reaches_boot_order_with_f10(run):
    numbers = _boot_order_after_a_drag(run, load_defaults=False)
    # The board's two options, Boot0001 first as the board writes them, change places.
    assert numbers[:2] == [2, 1], f"BootOrder after the drag: {numbers}"


@scenario(timeout=400)
def the_optimized_defaults_take_the_place_of_a_dragged_order(run):
    numbers = _boot_order_after_a_drag(run, load_defaults=True)
    assert numbers[:2] == [1, 2], f"BootOrder after the drag and the defaults: {numbers}"


# The bottom bar's "Search on FAQ", the note it shows above it, and the tuning gauge.
FAQ_BUTTON = (91, 738)
FAQ_NOTE = (200, 690)
GAUGE = (800, 206)


def _note_shown(s):
    r, g, b = s.pixel(*_at(s, *FAQ_NOTE))
    return min(r, g, b) > 0x60


@scenario(timeout=400)
def the_dashboard_buttons_show_the_faq_note_step_the_preset_and_load_the_defaults(run):
    with run.machine() as m:
        _enter_lumo_mode(m)
        screen = m.wait_for_screen(lambda s: not _note_shown(s), timeout=30)
        # The note stands while the pointer rests on the button, and goes when it leaves.
        m.move(*_at(screen, *FAQ_BUTTON))
        m.wait_for_screen(_note_shown, timeout=30, name="lumo-faq-note")
        m.move(*_at(screen, 500, 300))
        m.wait_for_screen(lambda s: not _note_shown(s), timeout=30)
        # A click on the gauge steps to the next preset, whose pictures change over.
        m.click(*_at(screen, *GAUGE))
        m.wait_for_trace(r"^lumo: tuning preset [0-3]$", timeout=30)
        time.sleep(1)
        m.screenshot("lumo-preset-next")
        # F5 asks for the optimized defaults; after them the boot list is built again and the
        # preset is the one the settings hold.
        m.key("f5")
        m.wait_for_trace(r"^lumo: question asked, code 5$", timeout=30)
        m.screenshot("lumo-defaults-question")
        m.key("ret")
        m.wait_for_trace(r"^lumo: boot priority entries ([0-9A-F]+)$", timeout=30)
        m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=30)
        time.sleep(1)
        m.screenshot("lumo-defaults-loaded")


# The bottom bar's buttons, which every language writes in its own words.
LUMO_BOTTOM_BUTTONS = (414, 722, 1008, 752)


def _buttons_region(s):
    x0, y0, x1, y1 = LUMO_BOTTOM_BUTTONS
    sx, sy = s.width / 1024, s.height / 768
    return [s.pixel(x, y) for y in range(int(y0 * sy), int(y1 * sy))
            for x in range(int(x0 * sx), int(x1 * sx), 2)]


SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"


@scenario(timeout=900)
def a_chosen_language_that_the_platform_drops_comes_back_at_the_next_start(run):
    """The platform puts PlatformLang back to one of its own two languages as it starts; a
    language chosen in setup earlier (kept in setup's own copy) is shown again, in both modes."""
    m = run.machine()
    seen = {}
    for code in ("en-US", "de-DE", "ja-JP", "ko-KR"):
        if code != "en-US":
            m.set_variable("LumoLanguage", code.encode() + b"\0", guid=SETUP_VENDOR)
        with m:
            _enter_lumo_mode(m)
            m.move(4, 4)
            shot = _settled_screen(m, f"lumo-{code}")
            seen[code] = _buttons_region(shot)
            for other, region in seen.items():
                assert other == code or region != seen[code], f"{code} reads as {other}"
            m.key("f7")
            m.wait_for_trace(r"^lumo: Advanced Mode shown$", timeout=30)
            m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PANEL,
                              timeout=30)
            _settled_screen(m, f"advanced-{code}")
        if code != "en-US":
            language = m.variable("PlatformLang")
            assert language is not None and bytes(language.data).rstrip(b"\0") == code.encode(), \
                f"PlatformLang is {language}"


def _settled_screen(m, name):
    """The screen once the bottom bar stands still over two shots."""
    last = None

    def calm(shot):
        nonlocal last
        now = _buttons_region(shot)
        same = now == last
        last = now
        return same

    m.wait_for_screen(calm, timeout=30, interval=0.6)
    return m.screenshot(name)
