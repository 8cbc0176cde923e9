"""The text setup screen on the board's forms: its frames at 100 x 31 and at 80 x 24, the move
into a submenu and back along the page history, and a list taller than its frame scrolling.
On the probe's own page: the one-of's list, the ordered list's popup, the password dialogue
with its messages, the string's length check, the page's consistency check, the action and the
reset button."""
import time

from machine import MachineTimeout, scenario


PAGE = r"^text probe: page ([0-9A-F]+)$"


def turn(m, timeout=30, page=None):
    """The page, the selected row and the first row shown after the next turn that changed
    one of them (`page`: its first line, already awaited)."""
    page = page or m.wait_for_trace(PAGE, timeout=timeout)
    row = m.wait_for_trace(r"^text probe: selected ([0-9A-F]+)$", timeout=5)
    first = m.wait_for_trace(r"^text probe: first visible ([0-9A-F]+)$", timeout=5)
    m.wait_for_trace(r"^text probe: turn$", timeout=5)
    return int(page.group(1), 16), int(row.group(1), 16), int(first.group(1), 16)


def press(m, key):
    """One key, a moment after the last: keys that queue behind one another are dropped."""
    time.sleep(0.5)
    m.key(key)


def press_for(m, key, pattern, tries=3, wait=10):
    """One key and the trace line it brings. On a loaded host the emulated keyboard now and then
    loses a key: when nothing at all was traced since, the key is sent again."""
    for attempt in range(tries):
        before = len(m.trace())
        press(m, key)
        try:
            return m.wait_for_trace(pattern, timeout=wait)
        except MachineTimeout:
            if len(m.trace()) != before or attempt + 1 == tries:
                raise


def press_traced(m, key, tries=3, wait=10):
    """A key that always brings some trace line: sent again while nothing at all is traced. The
    line itself is left for the wait that follows."""
    for _ in range(tries):
        before = len(m.trace())
        press(m, key)
        end = time.monotonic() + wait
        while time.monotonic() < end:
            if len(m.trace()) != before:
                return
            time.sleep(0.2)
    raise MachineTimeout(f"nothing was traced after {key} was sent {tries} times")


def type_number(m, digits):
    """Digits into the selected number, each awaited as the probe reports the field."""
    for n in range(1, len(digits) + 1):
        press_for(m, digits[n - 1], rf"^text probe: typed {digits[:n]}$")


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
        main = turn(m, page=press_for(m, "ret", PAGE))
        assert main[0] != top[0], (top, main)
        m.screenshot("main-page")
        back = turn(m, page=press_for(m, "esc", PAGE))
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
        last = turn(m, page=press_for(m, "up", PAGE))
        assert last[1] == 7, last   # the eighth entry: Up on the first wraps to the last
        exit_page = turn(m, page=press_for(m, "ret", PAGE))
        assert exit_page[0] != top[0], (top, exit_page)
        m.screenshot("exit-page")


@scenario(timeout=600)
def text_screen_numbers_change_and_refuse_out_of_range(run):
    with run.machine(volume="lumo-text-100x31.fv") as m:
        ids = strings(m)
        m.wait_for_trace(r"^text probe: running$", timeout=90)
        turn(m)
        for _ in range(4):   # to Monitor
            turn(m, page=press_for(m, "down", PAGE))
        press_traced(m, "ret")
        cached = m.wait_for_trace(r"^text probe: cached value ([0-9A-F]+)$", timeout=30)
        monitor = turn(m)
        assert int(cached.group(1), 16) == 0
        press_for(m, "kp_add", r"^text probe: cached value 5$")   # one step of 5, stored at once
        m.screenshot("number-stepped")
        # 99 is past the maximum of 95: refused with "Invalid Input Range", the 5 kept.
        type_number(m, "99")
        shown = press_for(m, "ret", r"^text message box: ([0-9A-F]+)$")
        assert shown.group(1) == ids["invalid range"], shown.group(0)
        time.sleep(0.5)
        m.screenshot("invalid-input-range")
        press_for(m, "ret", r"^text message box closed$")
        press_for(m, "kp_subtract", r"^text probe: cached value 0$")
        assert monitor[0] != 0
        # The fan control one-of below it: '+' steps to Full Speed (1) and stores it.
        press_for(m, "down", r"^text probe: cached value 0$")
        press_for(m, "kp_add", r"^text probe: cached value 1$")
        m.screenshot("one-of-stepped")


