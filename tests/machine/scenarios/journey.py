"""The whole machine, as a user goes through it: one journey from the power-on through setup,
a fan curve drawn by hand, a save, the setup password, a firmware update from the stick and the boot of Linux; and the power
failing while setup saves, after which the board still boots and setup still opens."""
import struct
import time
from pathlib import Path

from machine import MachineTimeout, scenario

SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
PASSWORDS_VENDOR = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
# The Vento variable: the CPU FAN's profile, and its manual curve's middle duty in type A.
VENTO_CPU_FAN_PROFILE, VENTO_CPU_FAN_MIDDLE_DUTY = 1, 9
MANUAL_PROFILE = 3
SHIPPED_MIDDLE_DUTY = 45
ADMINISTRATOR_PASSWORD = slice(40, 60)
SETUP_MODE_OFFSET = 436
ADVANCED_MODE = 0

PANEL = (0x1A, 0x1E, 0x24)
DIALOG_BAND = (0x2B, 0x2C, 0x2D)

FORM_MAIN = 10004
FORM_BOOT = 10015
FORM_TOOL = 10017
# The Advanced Mode's tabs from left to right.
TABS = [10003, FORM_MAIN, 10009, 10010, 10013, FORM_BOOT, FORM_TOOL, 10018]

# Places of the 1024 x 768 design: the boot priority entries of Lumo Mode (40 high, the first
# centred at y 478), the Setup Mode list on the Boot page, the Administrator Password row, the
# password dialog's Ok and the Tool page's update utility row.
BOOT_ENTRY_X, FIRST_BOOT_ENTRY_Y, BOOT_ENTRY_STEP = 867, 478, 40
SETUP_MODE_LIST = (634, 308)
ADMINISTRATOR_PASSWORD_ROW = (260, 367)
PASSWORD_OK = (560, 544)
FLASH_UTILITY_ROW = (260, 157)
# The Vento Control page: its Manual profile and Apply buttons, and the CPU FAN's middle curve
# point as shipped (40 degrees, 45 percent), in the middle of the point.
VENTO_MANUAL = (667, 593)
VENTO_APPLY = (692, 676)
VENTO_MIDDLE_POINT = (325 + 198 + 10, 244 + 135 + 10)
# The password dialog's two fields of a new password, by design line.
NEW_PASSWORD_LINE, CONFIRM_PASSWORD_LINE = 385, 435
PASSWORD = "lumo"


def _open_setup(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=120)


def _at(screen, x, y):
    """A point of the 1024 x 768 design on this screen."""
    return x * screen.width // 1024, y * screen.height // 768


def _click(m, x, y):
    m.click(*_at(m.screenshot(), x, y))


