"""Setup: the setup key at power-on opens the graphical setup on the board's forms, with a tab
for each of the board's top pages."""
from machine import scenario

# The page area's colour of the theme, and the accent that the focused tab's text takes.
PAGE_AREA = (0x1A, 0x1E, 0x24)


def _enter_setup(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=120)


@scenario(timeout=300)
def setup_key_opens_the_graphical_setup(run):
    with run.machine() as m:
        _enter_setup(m)
        # The first frame covers the whole screen: the page area shows in the middle.
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PAGE_AREA,
                          timeout=30, name="setup-main")


@scenario(timeout=300)
def setup_pages_move_with_the_keyboard(run):
    with run.machine() as m:
        _enter_setup(m)
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) != (0, 0, 0), timeout=30)
        import time
        time.sleep(1)
        m.screenshot("main-page")
        m.key("down")
        time.sleep(0.5)
        m.screenshot("main-down")
        m.key("right")
        time.sleep(1)
        m.screenshot("tuner-page")

