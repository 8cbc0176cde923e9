"""The update utility's network page, played with the pointer and the keyboard on the test
network: the first "via Internet" turns the network stack on and resets, DHCP finds a newer
image that is downloaded and copied to the stick, a fixed address finds the firmware up to date,
and a PPPoE session to a real access concentrator refuses a wrong password and takes the right
one."""
import io
import random
import re
import time
import zipfile

from machine import scenario
from machine.board import Machine
from machine.pppoe_peer import PppoePeer
from machine.testnet import TestNetwork

UPDATE_GUID = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
FACTORY_TEST_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
NETWORK_STACK_GUID = "D1405D16-7AFC-4695-BB12-41459D3695A2"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
INDEX = "/pub/ORVE/mb/idx/Z2/TAMSO-K17VQ-E.idx"


def _index(version):
    return f"<version>{version}\r\n<release-date>05/06/2026\r\n<path>/pub/ORVE/mb/K17VQ.zip\r\n".encode()


def _archive(image):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("bios/K17VQ.ROM", image)
    return out.getvalue()


BUTTON = (0x3A, 0x3D, 0x42)
BAND = (0x2B, 0x2C, 0x2D)


def _shows(screen, x, y, colour):
    """The pixel at (x, y) of the 1024x768 design, scaled to the screen, has about `colour`
    (the points below lie on buttons and bands, beside their texts)."""
    pixel = screen.pixel(x * screen.width // 1024, y * screen.height // 768)
    return all(abs(a - b) <= 8 for a, b in zip(pixel, colour))


def _method_dialog(screen):
    return _shows(screen, 230, 352, BUTTON) and _shows(screen, 680, 489, BUTTON)


def _question_box(screen):
    return _shows(screen, 530, 544, BUTTON) and _shows(screen, 230, 352, BAND)


def _network_page(screen):
    return _shows(screen, 230, 302, BUTTON) and _shows(screen, 680, 532, BUTTON)


def _note_panel(screen):
    return _shows(screen, 500, 320, BAND) and _shows(screen, 540, 545, BUTTON)


def _message_panel(screen):
    return _shows(screen, 540, 545, BAND) and _shows(screen, 700, 545, BUTTON)


def _count(m, pattern):
    return sum(1 for line in m.trace() if re.match(pattern, line))


def _wait_count(m, pattern, count, timeout):
    deadline = time.monotonic() + timeout
    while _count(m, pattern) < count:
        assert time.monotonic() < deadline, f"/{pattern}/ not seen {count} times"
        time.sleep(0.5)


def _click(m, x, y):
    """A click at (x, y) of the 1024x768 design."""
    screen = m.screenshot()
    m.click(x * screen.width // 1024, y * screen.height // 768)


def _click_until(m, x, y, pattern, timeout=15, tries=3):
    """Clicks until `pattern` has one more line in the trace: a click that the machine did not
    see under load is given again, one that it saw is never repeated."""
    before = _count(m, pattern)
    for _ in range(tries):
        _click(m, x, y)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if _count(m, pattern) > before:
                return
            time.sleep(0.5)
    raise AssertionError(f"/{pattern}/ did not follow a click at ({x}, {y})")


# Centres of buttons and fields in the 1024x768 design.
VIA_INTERNET = (375, 412)
YES = (585, 550)
DHCP = (375, 313)
FIXED_IP = (375, 409)
NOTE_OK = (590, 545)
FIXED_OK = (734, 545)


def _field(address, octet):
    return 455 + octet * 88 + 35, 179 + 112 + address * 48 + 16


def _enter_octet(m, index, value, tries=3):
    """Types `value` into fixed-IP field `index` (0 to 15) and leaves the field, which stores
    it; a key the machine lost under load shows as a wrong stored value, and the field is
    typed again."""
    here = _field(index // 4, index % 4)
    # Leaving for the next field stores this one; the last leaves for the first, unchanged.
    after = _field((index + 1) % 16 // 4, (index + 1) % 4)
    expected = f"lumo: network octet stored {(index << 16) | value:X}"
    for _ in range(tries):
        before = _count(m, r"^lumo: network octet stored ")
        _click(m, *here)
        time.sleep(0.5)
        _type_slowly(m, str(value))
        _click(m, *after)
        _wait_count(m, r"^lumo: network octet stored ", before + 1, 20)
        if [line for line in m.trace() if line.startswith("lumo: network octet")][-1] == expected:
            return
    raise AssertionError(f"field {index} did not store {value}")


def _open_network_page(m, utility_runs, then):
    """From the method dialog: "via Internet", pressed twice; `then` is what the second press
    leads to."""
    _wait_count(m, r"^lumo: flash utility$", utility_runs, 150)
    m.wait_for_screen(_method_dialog, timeout=60)
    _click_until(m, *VIA_INTERNET, r"^lumo: flash utility method internet$")
    _click_until(m, *VIA_INTERNET, then)


@scenario(timeout=900)
def dhcp_downloads_a_newer_image_and_a_fixed_address_finds_it_up_to_date(run):
    image = random.Random(4012).randbytes(1 << 20)
    files = {INDEX: _index(4012), "/pub/ORVE/mb/K17VQ.zip": _archive(image)}
    with TestNetwork(run.artifacts / "network-dhcp", files) as net:
        m = run.machine(network=net)
        m.set_variable("EnterLumoUpdate", b"\x01", guid=UPDATE_GUID, attributes=0x3)
        m.set_variable("FTMActiveFlag", b"\x00", guid=FACTORY_TEST_GUID, attributes=0x7)
        with m:
            m.wait_for_trace(r"^board: network stack switch created, status 0$", timeout=90)
            _open_network_page(m, 1, r"^lumo: network switch question$")
            m.wait_for_screen(_question_box, timeout=30, name="network-switch-question")
            # "Yes": the switch is stored and the machine resets.
            _click_until(m, *YES, r"^board: network stack switch 1$", timeout=60)
            _open_network_page(m, 2, r"^lumo: network panel connection type$")
            m.wait_for_screen(_network_page, timeout=30, name="network-page")
            _click_until(m, *DHCP, r"^lumo: network button dhcp$")  # selected
            _click_until(m, *DHCP, r"^lumo: network button dhcp$")  # and connected
            m.wait_for_trace(r"^lumo: network note K17VQ\.zip$", timeout=120)
            m.wait_for_trace(r"^lumo: network panel note$", timeout=10)
            m.wait_for_screen(_note_panel, timeout=30, name="network-note")
            _click_until(m, *NOTE_OK, r"^lumo: network button download$")
            m.wait_for_trace(r"^lumo: network downloading$", timeout=10)
            m.wait_for_trace(r"^lumo: network progress ", timeout=60)
            m.screenshot("network-download-progress")
            m.wait_for_trace(r"^lumo: network image bytes 100000$", timeout=180)
            time.sleep(2)
            m.screenshot("network-downloaded")
            progress = [int(line.split()[-1], 16) for line in m.trace()
                        if line.startswith("lumo: network progress ")]
        requests = net.http_requests()
    assert any(f'"GET {INDEX} HTTP/1.1" 200' in r for r in requests), requests
    assert any('"GET /pub/ORVE/mb/K17VQ.zip HTTP/1.1" 200' in r for r in requests), requests
    assert m.usb_file("K17VQ.ROM") == image
    assert progress == sorted(progress) and progress[-1] <= 100, progress
    stack = m.variable("NetworkStackVar", NETWORK_STACK_GUID)
    assert stack is not None and bytes(stack.data)[0] == 1, stack
    setup = m.variable("Setup", SETUP_GUID)
    assert setup is not None and len(setup.data) == 455 and bytes(setup.data)[429] == 6
    request = m.variable("EnterLumoUpdate", UPDATE_GUID)
    assert request is None or bytes(request.data) == b"\x00", request

    # The next boot on the same store: the stack is on, the page opens at once.
    with TestNetwork(run.artifacts / "network-fixed", {INDEX: _index(4011)}) as net:
        again = Machine(run.build, None, m.folder, run.artifacts, fresh=False,
                        deadline=run.deadline, network=net)
        run.machines.append(again)
        again.set_variable("EnterLumoUpdate", b"\x01", guid=UPDATE_GUID, attributes=0x3)
        with again:
            _open_network_page(again, 1, r"^lumo: network panel connection type$")
            again.wait_for_screen(_network_page, timeout=30)
            _click_until(again, *FIXED_IP, r"^lumo: network button fixed ip$")
            _click_until(again, *FIXED_IP, r"^lumo: network panel fixed ip$")
            addresses = ("192.0.2.20", "255.255.255.0", "192.0.2.1", "192.0.2.53")
            octets = [int(o) for a in addresses for o in a.split(".")]
            for index, value in enumerate(octets):
                _enter_octet(again, index, value)
            time.sleep(1)
            again.screenshot("network-fixed-ip")
            _click_until(again, *FIXED_OK, r"^lumo: network button ok$")
            again.wait_for_trace(r"^lumo: network message :\)$", timeout=120)
            again.wait_for_trace(r"^lumo: network message BIOS version is already up to "
                                 r"date!$", timeout=10)
            again.wait_for_trace(r"^lumo: network panel message$", timeout=10)
            again.wait_for_screen(_message_panel, timeout=30, name="network-up-to-date")
        requests = net.http_requests()
    assert any(r.startswith("192.0.2.20 ") and f'"GET {INDEX} HTTP/1.1" 200' in r
               for r in requests), requests


ACCOUNT_FIELD = (597, 317)
PASSWORD_FIELD = (597, 365)
PPPOE = (375, 361)
PPPOE_OK = (734, 545)
STORAGE_INTERNET = (874, 99)


def _type_slowly(m, text):
    # A plain key is held a little longer than a quick typist's, so that a machine slowed down
    # by load still sees each press; a shifted one at the runner's pace, which the machine sees.
    for character in text:
        m.type_text(character, hold_ms=50 if character.isupper() else 150)
        time.sleep(0.25)


def _dial(m, password, outcome):
    """The PPPoE panel: the account, `password`, "OK"; waits for the message panel's first
    line `outcome`."""
    _click_until(m, *PPPOE, r"^lumo: network button pppoe$")
    _click_until(m, *PPPOE, r"^lumo: network panel pppoe$")
    for _ in range(3):
        stored = _count(m, r"^lumo: network account stored")
        _click(m, *ACCOUNT_FIELD)
        time.sleep(0.5)
        _type_slowly(m, "lumo")
        _click(m, *PASSWORD_FIELD)  # leaving the account stores it
        _wait_count(m, r"^lumo: network account stored", stored + 1, 20)
        if [line for line in m.trace() if line.startswith("lumo: network account")][-1].endswith(
                " 4"):
            break
    else:
        raise AssertionError("the account field did not take the account")
    time.sleep(0.5)
    passwords = _count(m, r"^lumo: network password stored$")
    _type_slowly(m, password)
    time.sleep(0.5)
    m.screenshot("pppoe-entered")
    _click_until(m, *PPPOE_OK, r"^lumo: network button ok$")
    _wait_count(m, r"^lumo: network password stored$", passwords + 1, 20)
    m.wait_for_trace(rf"^lumo: network message {re.escape(outcome)}$", timeout=240)
    m.wait_for_screen(_message_panel, timeout=30)


@scenario(timeout=900)
def pppoe_with_a_wrong_then_the_right_password(run):
    folder = run.artifacts / "network-pppoe"
    with TestNetwork(folder, {INDEX: _index(4011)}) as net, PppoePeer(net, folder, auth="pap"):
        m = run.machine(network=net)
        m.set_variable("EnterLumoUpdate", b"\x01", guid=UPDATE_GUID, attributes=0x3)
        m.set_variable("FTMActiveFlag", b"\x00", guid=FACTORY_TEST_GUID, attributes=0x7)
        # The network stack is on already.
        m.set_variable("NetworkStackVar", b"\x01" + bytes(7), guid=NETWORK_STACK_GUID)
        setup = bytearray(455)
        setup[429] = 6
        m.set_variable("Setup", bytes(setup), guid=SETUP_GUID)
        with m:
            _open_network_page(m, 1, r"^lumo: network panel connection type$")
            m.wait_for_screen(_network_page, timeout=30)
            _dial(m, "not-the-secret", "Connection Failed.")
            m.screenshot("pppoe-refused")
            # "OK" leads back to the storage page, whose internet button opens the page again.
            _click_until(m, 734, 545, r"^lumo: network button message ok$")
            _click_until(m, *STORAGE_INTERNET, r"^lumo: network panel connection type$")
            m.wait_for_screen(_network_page, timeout=30)
            _dial(m, "K17VQ-secret", ":)")
            m.wait_for_trace(r"^lumo: network message BIOS version is already up to date!$",
                             timeout=10)
            m.screenshot("pppoe-up-to-date")
            trace = "\n".join(m.trace())
        requests = net.http_requests()
    assert "K17VQ-secret" not in trace and "not-the-secret" not in trace
    # The index came through the session, from an address of the concentrator's pool.
    assert any(r.startswith("198.51.100.") and f'"GET {INDEX} HTTP/1.1" 200' in r
               for r in requests), requests
