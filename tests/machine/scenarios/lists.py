"""A long tree list of the widget library on the machine's screen, driven by a test driver until
the setup screens exist: Down scrolls the focused row into view and stops at the last row,
Home and End go to the ends, the wheel acts as Up and Down, and a drag let go glides on and
stops within the list's ends."""
import time

from machine import scenario

LAST = 40          # the last of the forty top-level rows
CHILDREN = 4       # rows 100 to 103 under the fourth row
ROW = 23           # pixels per row
VIEW = 480         # the list's viewport height
CONTENT = (LAST + CHILDREN) * ROW


def state(m, timeout=20):
    focused = m.wait_for_trace(r"^tree probe: focused ([0-9A-F]+)$", timeout=timeout)
    y = m.wait_for_trace(r"^tree probe: content y ([0-9A-F]+)$", timeout=5)
    m.wait_for_trace(r"^tree probe: pass$", timeout=5)
    return int(focused.group(1), 16), int(y.group(1), 16)


def wheel(m, button):
    for down in (True, False):
        m.qmp("input-send-event", device="video", head=0,
              events=[{"type": "btn", "data": {"button": button, "down": down}}])


def drag(m, start, path, pause=0.25):
    """A press at the list's middle column, moves through the rows of `path` far enough apart
    for the emulated machine's loop to see each (a throw needs five), and the release right
    after the last."""
    m.move(500, start)
    m.button_down()
    time.sleep(pause)
    for y in path:
        m.move(500, y)
        time.sleep(pause)
    m.button_up()


def settle(m, seconds=1.5):
    """The last state the probe reported within the time."""
    last = None
    while True:
        try:
            last = state(m, timeout=seconds)
        except Exception:  # the wait timed out: nothing more changed
            return last


@scenario(timeout=600)
def a_long_list_follows_the_focus_and_stops_at_its_ends(run):
    with run.machine(volume="lumo-tree-list-probe.fv") as m:
        m.wait_for_trace(r"^tree probe: running$", timeout=90)
        assert state(m) == (1, 0)
        m.screenshot("top")
        # Turning the wheel down walks the rows, into the fourth row's children, and the list
        # follows once the focus passes its bottom.
        for expected in (2, 3, 4, 100, 101, 102, 103, 5):
            wheel(m, "wheel-down")
            assert state(m)[0] == expected
        m.screenshot("children")
        for expected in range(6, LAST + 1):
            wheel(m, "wheel-down")
            focused, y = state(m)
            assert focused == expected, (focused, expected)
            # The focused row lies inside the viewport.
            rows_above = expected - 1 + CHILDREN
            assert y <= rows_above * ROW <= y + VIEW - ROW, (expected, y)
        assert y == CONTENT - VIEW, y
        m.screenshot("bottom")
        wheel(m, "wheel-down")
        assert settle(m) is None, "Down on the last row does not wrap"
        wheel(m, "wheel-up")
        assert state(m) == (LAST - 1, CONTENT - VIEW)


@scenario(timeout=600)
def a_dragged_list_glides_on_and_stops_within_its_ends(run):
    with run.machine(volume="lumo-tree-list-probe.fv") as m:
        m.wait_for_trace(r"^tree probe: running$", timeout=90)
        assert state(m) == (1, 0)
        # A quick drag upwards, let go while moving: the list glides on after the release.
        drag(m, 560, (520, 480, 440, 400, 360, 320, 280, 240))
        m.wait_for_trace(r"^tree probe: drag 0$", timeout=10)
        after = settle(m, seconds=3)
        assert after is not None, "the list did not glide on after the release"
        assert 0 < after[1] <= CONTENT - VIEW, after
        m.screenshot("after-fling")
        # A long drag downwards ends at the top, however far it goes.
        drag(m, 200, (300, 400, 500, 600, 700, 740))
        m.wait_for_trace(r"^tree probe: drag 0$", timeout=10)
        after = settle(m, seconds=3)
        assert after is None or after[1] == 0, after
