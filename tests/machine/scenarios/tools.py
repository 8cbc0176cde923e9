"""Board tools: F12 saves a picture of the screen as it was to the USB stick, and a stick with
no room for it says so and keeps every file it holds."""
import struct
import time

from machine import scenario

PAGE_AREA = (0x1A, 0x1E, 0x24)
DIALOG_BAND = (0x2B, 0x2C, 0x2D)


def _enter_setup(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
    m.open_advanced_mode()
    m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PAGE_AREA, timeout=60,
                      name="advanced-mode")


def _band_shown(s):
    return s.pixel(s.width // 2, s.height // 2) == DIALOG_BAND


def _page_shown(s):
    return s.pixel(s.width // 2, s.height // 2) == PAGE_AREA


def _list_row(s):
    """A point in the picker's first list row (the 1024 x 768 design, scaled)."""
    return int(512 * s.width / 1024), int(346 * s.height / 768)


def _take_picture(m, name):
    """F12 and Enter on the first drive; the picker's screen."""
    m.key("f12")
    m.wait_for_trace(r"^lumo: screenshot requested$", timeout=30)
    m.wait_for_screen(lambda s: _band_shown(s) and s.pixel(*_list_row(s)) != DIALOG_BAND,
                      timeout=30, name=f"{name}-picker")
    picker = m.screenshot(f"{name}-picker")
    m.key("ret")
    return picker


def _wait_for_message(m, picker, name):
    """The message box that replaced the picker."""
    row = _list_row(picker)
    m.wait_for_screen(lambda s: _band_shown(s) and s.pixel(*row) != picker.pixel(*row),
                      timeout=30, name=name)
    m.screenshot(name)


def _pixel_of_bmp(data, x, y):
    width, height = struct.unpack_from("<ii", data, 18)
    offset = 54 + ((height - 1 - y) * width + x) * 4
    blue, green, red = data[offset], data[offset + 1], data[offset + 2]
    return (red, green, blue)


@scenario(timeout=400)
def f12_saves_the_screen_as_it_was_to_the_stick(run):
    with run.machine() as m:
        _enter_setup(m)
        # Esc in the picker goes back to the page and writes nothing.
        m.key("f12")
        m.wait_for_trace(r"^lumo: screenshot requested$", timeout=30)
        m.wait_for_screen(lambda s: _band_shown(s) and s.pixel(*_list_row(s)) != DIALOG_BAND,
                          timeout=30, name="picker-before-esc")
        m.key("esc")
        m.wait_for_screen(_page_shown, timeout=30, name="back-after-esc")
        picker = _take_picture(m, "screenshot")
        m.wait_for_trace(r"^lumo: screenshot saved$", timeout=60)
        _wait_for_message(m, picker, "screenshot-saved")
        m.key("ret")
        m.wait_for_screen(_page_shown, timeout=30, name="back-on-the-page")
        m.power_off()
    pictures = [p for p in m.usb_files() if p.upper().endswith(".BMP")]
    assert len(pictures) == 1, f"pictures on the stick: {m.usb_files()}"
    data = m.usb_file(pictures[0])
    width, height = picker.width, picker.height
    assert len(data) == 54 + width * height * 4, f"{pictures[0]} holds {len(data)} bytes"
    assert data[:2] == b"BM" and struct.unpack_from("<iiHH", data, 18) == (width, height, 1, 32)
    # The picture is the page, not the picker that covered it afterwards.
    middle = _pixel_of_bmp(data, width // 2, height // 2)
    assert middle == PAGE_AREA, middle
    assert not any(p.upper().endswith(".NEW") for p in m.usb_files()), m.usb_files()


@scenario(timeout=400)
def a_full_stick_reports_no_room_and_keeps_its_files(run):
    run.artifacts.mkdir(parents=True, exist_ok=True)
    keep = run.artifacts / "KEEP.TXT"
    keep.write_bytes(b"kept across a failed picture\r\n" * 100)
    filler = run.artifacts / "FILLER.BIN"
    # A fresh stick has 65,026,560 bytes free: leave about 2 MB, less than one picture.
    with open(filler, "wb") as f:
        f.truncate(63 * 1000 * 1000)
    with run.machine(stick_files={"/KEEP.TXT": keep, "/FILLER.BIN": filler}) as m:
        _enter_setup(m)
        picker = _take_picture(m, "full-stick")
        m.wait_for_trace(r"^lumo: screenshot not written$", timeout=60)
        _wait_for_message(m, picker, "full-stick-no-room")
        m.key("ret")
        m.wait_for_screen(_page_shown, timeout=30, name="back-on-the-page")
        m.power_off()
    files = m.usb_files()
    assert not any(p.upper().endswith((".BMP", ".NEW")) for p in files), files
    assert m.usb_file("/KEEP.TXT") == keep.read_bytes()
    assert len(m.usb_file("/FILLER.BIN")) == 63 * 1000 * 1000


def _unplug_stick(m):
    """Removes the USB stick from the running machine."""
    for entry in m.qmp("qom-list", path="/machine/peripheral-anon"):
        path = f"/machine/peripheral-anon/{entry['name']}"
        if entry["type"].startswith("child<usb-storage"):
            m.qmp("device_del", id=path)
            return
    raise AssertionError("the machine has no USB stick to unplug")


@scenario(timeout=400)
def f12_without_a_stick_asks_for_one(run):
    with run.machine() as m:
        _enter_setup(m)
        _unplug_stick(m)
        # The firmware notices the unplugged stick within a few seconds: until then F12 still
        # offers it.
        for _ in range(20):
            m.key("f12")
            found = m.wait_for_trace(r"^lumo: screenshot (without a drive|drive picker shown)$",
                                     timeout=60)
            if found.group(1) == "without a drive":
                break
            m.wait_for_screen(lambda s: s.pixel(*_list_row(s)) != DIALOG_BAND, timeout=30,
                              name="picker-while-unplugging")
            m.key("esc")
            m.wait_for_screen(_page_shown, timeout=30, name="back-while-unplugging")
            time.sleep(1)
        else:
            raise AssertionError("the unplugged stick stayed in the drive list")
        m.wait_for_screen(_band_shown, timeout=30, name="no-stick")
        m.screenshot("no-stick")
        m.key("ret")
        m.wait_for_screen(_page_shown, timeout=30, name="back-after-no-stick")
