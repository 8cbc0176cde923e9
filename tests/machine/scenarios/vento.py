"""The Vento Control page: F6 opens it on the CPU FAN, which offers no type switch; a profile is
programmed into the board's hardware monitor at once and reaches `Vento` with F10; in Manual a
dragged point enables "Undo" and "Apply", and "Undo" puts the point back and disables both; the
chassis fan's type switch brings Fan off in DC; Lumo Mode opens the page too, and "Optimize All"
has the board's fan module store its calibration at once. Every click or key waits for the trace
line or the screen of what it brings before the next one goes out."""
import time

from machine import scenario

SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
CALIBRATION_VENDOR = "948343AC-A700-4FAB-91C1-AC27C16A0CC3"
PAGE_AREA = (0x1A, 0x1E, 0x24)
DIALOG_BAND = (0x2B, 0x2C, 0x2D)

# Places on the 1024 x 768 design: the profile buttons' middles, "Undo" and "Apply", the
# fan-type switch's halves and the curve area's origin.
SILENT = (412, 593)
MANUAL = (667, 593)
UNDO = (368, 676)
APPLY = (692, 676)
TYPE_PWM = (681, 217)
TYPE_DC = (775, 217)
CHA1_FAN = (197, 343)
EXIT = (830, 676)
FAN_OFF_LABEL = (830, 604)
FAN_OFF_BOX = (774, 604)
LUMO_VENTO = (634, 473)
LUMO_PANEL = (0x1A, 0x1E, 0x24)
OPTIMIZE_ALL = (197, 254)
# The frame's "Vento Control(F6)" button, and where its tooltip goes below it; the same below
# the Lumo Mode's fan panel button.
FRAME_VENTO = (822, 57)
TIP_BOX = (760, 80, 90, 14)
LUMO_TIP_BOX = (566, 492, 90, 14)
CURVE_ORIGIN = (325, 244)
# The CPU FAN's shipped manual curve puts its middle point at 40 degrees and 45 percent: graph
# pixel (198, 135), and the point's middle 10 pixels further in.
MIDDLE_POINT = (CURVE_ORIGIN[0] + 198 + 10, CURVE_ORIGIN[1] + 135 + 10)


def _at(screen, x, y):
    return int(x * screen.width / 1024), int(y * screen.height / 768)


def _click(m, x, y):
    screen = m.screenshot()
    m.click(*_at(screen, x, y))


def _open_fan_page(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
    m.open_advanced_mode()
    m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PAGE_AREA, timeout=30)
    m.move(4, 4)
    m.key("f6")
    # The first fan of the table is selected, and it has no choice of type.
    m.wait_for_trace(r"^lumo: fan 0E selected, type 02$", timeout=30)
    m.wait_for_trace(r"^lumo: Vento Control shown$", timeout=30)
    # The pointer rests away from the page's parts.
    m.move(4, 4)
    return m.wait_for_screen(lambda s: True, timeout=10)