@scenario(timeout=600)
def text_screen_date_shows_its_weekday_and_steps(run):
    with run.machine(qemu_flags=["-rtc", "base=2026-12-18T10:00:00"],
                     volume="lumo-text-100x31.fv") as m:
        m.wait_for_trace(r"^text probe: running$", timeout=90)
        turn(m)
        turn(m, page=press_for(m, "down", PAGE))   # Main
        press_for(m, "ret", r"^text probe: weekday 5$")
        # The date is the first row that takes the focus: 18 December 2026 is a Friday.
        m.wait_for_trace(r"^text probe: month C$", timeout=5)
        m.screenshot("main-date")
        press_for(m, "kp_add", r"^text probe: month 1$")   # the month up: January, in the same year
        m.screenshot("date-stepped")
        press_for(m, "kp_subtract", r"^text probe: month C$")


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
        if turn(m, page=press_for(m, "down", PAGE))[1] == row:
            return


def type_keys(m, keys):
    """Keys into an edit box, each awaited on the screen: the box shows one more '*' or
    character, or one less."""
    for key in keys:
        before = m.screenshot().rgb
        for attempt in range(3):   # a key the emulated keyboard lost is sent again
            press(m, key)
            try:
                m.wait_for_screen(lambda s: s.rgb != before, timeout=10)
                break
            except MachineTimeout:
                if attempt == 2:
                    raise


def entry(m, prompt, keys, name=None):
    """The edit box of `prompt` opens; the keys are typed, and Enter ends the entry."""
    m.wait_for_trace(rf"^text prompt: {prompt}$", timeout=30)
    type_keys(m, keys)
    if name:
        m.screenshot(name)
    press_traced(m, "ret")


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
        press_for(m, "ret", r"^text probe: popup open 1$")
        for n in (1, 2):
            press_for(m, "down", rf"^text probe: popup selection {n}$")
        m.screenshot("one-of-list")
        press_for(m, "ret", r"^text probe: popup open 0$")
        cached(m, 2)
        # The ordered list: the second entry moved up, stored when the list closes with Esc.
        down_to(m, ORDER)
        press_for(m, "ret", r"^text probe: popup open 1$")
        press_for(m, "down", r"^text probe: popup selection 1$")
        press_for(m, "kp_add", r"^text probe: popup selection 0$")
        m.screenshot("ordered-list-moved")
        press(m, "esc")
        cached(m, "4030102")
        m.screenshot("ordered-list-stored")
        # The fan floor at 90 fails the page's check: the next key is refused with its message.
        down_to(m, FLOOR)
        type_number(m, "90")
        press_traced(m, "ret")
        cached(m, "5A")
        press_for(m, "down", r"^text message box: [0-9A-F]+$")
        time.sleep(0.5)
        m.screenshot("inconsistent-floor")
        press_traced(m, "ret")
        press(m, "kp_subtract")
        cached(m, "50")
        # The action asks for a reset; the reset button loads the page's defaults.
        down_to(m, APPLY)
        press_for(m, "ret", r"^text probe: reset needed$")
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
        press_traced(m, "ret")
        entry(m, ids["create"], "abc", name="password-create")
        entry(m, ids["confirm"], "abc")
        cached(m, "6300620061")
        # A wrong current password: "Invalid Password", nothing else asked.
        press_traced(m, "ret")
        entry(m, ids["current"], "abd")
        message(m, ids["invalid password"], "password-invalid")
        press_traced(m, "ret")
        # A new one too short: "Invalid Input Range" before any confirmation.
        press_traced(m, "ret")
        entry(m, ids["current"], "abc")
        entry(m, ids["create"], "ab")
        message(m, ids["invalid range"], "password-range")
        press_traced(m, "ret")
        # Changed.
        press_traced(m, "ret")
        entry(m, ids["current"], "abc")
        entry(m, ids["create"], "wxy")
        entry(m, ids["confirm"], "wxy")
        cached(m, "7900780077")
        # Cleared: an empty new password, and Yes.
        press_traced(m, "ret")
        entry(m, ids["current"], "wxy")
        entry(m, ids["create"], "")
        message(m, ids["clear"], "password-clear")
        press_traced(m, "ret")
        cached(m, 0)
        # The asset tag: one character is below its minimum of two.
        down_to(m, TAG)
        press_traced(m, "ret")
        entry(m, "[0-9A-F]+", "x")
        message(m, ids["invalid range"], "string-range")
        press_traced(m, "ret")
        press_traced(m, "ret")
        entry(m, "[0-9A-F]+", "lab4", name="string-entry")
        cached(m, "3400620061006C")
        m.screenshot("string-stored")


