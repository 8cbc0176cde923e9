"""The POST screen: text drawn through the engine's POST screen services reaches the console, and a
key pressed on the keyboard arrives through the board's key-code input."""
import time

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
        text = m.screenshot("post-text")
        m.key("f2")
        m.wait_for_trace(r"^post probe: key scan C$", timeout=30)
        m.screenshot("post-key")
        m.wait_for_trace(r"^post probe: done$", timeout=10)
    # The small logo stays above the messages: its sun at the text area's top-left corner
    # (100 x 31 cells of 8 x 19 pixels centred on 1280 x 800 start at (240, 105)).
    r, g, b = text.pixel(240 + 30, 105 + 33)
    assert r > 220 and g > 190 and b < 200, f"small sun is {(r, g, b)}"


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


def _logo_sun(image):
    """The sun of the 640 x 200 logo centred on the screen."""
    return _sun(image, (image.width - 640) // 2 + 100, (image.height - 200) // 2 + 115)


@scenario
def tab_in_the_hot_key_wait_takes_the_logo_away(run):
    """Quiet boot: the full-screen logo stays through the wait until Tab makes way for the text
    POST screen; the wait then runs on to the boot."""
    m = run.machine()
    m.set_variable("VEDADASetup", _quiet_boot(), guid=_VEDADA_VENDOR)
    with m:
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
        logo = m.screenshot("wait-with-logo")
        m.key("tab")
        m.wait_for_trace(r"^lumo: logo taken away$", timeout=5)
        time.sleep(1)
        text = m.screenshot("wait-after-tab")
        m.wait_for_trace(r"^lumo: boot option 1$", timeout=60)
    assert _logo_sun(logo), "no full-screen logo in the wait"
    assert not _logo_sun(text), "the logo stayed"