def _bright_text(s, x, y, width=110, height=24):
    """Whether a button whose middle is at (x, y) of the design shows white (usable) text."""
    left, top = _at(s, x - width // 2, y - height // 2)
    right, bottom = _at(s, x + width // 2, y + height // 2)
    return any(min(s.pixel(px, py)) > 0xD0 for px in range(left, right, 2)
               for py in range(top, bottom, 2))


def _point_at(s, x, y):
    """A curve point's lit middle at (x, y) of the design."""
    r, g, b = s.pixel(*_at(s, x, y))
    return r < 0x60 and g > 0xC0 and b > 0xC0


def _any_text(s, x, y, width=60, height=16):
    """Whether a label whose middle is at (x, y) of the design shows any text."""
    left, top = _at(s, x - width // 2, y - height // 2)
    right, bottom = _at(s, x + width // 2, y + height // 2)
    return any(min(s.pixel(px, py)) > 0x60 for px in range(left, right)
               for py in range(top, bottom))


def _ticked(s):
    """The Fan off box drawn ticked: its accent rim."""
    left, top = _at(s, FAN_OFF_BOX[0] - 9, FAN_OFF_BOX[1] - 9)
    right, bottom = _at(s, FAN_OFF_BOX[0] + 9, FAN_OFF_BOX[1] + 9)
    return any(s.pixel(px, py)[0] < 0x30 and s.pixel(px, py)[1] > 0xC0
               for px in range(left, right) for py in range(top, bottom))


def _undo_and_apply(s):
    return _bright_text(s, *UNDO) and _bright_text(s, *APPLY)


def _neither(s):
    return not _bright_text(s, *UNDO) and not _bright_text(s, *APPLY)


def _region(s, x, y, width, height):
    left, top = _at(s, x, y)
    right, bottom = _at(s, x + width, y + height)
    return [s.pixel(px, py) for px in range(left, right, 3) for py in range(top, bottom, 3)]


@scenario(timeout=600)
def f6_opens_the_cpu_fan_and_a_profile_is_programmed_at_once_and_saved(run):
    m = run.machine()
    with m:
        screen = _open_fan_page(m)
        time.sleep(1)
        screen = m.screenshot("vento-page")
        # No fan-type switch above the CPU FAN's graph: the sheet shows there.
        switch = screen.pixel(*_at(screen, *TYPE_PWM))
        assert max(switch) < 0x30, f"a type switch is shown for the CPU FAN: {switch}"
        _click(m, *SILENT)
        # Silent starts the CPU FAN 5 degrees later than Standard, at 30 degrees from its
        # Standard start duty of 70, in the two-slope form; the chip has it before the page
        # reports the profile applied.
        m.wait_for_trace(r"^board: fan 1 auto 01 stop 80 start 1E duty 46 ", timeout=30)
        m.wait_for_trace(r"^lumo: fan 0E profile applied 01$", timeout=30)
        m.move(4, 4)
        time.sleep(1)
        m.screenshot("vento-silent")
        m.key("esc")
        m.wait_for_trace(r"^lumo: Vento Control left$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PAGE_AREA, timeout=30)
        # The frame's button explains itself below the button.
        plain = _region(m.screenshot(), *TIP_BOX)
        m.move(*_at(screen, *FRAME_VENTO))
        m.wait_for_screen(lambda s: _region(s, *TIP_BOX) != plain, timeout=30,
                          name="vento-tooltip")
        m.move(4, 4)
        m.key("f10")
        m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(s.width // 10, s.height // 2) == DIALOG_BAND,
                          timeout=30, name="vento-save")
        m.key("ret")
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
    vento = m.variable("Vento", SETUP_VENDOR)
    assert vento is not None, "no Vento variable"
    assert (vento.data[0], vento.data[1]) == (3, 1), f"Vento starts {list(vento.data[:2])}"


@scenario(timeout=600)
def a_dragged_point_enables_undo_and_apply_and_undo_puts_it_back(run):
    with run.machine() as m:
        _open_fan_page(m)
        _click(m, *MANUAL)
        m.wait_for_trace(r"^lumo: fan 0E profile applied 03$", timeout=30)
        m.move(4, 4)
        screen = m.wait_for_screen(lambda s: _neither(s) and _point_at(s, *MIDDLE_POINT),
                                   timeout=30, name="vento-manual")
        # The middle point, pressed and moved up in small steps.
        x, y = _at(screen, *MIDDLE_POINT)
        m.drag((x, y), (x, y - 40), steps=8)
        m.wait_for_trace(r"^lumo: fan curve edited$", timeout=30)
        m.move(4, 4)
        m.wait_for_screen(lambda s: _undo_and_apply(s) and not _point_at(s, *MIDDLE_POINT),
                          timeout=30, name="vento-dragged")
        _click(m, *UNDO)
        m.wait_for_trace(r"^lumo: fan curve put back$", timeout=30)
        m.move(4, 4)
        # The point is where it was before the drag.
        m.wait_for_screen(lambda s: _neither(s) and _point_at(s, *MIDDLE_POINT), timeout=30,
                          name="vento-undone")
        # The chassis fan has the type switch, on its PWM half; in DC its set offers Fan off,
        # although the CPU FAN's profile buttons were used before.
        _click(m, *CHA1_FAN)
        m.wait_for_trace(r"^lumo: fan 0F selected, type 00$", timeout=30)
        m.move(4, 4)
        m.wait_for_screen(lambda s: max(s.pixel(*_at(s, *TYPE_PWM))) > 0x30
                          and not _bright_text(s, *FAN_OFF_LABEL, width=60, height=16),
                          timeout=30, name="vento-chassis-fan")
        _click(m, *TYPE_DC)
        m.wait_for_trace(r"^lumo: fan 0F type 01$", timeout=30)
        m.wait_for_trace(r"^lumo: fan 0F profile applied 00$", timeout=30)
        m.move(4, 4)
        m.wait_for_screen(lambda s: _any_text(s, *FAN_OFF_LABEL), timeout=30,
                          name="vento-chassis-dc")
        # In Manual it can be ticked; "Undo" takes the tick back with the points.
        _click(m, *MANUAL)
        m.wait_for_trace(r"^lumo: fan 0F profile applied 03$", timeout=30)
        m.move(4, 4)
        m.wait_for_screen(lambda s: _bright_text(s, *FAN_OFF_LABEL, width=60, height=16),
                          timeout=30)
        _click(m, *FAN_OFF_BOX)
        m.wait_for_trace(r"^lumo: fan 0F off 01$", timeout=30)
        m.move(4, 4)
        m.wait_for_screen(lambda s: _ticked(s) and _undo_and_apply(s), timeout=30,
                          name="vento-fan-off")
        _click(m, *UNDO)
        m.wait_for_trace(r"^lumo: fan curve put back$", timeout=30)
        m.move(4, 4)
        m.wait_for_screen(lambda s: not _ticked(s) and _neither(s), timeout=30,
                          name="vento-fan-off-undone")


@scenario(timeout=600)
def lumo_mode_opens_the_page_with_f6_and_its_button_and_gets_it_back(run):
    m = run.machine()
    with m:
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
        m.key("delete")
        m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=120)
        m.wait_for_trace(r"^lumo: setup shown$", timeout=60)
        m.wait_for_screen(lambda s: s.pixel(*_at(s, 1000, 300)) == LUMO_PANEL, timeout=30,
                          name="vento-lumo-button")
        m.key("f6")
        m.wait_for_trace(r"^lumo: fan 0E selected, type 02$", timeout=30)
        m.wait_for_trace(r"^lumo: Vento Control shown$", timeout=30)
        m.key("esc")
        m.wait_for_trace(r"^lumo: Vento Control left$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(*_at(s, 1000, 300)) == LUMO_PANEL, timeout=30)
        # The fan panel's button explains itself below it too.
        plain = _region(m.screenshot(), *LUMO_TIP_BOX)
        screen = m.screenshot()
        m.move(*_at(screen, *LUMO_VENTO))
        m.wait_for_screen(lambda s: _region(s, *LUMO_TIP_BOX) != plain, timeout=30,
                          name="vento-lumo-tooltip")
        _click(m, *LUMO_VENTO)
        m.wait_for_trace(r"^lumo: fan 0E selected, type 02$", timeout=30)
        m.wait_for_trace(r"^lumo: Vento Control shown$", timeout=30)
        m.move(4, 4)
        time.sleep(1)
        m.screenshot("vento-from-lumo")
        # "Optimize All" asks the board, which measures the fans at once.
        _click(m, *OPTIMIZE_ALL)
        m.wait_for_trace(r"^board: fans calibrated, status 0$", timeout=30)
        m.wait_for_trace(r"^lumo: fan calibration asked, status 0$", timeout=30)
        m.wait_for_trace(r"^lumo: fan 0E selected, type 02$", timeout=30)
        _click(m, *EXIT)
        m.wait_for_trace(r"^lumo: Vento Control left$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(*_at(s, 1000, 300)) == LUMO_PANEL, timeout=30,
                          name="vento-lumo-again")
    flags = m.variable("FanCalibrateFlag", SETUP_VENDOR)
    data = m.variable("FanCalibrateData", CALIBRATION_VENDOR)
    assert flags is not None and data is not None, "the fans' calibration was not stored"
    # Both fans measured in type A, the lowest duties that still turn them.
    assert list(flags.data) == [2, 0, 0, 0, 2, 0, 0, 0], list(flags.data)
    assert list(data.data) == [24, 28], list(data.data)


@scenario(timeout=600)
def on_a_scaled_screen_the_page_fits_and_its_points_still_drag(run):
    with run.machine(volume="lumo-scaled-screen.fv") as m:
        m.wait_for_trace(r"^scaled probe: 1024 x 600 listed first", timeout=90)
        screen = _open_fan_page(m)
        assert (screen.width, screen.height) == (1024, 600), (screen.width, screen.height)
        time.sleep(1)
        m.screenshot("vento-scaled")
        _click(m, *MANUAL)
        m.wait_for_trace(r"^lumo: fan 0E profile applied 03$", timeout=30)
        m.move(4, 4)
        screen = m.wait_for_screen(lambda s: _neither(s) and _point_at(s, *MIDDLE_POINT),
                                   timeout=30, name="vento-scaled-manual")
        x, y = _at(screen, *MIDDLE_POINT)
        m.drag((x, y), (x, y - 32), steps=8)
        m.wait_for_trace(r"^lumo: fan curve edited$", timeout=30)
        m.move(4, 4)
        m.wait_for_screen(_undo_and_apply, timeout=30, name="vento-scaled-dragged")
        _click(m, *UNDO)
        m.wait_for_trace(r"^lumo: fan curve put back$", timeout=30)
        m.move(4, 4)
        m.wait_for_screen(lambda s: _neither(s) and _point_at(s, *MIDDLE_POINT), timeout=30,
                          name="vento-scaled-undone")
