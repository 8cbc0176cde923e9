"""Lumo Mode: the board ships with setup opening on the dashboard; F7 switches to the Advanced
Mode and back."""
import time

from machine import scenario

GROUND = (0x15, 0x18, 0x1D)
PANEL = (0x1A, 0x1E, 0x24)
DIALOG_BAND = (0x2B, 0x2C, 0x2D)


def _enter_lumo_mode(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    entries = int(m.wait_for_trace(r"^lumo: boot priority entries ([0-9A-F]+)$",
                                   timeout=120).group(1), 16)
    m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=30)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=60)
    # The dashboard's boot priority panel stands at the right.
    m.wait_for_screen(lambda s: s.pixel(s.width * 1000 // 1024, s.height * 300 // 768) == PANEL,
                      timeout=30)
    return entries


@scenario(timeout=400)
def factory_state_opens_lumo_mode_and_f7_switches_both_ways(run):
    with run.machine() as m:
        _enter_lumo_mode(m)
        time.sleep(2)
        m.screenshot("lumo-mode")
        m.key("f7")
        m.wait_for_trace(r"^lumo: Advanced Mode shown$", timeout=30)
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PANEL, timeout=30)
        m.screenshot("lumo-advanced")
        m.key("f7")
        m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=30)
        time.sleep(1)
        m.screenshot("lumo-again")

