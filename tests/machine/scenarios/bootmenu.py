"""Booting from inside setup: F8 on the Lumo Mode dashboard opens "Boot Menu", and a line
chosen there boots that device at once. A device tool's form among the setup tabs asks the browser
to leave it, which on a top page shows the front page; its Boot page writes a dragged boot order
and its BBS menu lists the boot targets. The board's options are Boot0001 (its disk's system
partition) and Boot0002 (any USB stick)."""
import re
import time

from machine import MachineTimeout, scenario

DIALOG_BAND = (0x2B, 0x2C, 0x2D)
POPUP_BAND = DIALOG_BAND
GROUND = (0x15, 0x18, 0x1D)
START_BUTTON = (0x26, 0x30, 0x3A)
# The front page's column of buttons: 420 wide from x 302, 92 high every 104 from y 136.
COLUMN_X = 512
BUTTON_TOP, BUTTON_STEP, BUTTON_HEIGHT = 136, 104, 92
ENTER_SETUP, CONTINUE, BOOT_PAGE, BBS_MENU = 0, 1, 3, 4
# The question's Cancel button.
CANCEL_X, CANCEL_Y = 725, 551
# The Boot page's entries: 50 high every 60 from y 130, centred at x 605.
ENTRY_X, FIRST_ENTRY_Y, ENTRY_STEP = 605, 155, 60


def _at(screen, x, y):
    """A point of the 1024 x 768 design on this screen."""
    return x * screen.width // 1024, y * screen.height // 768


def _enter_setup(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=120)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=60)
    time.sleep(2)