def _band_shown(s):
    """A popup's band lies across the middle of the screen (its left end is free of parts)."""
    return s.pixel(s.width // 10, s.height // 2) == DIALOG_BAND


def _settled(m, before=None, timeout=30):
    """The screen once it changed from `before` and two shots in a row agree."""
    last = None

    def calm(shot):
        nonlocal last
        same = last is not None and shot.rgb == last.rgb
        last = shot
        return same and (before is None or shot.rgb != before.rgb)
    return m.wait_for_screen(calm, timeout=timeout, interval=0.6)


def _tab_to(m, start, form):
    """From the tab row, tab by tab from `start` to `form`, waiting for each page."""
    step = 1 if TABS.index(form) > TABS.index(start) else -1
    for index in range(TABS.index(start) + step, TABS.index(form) + step, step):
        m.key("right" if step > 0 else "left")
        m.wait_for_trace(rf"^lumo: form page shown, form {TABS[index]:X}$", timeout=60)
        _settled(m)


def _mask_count(s, design_y):
    """How many mask characters the password field on that design line shows."""
    top, bottom = _at(s, 0, design_y - 12)[1], _at(s, 0, design_y + 12)[1]
    left = _at(s, 500, 0)[0]
    count, inside = 0, False
    for x in range(left + 4, left + 120):
        bright = any(s.pixel(x, y)[0] > 0xA0 for y in range(top, bottom))
        if bright and not inside:
            count += 1
        inside = bright
    return count


def _type_password(m, design_y, text):
    """Types into the focused field until its masks show every character: a key that arrives
    while the dialog is drawn again can be lost, and then the field is emptied and typed again."""
    for _ in range(3):
        m.type_text(text)
        try:
            m.wait_for_screen(lambda s: _mask_count(s, design_y) == len(text), timeout=10)
            return
        except MachineTimeout:
            m.key(*["backspace"] * 21)
            m.wait_for_screen(lambda s: _mask_count(s, design_y) == 0, timeout=10)
    raise AssertionError(f"the field on line {design_y} did not take {text!r}")


def _capsule(build):
    found = sorted(Path(build).glob("LUMO-*.CAP"))
    assert found, f"no update capsule in {build}"
    return found[0]


def _drag_second_boot_entry_to_the_top(m):
    shot = m.screenshot()
    x, first = _at(shot, BOOT_ENTRY_X, FIRST_BOOT_ENTRY_Y)
    _, second = _at(shot, BOOT_ENTRY_X, FIRST_BOOT_ENTRY_Y + BOOT_ENTRY_STEP)
    m.drag((x, second), (x, first - BOOT_ENTRY_STEP // 2), steps=(second - first) // 6 + 4)
    m.wait_for_trace(r"^lumo: boot priority reordered$", timeout=30)


def _curve_point_at(s, x, y):
    """A curve point's lit middle at (x, y) of the design."""
    r, g, b = s.pixel(*_at(s, x, y))
    return r < 0x60 and g > 0xC0 and b > 0xC0


def _raise_the_cpu_fan_curve(m):
    """F6 from Lumo Mode: the CPU FAN's manual curve, its middle point dragged up and applied."""
    m.move(4, 4)
    m.key("f6")
    m.wait_for_trace(r"^lumo: Vento Control shown$", timeout=30)
    time.sleep(1)
    _click(m, *VENTO_MANUAL)
    m.wait_for_trace(r"^lumo: fan 0E profile applied 03$", timeout=30)
    m.move(4, 4)
    # The page's fans keep turning: it never stands still, but the point shows where it is.
    shot = m.wait_for_screen(lambda s: _curve_point_at(s, *VENTO_MIDDLE_POINT), timeout=30)
    x, y = _at(shot, *VENTO_MIDDLE_POINT)
    m.drag((x, y), (x, y - 40), steps=8)
    m.wait_for_trace(r"^lumo: fan curve edited$", timeout=30)
    m.move(4, 4)
    m.wait_for_screen(lambda s: not _curve_point_at(s, *VENTO_MIDDLE_POINT), timeout=30)
    time.sleep(0.5)
    m.screenshot("journey-fan-curve")
    _click(m, *VENTO_APPLY)
    m.wait_for_trace(r"^board: fan 1 ", timeout=30)
    m.wait_for_trace(r"^lumo: fan 0E profile applied 03$", timeout=30)
    m.key("esc")
    m.wait_for_trace(r"^lumo: Vento Control left$", timeout=30)
    m.wait_for_screen(lambda s: s.pixel(*_at(s, 1000, 300)) == PANEL, timeout=30)


def _choose_advanced_mode_to_start_with(m):
    """The Boot page's Setup Mode list, and its first option."""
    before = m.screenshot()
    _click(m, *SETUP_MODE_LIST)
    before = _settled(m, before)
    m.screenshot("journey-setup-mode-list")
    m.key("up")
    before = _settled(m, before)
    m.key("ret")
    _settled(m, before)


def _set_administrator_password(m):
    _click(m, *ADMINISTRATOR_PASSWORD_ROW)
    m.wait_for_trace(r"^lumo: password dialog shown$", timeout=30)
    m.wait_for_screen(_band_shown, timeout=30)
    m.move(4, 4)  # the pointer stays clear of the fields
    _type_password(m, NEW_PASSWORD_LINE, PASSWORD)
    m.key("down")
    _type_password(m, CONFIRM_PASSWORD_LINE, PASSWORD)
    m.screenshot("journey-password")
    _click(m, *PASSWORD_OK)
    m.wait_for_trace(r"^lumo: password stored$", timeout=30)
    m.wait_for_screen(lambda s: not _band_shown(s), timeout=30)


def _save_screenshot(m):
    m.key("f12")
    m.wait_for_trace(r"^lumo: screenshot drive picker shown$", timeout=30)
    m.wait_for_screen(_band_shown, timeout=30, name="journey-screenshot-drive")
    m.key("ret")
    m.wait_for_trace(r"^lumo: screenshot saved$", timeout=60)
    before = _settled(m)
    m.key("ret")  # the message that says so
    m.wait_for_screen(lambda s: not _band_shown(s), timeout=30)
    _settled(m, before)


def _save_and_reset(m):
    m.key("f10")
    m.wait_for_trace(r"^lumo: settings changed since setup was entered: 1$", timeout=30)
    m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=30)
    m.wait_for_screen(_band_shown, timeout=30)
    _settled(m)
    m.screenshot("journey-save-and-reset")
    m.key("ret")


def _enter_password(m):
    m.wait_for_trace(r"^lumo: password prompt$", timeout=60)
    time.sleep(1)
    m.screenshot("journey-password-prompt")
    for key in PASSWORD:
        m.key(key)
        time.sleep(0.4)
    m.key("ret")


def _update_from_the_stick(m):
    """The Tool page's update utility: the stick, its capsule, and yes to the update."""
    _click(m, *FLASH_UTILITY_ROW)
    m.wait_for_trace(r"^lumo: flash utility$", timeout=60)
    before = _settled(m)
    m.screenshot("journey-update-utility")
    # The first press chooses the storage method, the second opens its page; a press that the
    # dialog did not take shows nothing, so Enter goes again until the dialog is gone.
    for _ in range(4):
        m.key("ret")
        try:
            m.wait_for_screen(lambda s: not _band_shown(s), timeout=5)
            break
        except MachineTimeout:
            continue
    before = _settled(m)
    # The drives: the platform's own file system, the stick, then the disk's system partition.
    m.key("down")
    before = _settled(m, before)
    m.key("ret")
    m.wait_for_trace(r"^lumo: flash utility drive 1$", timeout=30)
    before = _settled(m, before)
    m.screenshot("journey-stick-files")
    # Its folders EFI, loader and testsystem, then the capsule.
    for _ in range(3):
        m.key("down")
        before = _settled(m, before)
    m.key("ret")
    m.wait_for_trace(r"^lumo: flash utility entry 3$", timeout=30)
    before = _settled(m, before)
    m.key("ret")  # read it
    m.wait_for_trace(r"^board: firmware file is signed by the board's key$", timeout=60)
    _settled(m, before, timeout=60)
    m.screenshot("journey-update-question")
    m.key("ret")  # "Yes"
    m.wait_for_trace(r"^board: flash: the new image is written$", timeout=240)


@scenario(timeout=1200)
def a_journey_through_setup_a_password_an_update_and_linux_keeps_every_change(run):
    m = run.machine(stick_system=True, stick_files={"/LUMO-4012.CAP": _capsule(run.build)})
    with m:
        # Setup opens on the Lumo Mode dashboard as the board ships.
        _open_setup(m)
        m.wait_for_screen(lambda s: s.pixel(*_at(s, 1000, 300)) == PANEL, timeout=30)
        time.sleep(1)
        m.screenshot("journey-lumo-mode")
        _drag_second_boot_entry_to_the_top(m)
        time.sleep(1)
        m.screenshot("journey-boot-priority")
        _raise_the_cpu_fan_curve(m)

        # The Advanced Mode: its Boot page's Setup Mode becomes the Advanced Mode.
        m.open_advanced_mode()
        _settled(m)
        m.key("up")  # the focus goes to the tab row
        _settled(m)
        _tab_to(m, FORM_MAIN, FORM_BOOT)
        _choose_advanced_mode_to_start_with(m)
        m.screenshot("journey-setup-mode")
        m.key("up")
        _settled(m)
        _tab_to(m, FORM_BOOT, FORM_MAIN)
        _set_administrator_password(m)
        _save_screenshot(m)
        _save_and_reset(m)

        # After the reset setup asks for the password, then opens on the Advanced Mode.
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
        m.key("delete")
        m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
        _enter_password(m)
        m.wait_for_trace(rf"^lumo: form page shown, form {FORM_MAIN:X}$", timeout=120)
        m.wait_for_trace(r"^lumo: setup shown$", timeout=60)
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PANEL, timeout=30)
        m.screenshot("journey-advanced-mode-kept")
        entered = m.trace()
        assert "lumo: Lumo Mode shown" not in entered[entered.index("lumo: password prompt"):], \
            "setup opened on Lumo Mode after Advanced Mode was saved"

        m.key("up")
        _settled(m)
        _tab_to(m, FORM_MAIN, FORM_TOOL)
        _update_from_the_stick(m)

        # The utility resets by itself; the new firmware boots the stick first, as dragged.
        m.wait_for_trace(r"^board: flash interface of firmware 4012, status 0$", timeout=120)
        m.wait_for_trace(r"^lumo: boot option 2$", timeout=120)
        m.wait_for_trace(r"^testsystem: init reached$", timeout=300)
        current = m.wait_for_trace(r"^testsystem: BootCurrent (\w+)$", timeout=30).group(1)
        m.screenshot("journey-linux")
    assert current == "0200", f"BootCurrent is {current}, not the stick dragged to the top"

    order = m.variable("BootOrder").data
    numbers = [int.from_bytes(order[i:i + 2], "little") for i in range(0, len(order), 2)]
    assert numbers[:2] == [2, 1], f"BootOrder after the drag: {numbers}"
    setup = m.variable("Setup", SETUP_VENDOR)
    assert setup.data[SETUP_MODE_OFFSET] == ADVANCED_MODE, "Setup Mode was not kept"
    vento = m.variable("Vento", SETUP_VENDOR)
    assert vento.data[VENTO_CPU_FAN_PROFILE] == MANUAL_PROFILE, "the fan's Manual was not kept"
    assert vento.data[VENTO_CPU_FAN_MIDDLE_DUTY] > SHIPPED_MIDDLE_DUTY, \
        f"the raised curve point was not kept: {vento.data[VENTO_CPU_FAN_MIDDLE_DUTY]} percent"
    passwords = m.variable("VEDADASetup", PASSWORDS_VENDOR)
    assert any(passwords.data[ADMINISTRATOR_PASSWORD]), "no administrator password was kept"
    pictures = [p for p in m.usb_files() if p.upper().endswith(".BMP")]
    assert len(pictures) == 1, f"pictures on the stick: {m.usb_files()}"
    picture = m.usb_file(pictures[0])
    assert picture[:2] == b"BM" and struct.unpack_from("<HH", picture, 26) == (1, 32), \
        f"{pictures[0]} is no 32-bit picture"
    new = (Path(run.build) / "lumo-capsule.fv").read_bytes()
    assert m.flash_path.read_bytes()[:len(new)] == new, "the flash does not hold the new volume"


@scenario(timeout=900)
def power_cut_while_setup_saves_leaves_a_board_that_boots_and_opens_setup(run):
    m = run.machine()
    # Each cut comes a little later into the save: the first while the dialog closes, the last
    # while the variables are written.
    for delay in (0.2, 0.8, 1.6):
        m.power_on()
        _open_setup(m)
        m.open_advanced_mode()
        m.key("f10")
        m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=60)
        time.sleep(1)
        m.key("ret")
        time.sleep(delay)
        m.kill()
        setup = m.variable("Setup", SETUP_VENDOR)
        assert setup is None or len(setup.data) == 455, f"Setup after a cut: {setup}"
    # After the last cut the board powers on, waits for the setup key and opens setup again.
    m.power_on()
    _open_setup(m)
    m.screenshot("setup-after-power-cuts")
    m.power_off()
