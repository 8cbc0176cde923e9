"""The graphical runtime on the machine's screen, driven by a test driver until the setup screens
exist: the board's USB tablet moves the pointer sprite, which leaves no trail, turns into a hand
over an active box and back into an arrow off it; hover shows the tooltip, a click reaches
the box under the pointer and the wheel acts as Up and Down."""
from machine import scenario

PAGE = (0x1E, 0x2A, 0x3A)
BOX = (0x3C, 0x6E, 0x9E)
BOX_HOVERED = (0x5F, 0xA0, 0xDC)
WHITE = (0xFF, 0xFF, 0xFF)


def _white_pixels(screen, left, top, width, height):
    return sum(1 for y in range(top, top + height) for x in range(left, left + width)
               if all(c > 0xE0 for c in screen.pixel(x, y)))


def _arrow_at(screen, x, y):
    """The arrow is white within its outline and has nothing at the bottom right of its square."""
    return _white_pixels(screen, x, y, 32, 32) > 60 and _white_pixels(screen, x + 14, y + 19, 6, 6) == 0


def _hand_at(screen, x, y):
    """The hand's palm fills the middle of the lower half of its square."""
    return _white_pixels(screen, x + 12, y + 19, 6, 6) >= 30


def _wheel(m, button):
    for down in (True, False):
        m.qmp("input-send-event", device="video", head=0,
              events=[{"type": "btn", "data": {"button": button, "down": down}}])


@scenario
def pointer_follows_the_tablet_and_turns_into_a_hand_over_active_boxes(run):
    with run.machine(volume="lumo-pointer-probe.fv") as m:
        m.wait_for_trace(r"^board: pointer device, status 0$", timeout=60)
        m.wait_for_trace(r"^board: image packages, status 0$", timeout=30)
        m.wait_for_trace(r"^pointer probe: image package open 0$", timeout=60)
        m.wait_for_trace(r"^pointer probe: arrow image 1$", timeout=10)
        m.wait_for_trace(r"^pointer probe: running$", timeout=10)

        m.move(600, 520)
        screen = m.wait_for_screen(lambda s: _arrow_at(s, 600, 520), timeout=30, name="arrow")
        assert not _hand_at(screen, 600, 520)
        m.move(860, 600)
        screen = m.wait_for_screen(lambda s: _arrow_at(s, 860, 600), timeout=30, name="arrow-moved")
        # Nothing of the arrow stays where it was.
        assert _white_pixels(screen, 600, 520, 32, 32) == 0
        assert screen.pixel(610, 540) == PAGE

        # Over the second box: the box lights up, the hand and the tooltip show.
        m.move(480, 230)
        m.wait_for_trace(r"^pointer probe: over 2$", timeout=30)
        screen = m.wait_for_screen(lambda s: _hand_at(s, 480, 230), timeout=30, name="hand")
        assert screen.pixel(405, 205) == BOX_HOVERED
        assert screen.pixel(105, 205) == BOX
        assert screen.pixel(405, 295) == WHITE   # the tooltip under the box
        m.screenshot("hover-second-box")

        # Off the box again: arrow, the box's own colour, no tooltip.
        m.move(480, 360)
        m.wait_for_trace(r"^pointer probe: leave 2$", timeout=30)
        screen = m.wait_for_screen(lambda s: _arrow_at(s, 480, 360), timeout=30, name="arrow-back")
        assert screen.pixel(405, 205) == BOX
        assert screen.pixel(405, 295) == PAGE

        # A passive box takes the hover but keeps the arrow.
        m.move(104, 454)
        m.wait_for_trace(r"^pointer probe: over 4$", timeout=30)
        m.wait_for_screen(lambda s: _arrow_at(s, 104, 454), timeout=30, name="arrow-passive")

        # A press and release in place is a click on the box under the pointer.
        m.click(760, 240)
        m.wait_for_trace(r"^pointer probe: click 3$", timeout=30)
        m.screenshot("after-click")

        # The wheel acts as Up and Down; two notches in one direction are two keys, even when
        # the tablet sends them in one report. The turn back waits for those: the emulated
        # tablet adds up the notches of a report that the machine has not read yet.
        for button in ("wheel-up", "wheel-up"):
            _wheel(m, button)
        m.wait_for_trace(r"^pointer probe: key 3$", timeout=30)
        m.wait_for_trace(r"^pointer probe: key 3$", timeout=10)
        _wheel(m, "wheel-down")
        m.wait_for_trace(r"^pointer probe: key 4$", timeout=10)


FRAME = (0xF0, 0x80, 0x40)
CURSOR_PICTURE = (0x1A, 0x1E, 0x24)
CURSOR_MARKER = (0x1C, 0xEC, 0xFE)


@scenario
def cursor_window_shows_the_service_picture_and_is_dragged_by_its_title(run):
    with run.machine(volume="lumo-pointer-probe.fv") as m:
        m.wait_for_trace(r"^board: cursor service, status 0$", timeout=60)
        m.wait_for_trace(r"^pointer probe: running$", timeout=60)
        # The board's service window lies at (874, 568), 120 x 90: the frame puts an 18-pixel
        # title bar above it and a 2-pixel border around it.
        m.click(760, 240)
        m.wait_for_trace(r"^pointer probe: cursor toggle 0$", timeout=30)
        m.move(600, 700)
        m.wait_for_screen(lambda s: s.pixel(884, 556) == FRAME and s.pixel(914, 610) == CURSOR_PICTURE
                          and s.pixel(873, 610) == FRAME, timeout=30, name="cursor-window")

        # Inside the picture the service sees the pointer and marks it.
        m.move(934, 618)
        m.wait_for_screen(lambda s: s.pixel(929, 618) == CURSOR_MARKER
                          and s.pixel(934, 613) == CURSOR_MARKER, timeout=30, name="cursor-marker")

        # Dragged by its title and dropped, the window moves and the service's window with it.
        # The press waits for the pointer to be seen over the title: a move and a press that
        # reach the machine in one tablet report are a press without the hover before it.
        m.move(884, 558)
        m.wait_for_screen(lambda s: _arrow_at(s, 884, 558), timeout=30, name="over-title")
        m.button_down()
        m.move(700, 500)
        m.move(500, 400)
        m.button_up()
        m.wait_for_trace(r"^board cursor: moved to x 1EA$", timeout=30)   # 490
        m.wait_for_trace(r"^board cursor: moved to y 19A$", timeout=5)    # 410
        m.move(300, 600)
        m.wait_for_screen(lambda s: s.pixel(500, 396) == FRAME and s.pixel(884, 558) == PAGE,
                          timeout=30, name="cursor-window-moved")