def _band_shown(s):
    return s.pixel(s.width // 2, s.height // 2) == DIALOG_BAND


def _button_centre(screen, index):
    return _at(screen, COLUMN_X, BUTTON_TOP + index * BUTTON_STEP + BUTTON_HEIGHT // 2)


# The volume whose setup pages include the device tool's form (form 1), with its two check
# boxes: "Discard and leave" (question 2101) and "Save and leave" (2102).
LEAVE_VOLUME = "lumo-leave-request.fv"
DEVICE_TOOL_FORM = 1
# The rows' switches, by question.
TOOL_ROWS = {"2101": 129, "2102": 159}


def _to_device_tool(m):
    """From the Advanced Mode's first row to the device tool's tab, one tab at a time."""
    m.key("up")
    time.sleep(1)
    for direction in ("right", "left"):
        for _ in range(12):
            m.key(direction)
            try:
                shown = m.wait_for_trace(r"^lumo: form page shown, form ([0-9A-F]+)$", timeout=10)
            except MachineTimeout:
                break  # the last tab this way
            if int(shown.group(1), 16) == DEVICE_TOOL_FORM:
                time.sleep(1)
                return
            time.sleep(0.5)
    raise AssertionError("no tab shows the device tool's form")


def _leave_by_the_device_tool(m, question="2101"):
    """The device tool's check box asks the browser to leave its page; on a top page that is
    the question whether to show the front page (code 16), which Ok answers."""
    m.open_advanced_mode()
    time.sleep(1)
    _to_device_tool(m)
    screen = m.screenshot()
    # The switch's "On" half; the click focuses the row and turns it on.
    m.click(*_at(screen, 522, TOOL_ROWS[question]))
    m.wait_for_trace(rf"^lumo: row focused, question {question}$", timeout=30)
    m.wait_for_trace(r"^leave request probe: (discard|save) and leave asked$", timeout=30)
    m.wait_for_trace(r"^lumo: question asked, code 10$", timeout=30)
    m.wait_for_screen(_band_shown, timeout=30, name="show-front-page-question")
    time.sleep(0.5)
    m.key("ret")
    m.wait_for_trace(r"^lumo: front page shown$", timeout=30)


@scenario(timeout=600)
def f8_on_lumo_mode_opens_the_boot_menu_and_a_pick_boots_it(run):
    # The disk's system partition is empty, the stick holds the test system: the second line
    # of the menu is the stick, and only a boot of that line reaches the test system.
    with run.machine(disk_system=False, stick_system=True) as m:
        _enter_setup(m)
        m.key("f8")
        m.wait_for_trace(r"^lumo: boot menu shown$", timeout=30)
        m.wait_for_screen(_band_shown, timeout=30, name="boot-menu")
        time.sleep(1)
        m.screenshot("boot-menu-popup")
        # Esc closes it, and the dashboard's "Boot Menu(F8)" opens it again.
        m.key("esc")
        m.wait_for_screen(lambda s: not _band_shown(s), timeout=30, name="boot-menu-closed")
        screen = m.screenshot()
        m.click(*_at(screen, 867, 670))
        m.wait_for_screen(_band_shown, timeout=30, name="boot-menu-by-button")
        time.sleep(1)
        m.key("down")
        time.sleep(1)
        m.key("ret")
        m.wait_for_trace(r"^lumo: boot menu boots entry 1$", timeout=30)
        m.wait_for_trace(r"^testsystem: init reached$", timeout=300)
        current = m.wait_for_trace(r"^testsystem: BootCurrent (\w+)$", timeout=30)
        assert current.group(1) == "0200", f"BootCurrent is {current.group(1)}, not the stick's"


@scenario(timeout=600)
def a_drivers_leave_request_shows_the_front_page_whose_boot_page_saves_a_dragged_order(run):
    m = run.machine(volume=LEAVE_VOLUME)
    with m:
        _enter_setup(m)
        _leave_by_the_device_tool(m)
        screen = m.wait_for_screen(
            lambda s: s.pixel(*_button_centre(s, 0)) in (START_BUTTON, GROUND) and
            s.pixel(*_at(s, 100, 400)) == GROUND, timeout=30, name="front-page")
        time.sleep(1)
        m.screenshot("front-page")

        # The BBS menu lists the board's two boot targets; its back button asks, Ok returns.
        m.click(*_button_centre(screen, BBS_MENU))
        entries = int(m.wait_for_trace(r"^lumo: BBS menu entries ([0-9A-F]+)$", timeout=30)
                      .group(1), 16)
        m.wait_for_trace(r"^lumo: BBS menu shown$", timeout=30)
        assert entries >= 2, f"the BBS menu lists {entries} entries"
        time.sleep(1)
        m.screenshot("bbs-menu")
        m.key("esc")
        m.wait_for_screen(_band_shown, timeout=30, name="bbs-menu-question")
        m.key("ret")
        m.wait_for_trace(r"^lumo: front page shown$", timeout=30)
        time.sleep(1)

        # The Boot page: the second entry dragged above the first, Ok on the question.
        m.click(*_button_centre(screen, BOOT_PAGE))
        m.wait_for_trace(r"^lumo: boot page shown$", timeout=30)
        time.sleep(1)
        m.screenshot("boot-page")
        x, first = _at(screen, ENTRY_X, FIRST_ENTRY_Y)
        _, second = _at(screen, ENTRY_X, FIRST_ENTRY_Y + ENTRY_STEP)
        m.move(x, second)
        time.sleep(0.3)
        m.button_down()
        time.sleep(0.3)
        for y in range(second, first - ENTRY_STEP // 2, -6):
            m.move(x, y)
            time.sleep(0.1)
        m.button_up()
        m.wait_for_trace(r"^lumo: boot page order, first option 2$", timeout=30)
        time.sleep(1)
        m.screenshot("boot-page-dragged")
        # Cancel on the question stays on the Boot page, with the dragged order.
        m.key("esc")
        m.wait_for_screen(_band_shown, timeout=30, name="boot-page-question")
        m.click(*_at(screen, CANCEL_X, CANCEL_Y))
        m.wait_for_screen(lambda s: not _band_shown(s) and
                          s.pixel(*_at(s, ENTRY_X + 200, FIRST_ENTRY_Y)) == START_BUTTON,
                          timeout=30, name="boot-page-after-cancel")
        time.sleep(1)
        m.key("esc")
        m.wait_for_screen(_band_shown, timeout=30, name="boot-page-question-again")
        m.key("ret")
        m.wait_for_trace(r"^lumo: boot page order saved, status 0$", timeout=30)
        m.wait_for_trace(r"^lumo: front page shown$", timeout=30)
        time.sleep(1)

        # "Enter Setup" opens the setup screens again, and leaving them comes back here.
        m.click(*_button_centre(screen, ENTER_SETUP))
        m.wait_for_trace(r"^lumo: front page enters setup, status 0$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(*_button_centre(s, 0)) != START_BUTTON, timeout=30,
                          name="setup-again")
        time.sleep(1)
        _leave_by_the_device_tool(m, question="2102")
        m.wait_for_screen(lambda s: s.pixel(*_button_centre(s, 0)) == START_BUTTON, timeout=30,
                          name="front-page-again")
        time.sleep(1)

        # "Continue Booting" leaves setup; the machine boots by the new order.
        m.click(*_button_centre(screen, CONTINUE))
        m.wait_for_trace(r"^lumo: setup left$", timeout=60)
        m.wait_for_trace(r"^lumo: boot option 2$", timeout=120)
    order = m.variable("BootOrder")
    assert order is not None, "no BootOrder"
    numbers = [int.from_bytes(order.data[i:i + 2], "little") for i in range(0, len(order.data), 2)]
    assert numbers[:2] == [2, 1], f"BootOrder after the Boot page: {numbers}"


FP_LAYOUT_ORDER_GUID = "4DB88A62-6721-47A0-9082-280B00323594"


def _first_button_rows(m):
    """The first button's row at each build of the front page so far, as traced."""
    rows = []
    for line in m.trace():
        found = re.search(r"^lumo: front page order, first row ([0-9A-F]+)$", line)
        if found:
            rows.append(int(found.group(1), 16))
    return rows


def _to_front_page(m):
    _leave_by_the_device_tool(m)
    return m.wait_for_screen(lambda s: s.pixel(*_button_centre(s, 0)) == START_BUTTON,
                             timeout=30)


@scenario(timeout=600)
def a_dragged_front_page_button_keeps_its_place_after_a_save(run):
    m = run.machine(volume=LEAVE_VOLUME)
    with m:
        _enter_setup(m)
        assert _first_button_rows(m) == [5], f"a first start: {_first_button_rows(m)}"
        screen = _to_front_page(m)
        time.sleep(1)
        # The BBS menu's button, pressed and moved above the first button in small steps.
        x, top = _button_centre(screen, 0)
        _, bottom = _button_centre(screen, BBS_MENU)
        m.move(x, bottom)
        time.sleep(0.3)
        m.button_down()
        time.sleep(0.3)
        for y in range(bottom, top - BUTTON_STEP // 2, -8):
            m.move(x, y)
            time.sleep(0.1)
        m.button_up()
        m.wait_for_trace(r"^lumo: front page order taken, first row 9$", timeout=30)
        time.sleep(1)
        m.screenshot("front-page-dragged")
        # The order waits for a save: setup again, F10 and Ok.
        m.click(*_button_centre(screen, 1))  # "Enter Setup" is second now
        m.wait_for_trace(r"^lumo: front page enters setup, status 0$", timeout=30)
        time.sleep(1)
        m.key("f10")
        m.wait_for_screen(_band_shown, timeout=30, name="save-and-reset")
        m.key("ret")
        m.wait_for_trace(r"^lumo: front page order saved, status 0$", timeout=60)
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
        m.key("delete")
        m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
        m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
        rows = _first_button_rows(m)
        assert rows[-1:] == [9], f"the front page's first rows, the last after the save: {rows}"
        time.sleep(2)
        _to_front_page(m)
        time.sleep(1)
        m.screenshot("front-page-after-reset")
    stored = m.variable("FPLayoutOrder", FP_LAYOUT_ORDER_GUID)
    assert stored is not None, "no FPLayoutOrder"
    rows = [int.from_bytes(stored.data[i:i + 2], "little") for i in range(0, len(stored.data), 2)]
    assert rows == [9, 5, 6, 7, 8], f"FPLayoutOrder holds {rows}"


SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"


@scenario(timeout=600)
def legacy_devices_in_the_boot_menu_and_the_bbs_menu_fail_cleanly_and_come_back(run):
    """With CSM in force the board's BBS table adds one legacy option per device type behind
    Boot0001 and Boot0002. Both menus list them; the board has no compatibility module, so a
    legacy pick reports its device, fails, and the menu comes back."""
    m = run.machine(volume=LEAVE_VOLUME)
    m.set_variable("ForceCsmEnable", b"\x01", guid=SETUP_VENDOR, attributes=0x3)
    with m:
        m.wait_for_trace(r"^board: legacy boot options in place$", timeout=90)
        _enter_setup(m)
        m.key("f8")
        m.wait_for_trace(r"^lumo: boot menu shown$", timeout=30)
        # Six lines fill the list down past the middle: the band shows below it.
        below_list = lambda s: s.pixel(*_at(s, 512, 520)) == POPUP_BAND  # noqa: E731
        m.wait_for_screen(below_list, timeout=30, name="boot-menu-with-legacy")
        time.sleep(1)
        m.screenshot("boot-menu-with-legacy")
        m.key("esc")
        m.wait_for_screen(lambda s: not below_list(s), timeout=30, name="boot-menu-closed")
        time.sleep(1)

        _leave_by_the_device_tool(m)
        screen = m.wait_for_screen(lambda s: s.pixel(*_button_centre(s, 0)) == START_BUTTON,
                                   timeout=30, name="front-page")
        time.sleep(1)
        m.click(*_button_centre(screen, BBS_MENU))
        entries = int(m.wait_for_trace(r"^lumo: BBS menu entries ([0-9A-F]+)$", timeout=30)
                      .group(1), 16)
        m.wait_for_trace(r"^lumo: BBS menu shown$", timeout=30)
        assert entries == 6, f"the BBS menu lists {entries} entries"
        time.sleep(1)
        shown = m.screenshot("bbs-menu-with-legacy")
        # The third entry is the first legacy one: the SATA disk's.
        m.click(*_at(screen, ENTRY_X, FIRST_ENTRY_Y + 2 * ENTRY_STEP))
        m.wait_for_trace(r"^lumo: BBS menu boots entry 2$", timeout=30)
        disk = m.wait_for_trace(r"^board: legacy boot of (.*), priority 0$", timeout=30)
        assert disk.group(1) == "P0: QEMU HARDDISK", disk.group(1)
        m.wait_for_trace(r"^lumo: BBS menu entry returned, status 8000000000000003$", timeout=30)
        m.wait_for_screen(lambda s: s.rgb == shown.rgb or
                          s.pixel(*_at(s, ENTRY_X, FIRST_ENTRY_Y + 5 * ENTRY_STEP)) ==
                          shown.pixel(*_at(shown, ENTRY_X, FIRST_ENTRY_Y + 5 * ENTRY_STEP)),
                          timeout=30, name="bbs-menu-back")
        time.sleep(1)
        m.screenshot("bbs-menu-after-legacy-boot")
