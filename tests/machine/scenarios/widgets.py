"""The base widgets on the machine's screen: a page of frames whose focus moves with the keys'
messages and wraps at both ends, the dividers, a row panel whose band lights with the focus of
one of its cells, and the dial."""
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
