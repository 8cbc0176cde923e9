"""The base widgets on the machine's screen: a page of frames whose focus moves with the keys'
messages and wraps at both ends, the dividers, a row panel whose band lights with the focus of
one of its cells, and the dial; and the controls (a number, a password, an option box and a
long list) driven by keys."""
import time

from machine import scenario

FILL = (0x2A, 0x34, 0x40)
FOCUSED = (0x1B, 0x4F, 0x66)


@scenario
def page_focus_moves_and_wraps(run):
    with run.machine(volume="lumo-widgets-probe.fv") as m:
        m.wait_for_trace(r"^widgets probe: first focus 0$", timeout=120)
        m.wait_for_trace(r"^widgets probe: two down focus 2$", timeout=30)
        m.wait_for_trace(r"^widgets probe: ready$", timeout=30)
        page = m.screenshot("widgets-page")
        m.wait_for_trace(r"^widgets probe: up from first focus 3$", timeout=30)
        m.wait_for_trace(r"^widgets probe: down from last focus 0$", timeout=30)
        m.wait_for_trace(r"^widgets probe: panel focused$", timeout=30)
        panel = m.screenshot("widgets-panel")
        m.wait_for_trace(r"^widgets probe: done$", timeout=30)
    # Frames at (40, 40 + 70 i), 200 x 50: the third has the focus, the others their own fill.
    assert page.pixel(140, 65) == FILL, f"first frame {page.pixel(140, 65)}"
    assert page.pixel(140, 205) == FOCUSED, f"focused frame {page.pixel(140, 205)}"
    assert page.pixel(140, 275) == FILL
    # The solid divider bar at y 356..361 in cyan; the dial's face to the right.
    assert page.pixel(200, 358) == (0x1C, 0xEC, 0xFE), f"bar {page.pixel(200, 358)}"
    assert page.pixel(620, 60) == (0xE8, 0xE8, 0xE8), f"dial {page.pixel(620, 60)}"
    # The panel's band behind its cells, lit once a cell has the focus.
    assert panel.pixel(45, 465) == FOCUSED, f"band {panel.pixel(45, 465)}"
    assert page.pixel(45, 465) != FOCUSED


# The controls: a number of 0 to 100 refuses 101 and keeps 42; a password shows one '*' per
# character; an option box opens, picks, cancels and steps with wrap-around; a list of 25 shows
# ten rows, scrolls and stops at its end.
def _press(m, *keys):
    # The key-code input keeps only the first key of a burst: one key at a time.
    for key in keys:
        m.key(key)
        time.sleep(0.3)


def _type(m, text):
    for c in text:
        m.type_text(c)
        time.sleep(0.3)


@scenario(timeout=300)
def controls_take_keys_on_the_screen(run):
    with run.machine(volume="lumo-controls-probe.fv") as m:
        m.wait_for_trace(r"^controls probe: shown$", timeout=120)
        time.sleep(2)
        m.screenshot("page")

        # Number 0...100: cleared, 101 is refused and the old value comes back; 42 stays.
        _press(m, "backspace", "backspace")
        _type(m, "101")
        _press(m, "ret")
        # The "ERROR" / "Invalid Input Range" strings, by the ids of the string source.
        m.wait_for_trace(r"^controls probe: refused, title string [0-9A-F]+$", timeout=30)
        m.wait_for_trace(r"^controls probe: refused, text string [0-9A-F]+$", timeout=30)
        time.sleep(1)
        m.screenshot("number-refused")
        _press(m, "backspace", "backspace", "backspace")
        _type(m, "42")
        _press(m, "ret")
        m.wait_for_trace(r"^controls probe: number set 2A$", timeout=30)

        # Password: a '*' per character, Backspace takes one, Enter goes to the next field.
        _press(m, "tab")
        m.wait_for_trace(r"^controls probe: focus on 2$", timeout=30)
        _type(m, "abc")
        _press(m, "backspace")
        time.sleep(1)
        m.screenshot("password")
        _press(m, "ret")
        m.wait_for_trace(r"^controls probe: focus on 3$", timeout=30)

        # Option box: Enter opens, Down and Enter pick the next option; Esc leaves it.
        _press(m, "ret")
        time.sleep(1)
        m.screenshot("option-open")
        _press(m, "down", "ret")
        m.wait_for_trace(r"^controls probe: combo shows option 1$", timeout=30)
        _press(m, "ret", "down", "esc")
        m.wait_for_trace(r"^controls probe: page message 10009$", timeout=30)  # closed, no pick
        time.sleep(1)
        m.screenshot("option-after-escape")
        # '+' on the closed box steps, from the last option to the first.
        _type(m, "+")
        m.wait_for_trace(r"^controls probe: combo shows option 2$", timeout=30)
        _type(m, "+")
        m.wait_for_trace(r"^controls probe: combo shows option 0$", timeout=30)

        # List of 25: ten rows show, Down from the tenth scrolls, End shows the last, no wrap.
        _press(m, "tab")
        m.wait_for_trace(r"^controls probe: focus on 4$", timeout=30)
        _press(m, *(["down"] * 9))
        time.sleep(1)
        m.screenshot("list-tenth-row")
        _press(m, "down")
        time.sleep(1)
        m.screenshot("list-scrolled")
        _press(m, "end")
        time.sleep(1)
        m.screenshot("list-end")
        _press(m, "down", "ret")
        m.wait_for_trace(r"^controls probe: list event 9$", timeout=30)
        m.wait_for_trace(r"^controls probe: argument 18$", timeout=30)  # row 24, not wrapped


# In the setup screens: a number out of its range is refused with the "ERROR" box, and after
# Ok the page is back with the field focused and its old value.
SETUP_PAGE_AREA = (0x1A, 0x1E, 0x24)
SETUP_DIALOG_BAND = (0x2B, 0x2C, 0x2D)


@scenario(timeout=400)
def a_refused_number_in_setup_shows_the_error_and_keeps_the_value(run):
    with run.machine() as m:
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
        m.key("delete")
        m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
        m.open_advanced_mode()
        page = m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == SETUP_PAGE_AREA,
                                 timeout=30)
        sx, sy = page.width / 1024, page.height / 768
        # The Lumo Tuner tab, then the Memory Frequency field (2133 to 6400).
        m.click(int(291 * sx), int(96 * sy))
        time.sleep(1)
        m.click(int(634 * sx), int(303 * sy))
        time.sleep(1)
        m.screenshot("setup-field-edited")
        _press(m, "backspace", "backspace", "backspace", "backspace")
        _type(m, "9999")
        m.key("ret")
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == SETUP_DIALOG_BAND,
                          timeout=20, name="setup-number-refused")
        m.key("ret")
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == SETUP_PAGE_AREA,
                          timeout=20, name="setup-value-kept")
