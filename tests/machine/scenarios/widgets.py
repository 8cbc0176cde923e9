"""Widgets: a page of controls on the machine's screen, driven by keys. A number of 0 to 100
refuses 101 and keeps 42; a password shows one '*' per character; an option box opens, picks,
cancels and steps with wrap-around; a list of 25 shows ten rows, scrolls and stops at its end."""
import time

from machine import scenario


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
    with run.machine(volume="lumo-widgets-probe.fv") as m:
        m.wait_for_trace(r"^widgets probe: shown$", timeout=120)
        time.sleep(2)
        m.screenshot("page")

        # Number 0...100: cleared, 101 is refused and the old value comes back; 42 stays.
        _press(m, "backspace", "backspace")
        _type(m, "101")
        _press(m, "ret")
        m.wait_for_trace(r"^widgets probe: refused, title string 9$", timeout=30)
        m.wait_for_trace(r"^widgets probe: refused, text string A$", timeout=30)
        time.sleep(1)
        m.screenshot("number-refused")
        _press(m, "backspace", "backspace", "backspace")
        _type(m, "42")
        _press(m, "ret")
        m.wait_for_trace(r"^widgets probe: number set 2A$", timeout=30)

        # Password: a '*' per character, Backspace takes one, Enter goes to the next field.
        _press(m, "tab")
        m.wait_for_trace(r"^widgets probe: focus on 2$", timeout=30)
        _type(m, "abc")
        _press(m, "backspace")
        time.sleep(1)
        m.screenshot("password")
        _press(m, "ret")
        m.wait_for_trace(r"^widgets probe: focus on 3$", timeout=30)

        # Option box: Enter opens, Down and Enter pick the next option; Esc leaves it.
        _press(m, "ret")
        time.sleep(1)
        m.screenshot("option-open")
        _press(m, "down", "ret")
        m.wait_for_trace(r"^widgets probe: combo shows option 1$", timeout=30)
        _press(m, "ret", "down", "esc")
        m.wait_for_trace(r"^widgets probe: page message 10009$", timeout=30)  # closed, no pick
        time.sleep(1)
        m.screenshot("option-after-escape")
        # '+' on the closed box steps, from the last option to the first.
        _type(m, "+")
        m.wait_for_trace(r"^widgets probe: combo shows option 2$", timeout=30)
        _type(m, "+")
        m.wait_for_trace(r"^widgets probe: combo shows option 0$", timeout=30)

        # List of 25: ten rows show, Down from the tenth scrolls, End shows the last, no wrap.
        _press(m, "tab")
        m.wait_for_trace(r"^widgets probe: focus on 4$", timeout=30)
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
        m.wait_for_trace(r"^widgets probe: list event 9$", timeout=30)
        m.wait_for_trace(r"^widgets probe: argument 18$", timeout=30)  # row 24, not wrapped
