"""The logos: the board's artwork is read from the volume, drawn on the screen and published to
the operating system in the boot graphics resource table, whose status follows the logo; the
text POST screen then shows the small logo above its text area."""
from machine import scenario


@scenario
def boot_logo_is_drawn_and_published(run):
    with run.machine(volume="lumo-graphics-probe.fv") as m:
        m.wait_for_trace(r"^graphics probe: logo read 0$", timeout=90)
        m.wait_for_trace(r"^graphics probe: logo drawn 0$", timeout=30)
        m.wait_for_trace(r"^graphics probe: logo width 280$", timeout=30)     # 640
        m.wait_for_trace(r"^graphics probe: logo height C8$", timeout=30)     # 200
        # Centred on 1024 x 768: wider than 40 % of the screen, so not raised.
        m.wait_for_trace(r"^graphics probe: logo x C0$", timeout=30)       # 192
        m.wait_for_trace(r"^graphics probe: logo y 11C$", timeout=30)      # 284
        m.wait_for_trace(r"^graphics probe: shown BGRT status 1$", timeout=30)
        m.wait_for_trace(r"^graphics probe: BGRT sum 0$", timeout=30)
        m.wait_for_trace(r"^graphics probe: removed BGRT status 0$", timeout=30)
        m.wait_for_trace(r"^graphics probe: BGRT sum 0$", timeout=30)
        m.wait_for_trace(r"^graphics probe: logo on screen$", timeout=30)
        image = m.screenshot("logo")
        m.wait_for_trace(r"^graphics probe: done$", timeout=30)
        text = m.screenshot("text-post")
    # The logo's sun and the stem of its L where they were drawn, black around the logo.
    r, g, b = image.pixel(192 + 100, 284 + 115)
    assert r > 220 and g > 190 and b < 200, f"sun is {(r, g, b)}"
    assert min(image.pixel(192 + 240, 284 + 100)) > 200, "no L at its place"
    assert image.pixel(100, 100) == (0, 0, 0) and image.pixel(192 + 600, 284 + 20) == (0, 0, 0)
    # The small logo's sun and the top of its L at the text area's top-left corner: 100 x 31
    # cells of 8 x 19 pixels centred on 1024 x 768 start at (112, 89).
    r, g, b = text.pixel(112 + 30, 89 + 33)
    assert r > 220 and g > 190 and b < 200, f"small sun is {(r, g, b)}"
    assert min(text.pixel(112 + 70, 89 + 25)) > 200, "no small L at its place"
    assert text.pixel(112 + 80, 89 + 30) == (0, 0, 0)
