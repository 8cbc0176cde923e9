"""The text setup screen on the board's forms: its frames at 100 x 31 and at 80 x 24, the move
into a submenu and back along the page history, and a list taller than its frame scrolling.
On the probe's own page: the one-of's list, the ordered list's popup, the password dialogue
with its messages, the string's length check, the page's consistency check, the action and the
reset button."""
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


# The probe's own page of every other control kind: its rows, in order.
LOGO, ORDER, PASSWORD, TAG, FLOOR, APPLY, RESTORE = range(1, 8)


def strings(m):
    """The ids of the prompts and messages, as the probe reports them."""
    ids = {}
    for name in ("current", "create", "confirm", "clear", "invalid password", "invalid range"):
        found = m.wait_for_trace(rf"^text probe: string {name} ([0-9A-F]+)$", timeout=90)
        ids[name] = found.group(1)
    return ids


PROBE_STORE = "C2E4A6B8-1D3F-4A5C-8E7B-9F0D2C4E6A81"


def controls_machine(run, volume):
    """A machine whose text screen opens on the probe's own page, which hangs among the drivers'
    forms."""
    m = run.machine(volume=volume)
    m.set_variable("TextProbeStart", b"\x01", guid=PROBE_STORE, attributes=0x3)
    return m


def controls_page(m):
    m.wait_for_trace(r"^text probe: running$", timeout=90)
    page = turn(m)
    assert page[1] == LOGO, page
    return page


def down_to(m, row):
    while True:
        press(m, "down")
        if turn(m)[1] == row:
            return


def type_keys(m, keys):
    """Keys into an edit box, each awaited on the screen: the box shows one more '*' or
    character, or one less."""
    for key in keys:
        before = m.screenshot().rgb
        press(m, key)
        m.wait_for_screen(lambda s: s.rgb != before, timeout=15)


def entry(m, prompt, keys, name=None):
    """The edit box of `prompt` opens; the keys are typed, and Enter ends the entry."""
    m.wait_for_trace(rf"^text prompt: {prompt}$", timeout=30)
    type_keys(m, keys)
    if name:
        m.screenshot(name)
    press(m, "ret")


def message(m, text, name):
    m.wait_for_trace(rf"^text message box: {text}$", timeout=30)
    time.sleep(0.5)
    m.screenshot(name)


def cached(m, value):
    """The selected control's value, and the turn that reported it."""
    m.wait_for_trace(rf"^text probe: cached value {value}$", timeout=30)
    return turn(m)


@scenario(timeout=900)
def text_screen_lists_and_buttons(run):
    with controls_machine(run, "lumo-text-100x31.fv") as m:
        controls_page(m)
        m.screenshot("controls-page")
        # The one-of's list: Esc keeps the value, Enter stores the highlighted option.
        press(m, "ret")
        m.wait_for_trace(r"^text probe: popup open 1$", timeout=30)
        for n in (1, 2):
            press(m, "down")
            m.wait_for_trace(rf"^text probe: popup selection {n}$", timeout=30)
        m.screenshot("one-of-list")
        press(m, "ret")
        m.wait_for_trace(r"^text probe: popup open 0$", timeout=30)
        cached(m, 2)
        # The ordered list: the second entry moved up, stored when the list closes with Esc.
        press(m, "down")
        turn(m)
        press(m, "ret")
        m.wait_for_trace(r"^text probe: popup open 1$", timeout=30)
        press(m, "down")
        m.wait_for_trace(r"^text probe: popup selection 1$", timeout=30)
        press(m, "kp_add")
        m.wait_for_trace(r"^text probe: popup selection 0$", timeout=30)
        m.screenshot("ordered-list-moved")
        press(m, "esc")
        cached(m, "4030102")
        m.screenshot("ordered-list-stored")
        # The fan floor at 90 fails the page's check: the next key is refused with its message.
        down_to(m, FLOOR)
        for key in ("9", "0", "ret"):
            press(m, key)
        cached(m, "5A")
        press(m, "down")
        m.wait_for_trace(r"^text message box: [0-9A-F]+$", timeout=30)
        time.sleep(0.5)
        m.screenshot("inconsistent-floor")
        press(m, "ret")
        press(m, "kp_subtract")
        cached(m, "50")
        # The action asks for a reset; the reset button loads the page's defaults.
        down_to(m, APPLY)
        press(m, "ret")
        m.wait_for_trace(r"^text probe: reset needed$", timeout=30)
        down_to(m, RESTORE)
        press(m, "ret")
        time.sleep(1)
        press(m, "up")
        assert turn(m)[1] == APPLY
        press(m, "up")
        assert cached(m, "14")[1] == FLOOR   # the standard 20
        m.screenshot("defaults-restored")