@scenario(timeout=900)
def text_screen_controls_at_80_by_24(run):
    with controls_machine(run, "lumo-text-80x24.fv") as m:
        ids = strings(m)
        controls_page(m)
        m.screenshot("controls-page-80x24")
        press_for(m, "ret", r"^text probe: popup open 1$")
        press_for(m, "up", r"^text probe: popup selection 5$")   # wraps to the last option
        m.screenshot("one-of-list-80x24")
        press_traced(m, "ret")
        cached(m, 5)
        down_to(m, ORDER)
        press_for(m, "ret", r"^text probe: popup open 1$")
        press_for(m, "kp_subtract", r"^text probe: popup selection 1$")  # the first down one
        m.screenshot("ordered-list-80x24")
        press_traced(m, "ret")
        cached(m, "4030102")
        down_to(m, PASSWORD)
        press_traced(m, "ret")
        entry(m, ids["create"], "abc", name="password-create-80x24")
        entry(m, ids["confirm"], "abd")
        message(m, ids["invalid password"], "password-mismatch-80x24")
        press_traced(m, "ret")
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
        type_number(m, "90")
        press_traced(m, "ret")
        cached(m, "5A")
        # The page's check fails: its box covers the rows of the action and the reset button.
        press_for(m, "down", r"^text message box: [0-9A-F]+$")
        box = m.wait_for_screen(lambda s: s.rgb != before.rgb, timeout=15, name="box-over-buttons")
        press_traced(m, "ret")
        # The page comes back whole: above the box's rows it is as it was before, and it stays so.
        third = before.height // 3
        m.wait_for_screen(lambda s: s.rgb != box.rgb and
                          rows_of(s, 0, third) == rows_of(before, 0, third),
                          timeout=30, name="after-box")
        time.sleep(3)
        settled = m.screenshot("after-box-settled")
        assert rows_of(settled, 0, third) == rows_of(before, 0, third)


# Below the reset button: a date and a time kept in the probe's variable, then fourteen fans,
# the seventh grayed out; at 80 x 24 the page is taller than its frame.
SERVICE_DATE, SERVICE_TIME, FAN_6, FAN_8, LAST_FAN = 8, 9, 15, 17, 23


@scenario(timeout=900)
def text_screen_tall_page_with_a_stored_date_and_time(run):
    stored = bytearray(64)
    stored[56:60] = (2026).to_bytes(2, "little") + bytes([12, 18])
    stored[60:63] = bytes([10, 0, 0])
    machine = controls_machine(run, "lumo-text-80x24.fv")
    machine.set_variable("TextProbe", bytes(stored), guid=PROBE_STORE, attributes=0x3)
    with machine as m:
        controls_page(m)
        down_to(m, RESTORE)
        # 18 December 2026, read from the variable cache, is a Friday.
        row = press_for(m, "down", r"^text probe: clock row (.*)$")
        assert "Friday" in row.group(1) and "12/18/2026" in row.group(1), row.group(0)
        m.wait_for_trace(r"^text probe: weekday 5$", timeout=5)
        m.wait_for_trace(r"^text probe: month C$", timeout=5)
        assert turn(m)[1] == SERVICE_DATE
        m.screenshot("stored-date")
        row = press_for(m, "kp_add", r"^text probe: clock row (.*)$")   # the month: January
        assert "01/18/2026" in row.group(1), row.group(0)
        m.wait_for_trace(r"^text probe: month 1$", timeout=5)
        # The time: its hour one up, found in the cache as hour, minute, second.
        press_for(m, "down", r"^text probe: cached value A$")
        assert turn(m)[1] == SERVICE_TIME
        row = press_for(m, "kp_add", r"^text probe: clock row (.*)$")
        assert "11:00:00" in row.group(1), row.group(0)
        m.wait_for_trace(r"^text probe: cached value B$", timeout=5)
        m.screenshot("stored-time")
        # Down through the fans: the list scrolls, and the grayed seventh, once shown at the
        # bottom, is passed over.
        down_to(m, FAN_6)
        selected = FAN_6
        while selected == FAN_6:
            page, selected, first = turn(m, page=press_for(m, "down", PAGE))
        assert selected == FAN_8, selected
        down_to(m, LAST_FAN)
        m.screenshot("tall-page-scrolled")
        assert turn(m, page=press_for(m, "home", PAGE))[2] == 0
        page, selected, first = turn(m, page=press_for(m, "end", PAGE))
        assert first > 0 and selected == LAST_FAN, (first, selected)
