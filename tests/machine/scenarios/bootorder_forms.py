"""The Boot page's boot option priorities and its Delete Boot Option list: a slot's choice
reorders BootOrder when saved, and a deleted option's variable goes with the save."""
import struct
import time

from machine import scenario

UPDATE_COUNT_VENDOR = "81C76078-BFDE-4368-9790-570914C01A65"
FORM_MAIN = 10004
FORM_BOOT = 10015
TABS = [10003, FORM_MAIN, 10009, 10010, 10013, FORM_BOOT, 10017, 10018]
SPARE_DISK = "Spare Disk of the Second SATA Port"


def _numbers(data):
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


def _option(description, path):
    text = (description + "\0").encode("utf-16-le")
    return struct.pack("<IH", 1, len(path)) + text + path


def _device_path(data):
    """The device path of a load option."""
    length = struct.unpack_from("<H", data, 4)[0]
    end = 6
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[end + 2:end + 2 + length]


def _update_count(m):
    v = m.variable("SetUpdateCountVar", guid=UPDATE_COUNT_VENDOR)
    return int.from_bytes(v.data[:4], "little") if v is not None else 0


def _settled(m, before=None, timeout=30):
    last = None

    def calm(shot):
        nonlocal last
        same = last is not None and shot.rgb == last.rgb
        last = shot
        return same and (before is None or shot.rgb != before.rgb)
    return m.wait_for_screen(calm, timeout=timeout, interval=0.6)


def _three_options(m):
    """The board's two options and a third on the first one's device, in the order 3, 1, 2."""
    with m:
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
    first = m.variable("Boot0001")
    assert first is not None, "the board wrote no Boot0001"
    # A name too long for the priority box: the box cuts it with an ellipsis.
    m.set_variable("Boot0003", _option(SPARE_DISK, _device_path(first.data)))
    m.set_variable("BootOrder", struct.pack("<3H", 3, 1, 2))


def _open_boot_page(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
    m.open_advanced_mode()
    _settled(m)
    m.key("up")
    _settled(m)
    for index in range(TABS.index(FORM_MAIN) + 1, TABS.index(FORM_BOOT) + 1):
        m.key("right")
        m.wait_for_trace(rf"^lumo: form page shown, form {TABS[index]:X}$", timeout=60)
        _settled(m)


def _at(shot, x, y):
    """A point of the 1024 x 768 design on this screen."""
    return x * shot.width // 1024, y * shot.height // 768


def _open_list(m, x, y, name):
    before = m.screenshot()
    m.click(*_at(before, x, y))
    shot = _settled(m, before)
    m.screenshot(name)
    return shot


def _save_and_reset(m):
    m.key("f10")
    m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=30)
    _settled(m)
    m.key("ret")
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=180)


# Design places of the Boot page: the first priority slot, the USB stick in its open list, and
# the Delete Boot Option selector, right below the three slots (the board's hidden option takes
# none).
FIRST_SLOT = (634, 369)
USB_STICK_IN_LIST = (559, 422)
DELETE_SELECTOR = (634, 457)


@scenario(timeout=600)
def putting_the_second_option_first_swaps_it_with_the_first_slots_and_saves_once(run):
    m = run.machine()
    _three_options(m)
    count = _update_count(m)
    with m:
        _open_boot_page(m)
        m.screenshot("boot-page-priorities")
        shot = _open_list(m, *FIRST_SLOT, "first-slot-list")
        m.click(*_at(shot, *USB_STICK_IN_LIST))
        _settled(m, shot)
        m.screenshot("usb-stick-first")
        _save_and_reset(m)
    numbers = _numbers(m.variable("BootOrder").data)
    assert numbers[:3] == [2, 1, 3], numbers
    assert _update_count(m) == count + 1, (count, _update_count(m))


@scenario(timeout=600)
def a_deleted_uefi_option_is_gone_after_the_save_and_reset(run):
    m = run.machine()
    _three_options(m)
    with m:
        _open_boot_page(m)
        shot = _open_list(m, *DELETE_SELECTOR, "delete-list")
        # Select one to delete, the board disk, the USB stick, then the spare disk.
        for _ in range(3):
            m.key("down")
            shot = _settled(m, shot)
        m.key("ret")
        _settled(m, shot)
        m.screenshot("delete-success")
        m.key("ret")
        m.wait_for_trace(r"^lumo: form page shown, form 271F$", timeout=60)
        _settled(m)
        m.screenshot("after-delete")
        _save_and_reset(m)
    # The board may give the freed number to an option of its own at the next power-on: what
    # must be gone is the deleted option itself.
    names = [v.name for v in m.variables()
             if v.name.startswith("Boot0") and SPARE_DISK.encode("utf-16-le") in v.data]
    assert not names, f"the deleted option is still stored as {names}"