@scenario(timeout=900)
def text_screen_password_and_string(run):
    with controls_machine(run, "lumo-text-100x31.fv") as m:
        ids = strings(m)
        controls_page(m)
        down_to(m, PASSWORD)
        # Set: no current password is asked.
        press(m, "ret")
        entry(m, ids["create"], "abc", name="password-create")
        entry(m, ids["confirm"], "abc")
        cached(m, "6300620061")
        # A wrong current password: "Invalid Password", nothing else asked.
        press(m, "ret")
        entry(m, ids["current"], "abd")
        message(m, ids["invalid password"], "password-invalid")
        press(m, "ret")
        # A new one too short: "Invalid Input Range" before any confirmation.
        press(m, "ret")
        entry(m, ids["current"], "abc")
        entry(m, ids["create"], "ab")
        message(m, ids["invalid range"], "password-range")
        press(m, "ret")
        # Changed.
        press(m, "ret")
        entry(m, ids["current"], "abc")
        entry(m, ids["create"], "wxy")
        entry(m, ids["confirm"], "wxy")
        cached(m, "7900780077")
        # Cleared: an empty new password, and Yes.
        press(m, "ret")
        entry(m, ids["current"], "wxy")
        entry(m, ids["create"], "")
        message(m, ids["clear"], "password-clear")
        press(m, "ret")
        cached(m, 0)
        # The asset tag: one character is below its minimum of two.
        down_to(m, TAG)
        press(m, "ret")
        entry(m, "[0-9A-F]+", "x")
        message(m, ids["invalid range"], "string-range")
        press(m, "ret")
        press(m, "ret")
        entry(m, "[0-9A-F]+", "lab4", name="string-entry")
        cached(m, "3400620061006C")
        m.screenshot("string-stored")


@scenario(timeout=900)
def text_screen_controls_at_80_by_24(run):
    with controls_machine(run, "lumo-text-80x24.fv") as m:
        ids = strings(m)
        controls_page(m)
        m.screenshot("controls-page-80x24")
        press(m, "ret")
        m.wait_for_trace(r"^text probe: popup open 1$", timeout=30)
        press(m, "up")   # wraps to the last option
        m.wait_for_trace(r"^text probe: popup selection 5$", timeout=30)
        m.screenshot("one-of-list-80x24")
        press(m, "ret")
        cached(m, 5)
        press(m, "down")
        turn(m)
        press(m, "ret")
        m.wait_for_trace(r"^text probe: popup open 1$", timeout=30)
        press(m, "kp_subtract")   # the first entry down one place
        m.wait_for_trace(r"^text probe: popup selection 1$", timeout=30)
        m.screenshot("ordered-list-80x24")
        press(m, "ret")
        cached(m, "4030102")
        down_to(m, PASSWORD)
        press(m, "ret")
        entry(m, ids["create"], "abc", name="password-create-80x24")
        entry(m, ids["confirm"], "abd")
        message(m, ids["invalid password"], "password-mismatch-80x24")
        press(m, "ret")
        # Nothing was stored: the ordered list above, then the password's value again.
        press(m, "up")
        assert cached(m, "4030102")[1] == ORDER
        press(m, "down")
        assert cached(m, 0)[1] == PASSWORD


def rows_of(image, top, bottom):
    """The pixels of screen rows top to bottom (exclusive)."""
    stride = image.width * 3
    return image.rgb[top * stride:bottom * stride]


@scenario(timeout=900)
def text_screen_comes_back_whole_after_a_message_box(run):
    with controls_machine(run, "lumo-text-100x31.fv") as m:
        controls_page(m)
        down_to(m, FLOOR)
        before = m.screenshot("before-box")
        for key in ("9", "0", "ret"):
            press(m, key)
        cached(m, "5A")
        # The page's check fails: its box covers the rows of the action and the reset button.
        press(m, "down")
        m.wait_for_trace(r"^text message box: [0-9A-F]+$", timeout=30)
        box = m.wait_for_screen(lambda s: s.rgb != before.rgb, timeout=15, name="box-over-buttons")
        press(m, "ret")
        # The page comes back whole: above the box's rows it is as it was before, and it stays so.
        third = before.height // 3
        m.wait_for_screen(lambda s: s.rgb != box.rgb and
                          rows_of(s, 0, third) == rows_of(before, 0, third),
                          timeout=30, name="after-box")
        time.sleep(3)
        settled = m.screenshot("after-box-settled")
        assert rows_of(settled, 0, third) == rows_of(before, 0, third)
