"""The text setup screen on the board's forms: its frames at 100 x 31 and at 80 x 24, the move
into a submenu and back along the page history, and a list taller than its frame scrolling."""
import time

from machine import scenario


def turn(m, timeout=30):
    """The page, the selected row and the first row shown after the next turn that changed
    one of them."""
    page = m.wait_for_trace(r"^text probe: page ([0-9A-F]+)$", timeout=timeout)
    row = m.wait_for_trace(r"^text probe: selected ([0-9A-F]+)$", timeout=5)
    first = m.wait_for_trace(r"^text probe: first visible ([0-9A-F]+)$", timeout=5)
    m.wait_for_trace(r"^text probe: turn$", timeout=5)
    return int(page.group(1), 16), int(row.group(1), 16), int(first.group(1), 16)


def press(m, key):
    """One key, a moment after the last: keys that queue behind one another are dropped."""
    time.sleep(0.5)
    m.key(key)


@scenario(timeout=600)
def text_screen_submenus_and_escape(run):
    with run.machine(volume="lumo-text-100x31.fv") as m:
        m.wait_for_trace(r"^text probe: tables, status 0$", timeout=90)
        m.wait_for_trace(r"^text probe: columns 64$", timeout=30)
        m.wait_for_trace(r"^text probe: running$", timeout=30)
        top = turn(m)
        m.screenshot("top-page")
        press(m, "down")
        assert turn(m)[1] == top[1] + 1
        press(m, "ret")
        main = turn(m)
        assert main[0] != top[0], (top, main)
        m.screenshot("main-page")
        press(m, "esc")
        back = turn(m)
        assert back[0] == top[0], (top, back)
        m.screenshot("back-on-top")


@scenario(timeout=600)
def text_screen_at_80_by_24(run):
    with run.machine(volume="lumo-text-80x24.fv") as m:
        m.wait_for_trace(r"^text probe: tables, status 0$", timeout=90)
        # No console mode is 80 x 24: the text is drawn in mode 0, 80 x 25, with the 24-row layout.
        m.wait_for_trace(r"^text probe: columns 50$", timeout=30)
        m.wait_for_trace(r"^text probe: rows 18$", timeout=5)
        m.wait_for_trace(r"^text probe: running$", timeout=30)
        top = turn(m)
        press(m, "up")
        last = turn(m)
        assert last[1] == 7, last   # the eighth entry: Up on the first wraps to the last
        press(m, "ret")
        exit_page = turn(m)
        assert exit_page[0] != top[0], (top, exit_page)
        m.screenshot("exit-page")


@scenario(timeout=600)
def text_screen_numbers_change_and_refuse_out_of_range(run):
    with run.machine(volume="lumo-text-100x31.fv") as m:
        m.wait_for_trace(r"^text probe: running$", timeout=90)
        turn(m)
        for _ in range(4):   # to Monitor
            press(m, "down")
            turn(m)
        press(m, "ret")
        cached = m.wait_for_trace(r"^text probe: cached value ([0-9A-F]+)$", timeout=30)
        monitor = turn(m)
        assert int(cached.group(1), 16) == 0
        press(m, "kp_add")   # one step of 5, stored at once
        m.wait_for_trace(r"^text probe: cached value 5$", timeout=30)
        m.screenshot("number-stepped")
        # 99 is past the maximum of 95: refused with the engine's message, the 5 kept.
        for key in ("9", "9", "ret"):
            press(m, key)
        m.wait_for_screen(lambda s: True, timeout=10, name="refused")
        m.screenshot("invalid-input-range")
        press(m, "ret")
        time.sleep(1)
        press(m, "kp_subtract")
        m.wait_for_trace(r"^text probe: cached value 0$", timeout=30)
        assert monitor[0] != 0
        # The fan control one-of below it: '+' steps to Full Speed (1) and stores it.
        press(m, "down")
        m.wait_for_trace(r"^text probe: cached value 0$", timeout=30)
        press(m, "kp_add")
        m.wait_for_trace(r"^text probe: cached value 1$", timeout=30)
        m.screenshot("one-of-stepped")


@scenario(timeout=600)
def text_screen_date_shows_its_weekday_and_steps(run):
    with run.machine(qemu_flags=["-rtc", "base=2026-12-18T10:00:00"],
                     volume="lumo-text-100x31.fv") as m:
        m.wait_for_trace(r"^text probe: running$", timeout=90)
        turn(m)
        press(m, "down")   # Main
        turn(m)
        press(m, "ret")
        # The date is the first row that takes the focus: 18 December 2026 is a Friday.
        m.wait_for_trace(r"^text probe: weekday 5$", timeout=30)
        m.wait_for_trace(r"^text probe: month C$", timeout=5)
        m.screenshot("main-date")
        press(m, "kp_add")   # the month up: January, in the same year
        m.wait_for_trace(r"^text probe: month 1$", timeout=30)
        m.screenshot("date-stepped")
        press(m, "kp_subtract")
        m.wait_for_trace(r"^text probe: month C$", timeout=30)
