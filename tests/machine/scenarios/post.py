"""The POST screen: text drawn through the engine's POST screen services reaches the console, and a
key pressed on the keyboard arrives through the board's key-code input."""
from machine import scenario


@scenario
def post_screen_draws_text_and_reads_a_key(run):
    with run.machine(volume="lumo-post-screen.fv") as m:
        m.wait_for_trace(r"^board: console control, status 0$", timeout=60)
        m.wait_for_trace(r"^board: key-code input, status 0$", timeout=10)
        m.wait_for_trace(r"^lumo: engine entry$", timeout=30)
        m.wait_for_trace(r"^post probe: line, status 0$", timeout=30)
        m.wait_for_trace(r"^post probe: text mode 0, status 8000000000000003$", timeout=10)
        m.wait_for_trace(r"^post probe: move off screen, status 8000000000000003$", timeout=10)
        m.wait_for_trace(r"^post probe: bar of no steps, status 8000000000000002$", timeout=10)
        m.wait_for_trace(r"^post probe: phase 1$", timeout=10)   # the text POST screen
        m.wait_for_trace(r"^post probe: drawn$", timeout=10)
        m.screenshot("post-text")
        m.key("f2")
        m.wait_for_trace(r"^post probe: key scan C$", timeout=30)
        m.screenshot("post-key")
        m.wait_for_trace(r"^post probe: done$", timeout=10)


@scenario
def quiet_boot_shows_the_logo_with_the_setup_prompt(run):
    with run.machine(volume="lumo-quiet-boot.fv") as m:
        m.wait_for_trace(r"^quiet probe: resetting$", timeout=60)
        m.wait_for_trace(r"^lumo: engine entry$", timeout=60)
        m.wait_for_trace(r"^quiet probe: phase 2$", timeout=30)   # the full-screen logo
        m.wait_for_trace(r"^quiet probe: logo screen$", timeout=10)
        m.screenshot("logo-with-prompt")
        m.key("tab")
        m.wait_for_trace(r"^quiet probe: leave logo screen, status 0$", timeout=30)
        m.wait_for_trace(r"^quiet probe: phase 1$", timeout=10)   # the text POST screen
        m.wait_for_trace(r"^quiet probe: done$", timeout=10)
        m.screenshot("text-after-logo")


_VEDADA_VENDOR = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
_QUIET_BOOT = 80


def _quiet_boot():
    variable = bytearray(81)
    variable[_QUIET_BOOT] = 1
    return bytes(variable)


def _sun(image, x, y):
    r, g, b = image.pixel(x, y)
    return r > 220 and g > 190 and b < 200


@scenario
def tab_in_the_hot_key_wait_takes_the_logo_away(run):
    """Quiet boot: the full-screen logo stays through the wait until Tab makes way for the text
    POST screen, with the small logo at the top-left corner of its text area."""
    m = run.machine()
    m.set_variable("VEDADASetup", _quiet_boot(), guid=_VEDADA_VENDOR)
    with m:
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
        logo = m.screenshot("wait-with-logo")
        m.key("tab")
        text = m.wait_for_screen(lambda image: _sun(image, 112 + 30, 89 + 33), timeout=10,
                                 name="wait-after-tab")
    # The logo's sun centred on 1024 x 768, nothing at the small logo's place yet.
    assert _sun(logo, 192 + 100, 284 + 115), "no logo in the wait"
    assert logo.pixel(112 + 30, 89 + 33) == (0, 0, 0)
    assert not _sun(text, 192 + 100, 284 + 115), "the logo stayed"
