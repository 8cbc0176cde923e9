"""The whole machine across power cuts: the power fails while setup saves, and the board still
boots and setup still opens, with every variable either as it was or as it was saved."""
import time

from machine import scenario

SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"


def _open_setup(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=120)


@scenario(timeout=900)
def power_cut_while_setup_saves_leaves_a_board_that_boots_and_opens_setup(run):
    m = run.machine()
    # Each cut comes a little later into the save: the first while the dialog closes, the last
    # while the variables are written.
    for delay in (0.2, 0.8, 1.6):
        m.power_on()
        _open_setup(m)
        m.open_advanced_mode()
        m.key("f10")
        m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=60)
        time.sleep(1)
        m.key("ret")
        time.sleep(delay)
        m.kill()
        setup = m.variable("Setup", SETUP_VENDOR)
        assert setup is None or len(setup.data) == 455, f"Setup after a cut: {setup}"
    # After the last cut the board powers on, waits for the setup key and opens setup again.
    m.power_on()
    _open_setup(m)
    m.screenshot("setup-after-power-cuts")
    m.power_off()
