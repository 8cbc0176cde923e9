"""O.C. profiles: the Tool page's "O.C. Profile" opens the profile page, F2 saves the settings
to the USB stick under a typed name (also after F12 saved a picture of the page), Enter on the
listed profile loads it back, Ctrl+F2 writes the settings list, and Esc asks before the page is
left ("No" keeps it)."""
from machine import MachineTimeout, scenario

SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
FORM_MAIN = 10004
FORM_TOOL = 10017
# The Tool page's rows, at their design height.
TOOL_OC_PROFILE = 185


def _advanced_setup(m):
    """Setup opens in the Advanced Mode, with the administrator's rights."""
    data = bytearray(455)
    data[0] = 1
    m.set_variable("Setup", bytes(data), guid=SETUP_VENDOR)


def _settled(m, timeout=30):
    last = None

    def calm(shot):
        nonlocal last
        same = last is not None and shot.rgb == last.rgb
        last = shot
        return same

    return m.wait_for_screen(calm, timeout=timeout, interval=0.6)


def _press(m, key, trace, timeout=30):
    """A key, the trace line of what it brings, and the screen once it stands still."""
    m.key(key)
    m.wait_for_trace(trace, timeout=timeout)
    _settled(m)


def _open_tool_page(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(rf"^lumo: form page shown, form {FORM_MAIN:X}$", timeout=120)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=60)
    shot = _settled(m)
    # The Tool tab, the seventh of the row.
    for _ in range(4):
        m.click(int(687 * shot.width / 1024), int(94 * shot.height / 768))
        try:
            m.wait_for_trace(rf"^lumo: form page shown, form {FORM_TOOL:X}$", timeout=20)
            break
        except MachineTimeout:
            shot = _settled(m)
            m.screenshot("tab-attempt")
    else:
        raise AssertionError("the Tool tab did not open")
    _settled(m)


@scenario(timeout=600)
def the_profile_page_saves_a_profile_to_the_stick_and_loads_it_back(run):
    m = run.machine()
    _advanced_setup(m)
    with m:
        _open_tool_page(m)
        shot = m.screenshot()
        m.click(int(260 * shot.width / 1024), int(TOOL_OC_PROFILE * shot.height / 768))
        m.wait_for_trace(r"^lumo: o.c. profile page$", timeout=60)
        _settled(m)
        m.screenshot("profile-page")
        # A picture of the page, saved to the stick, leaves the page its drives.
        _press(m, "f12", r"^lumo: screenshot drive picker shown$")
        _press(m, "ret", r"^lumo: screenshot saved$", timeout=60)
        m.key("ret")
        _settled(m)
        m.screenshot("profile-page-after-a-picture")
        m.key("f2")
        m.wait_for_trace(r"^lumo: edit box shown$", timeout=30)
        _settled(m)
        m.type_text("a")
        _settled(m)
        m.screenshot("profile-name")
        m.key("ret")
        m.wait_for_trace(r"^lumo: o.c. profile saved$", timeout=60)
        _settled(m)
        m.screenshot("profile-saved")
        m.key("ret")
        _settled(m)
        m.screenshot("profile-listed")
        # Enter on the listed profile, then "Yes".
        _press(m, "ret", r"^lumo: o.c. profile load asked$")
        _press(m, "ret", r"^lumo: o.c. profile loaded$", timeout=60)
        m.screenshot("profile-loaded")
        m.key("ret")
        _settled(m)
        # Esc asks to leave; "No" keeps the page, which still takes keys: Ctrl+F2 saves the
        # settings list under a name of its own.
        m.key("esc")
        m.wait_for_trace(r"^lumo: o.c. profile exit asked$", timeout=30)
        _settled(m)
        m.screenshot("profile-exit-question")
        m.key("right")
        _settled(m)
        m.key("ret")
        m.wait_for_trace(r"^lumo: o.c. profile stays$", timeout=30)
        _settled(m)
        m.key("ctrl-f2")
        m.wait_for_trace(r"^lumo: edit box shown$", timeout=30)
        _settled(m)
        m.type_text("a")
        _settled(m)
        m.key("ret")
        m.wait_for_trace(r"^lumo: o.c. profile saved$", timeout=60)
        _settled(m)
        m.key("ret")
        _settled(m)
        m.key("esc")
        m.wait_for_trace(r"^lumo: o.c. profile exit asked$", timeout=30)
        _settled(m)
        m.key("ret")
        m.wait_for_trace(r"^lumo: o.c. profile left$", timeout=30)
        _settled(m)
        m.screenshot("back-on-the-tool-page")
        m.power_off()
    files = m.usb_files()
    assert len([p for p in files if p.upper().endswith(".BMP")]) == 1, files
    profiles = [p for p in files if p.upper().endswith(".CMO")]
    assert profiles == ["/a.CMO"] or [p.upper() for p in profiles] == ["/A.CMO"], files
    data = m.usb_file(profiles[0])
    assert data[:8] == b"LUMOCMO\x01" and len(data) == 40 + 455, len(data)
    assert not any(p.upper().endswith(".NEW") for p in files), files
    settings = [p for p in files if p.lower() == "/a_setting.txt"]
    assert settings, files
    text = m.usb_file(settings[0])
    assert text[:2] == b"\xff\xfe" and len(text) > 2, text[:16]
