"""What stands between power-on and a boot: the F8 boot-device menu, the engine's POST
dialogs that other drivers show through the POST screen services, the boot password and the
locked SATA disk."""
import hashlib
import re
import time

from machine import scenario


def _traced(m, pattern):
    return any(re.search(pattern, line) for line in m.trace())


@scenario
def post_dialogs_answer_keys_then_f8_boots_the_chosen_option(run):
    # The stick holds a system too, so that the second entry's boot is seen.
    with run.machine(volume="lumo-post-dialogs.fv", stick_system=True) as m:
        m.wait_for_trace(r"^dialogs probe: message$", timeout=90)
        time.sleep(3)
        m.screenshot("message-yes-no")
        m.key("right")
        time.sleep(1)
        m.key("ret")
        m.wait_for_trace(r"^dialogs probe: message status 0$", timeout=30)
        m.wait_for_trace(r"^dialogs probe: message result 1$", timeout=10)
        m.wait_for_trace(r"^dialogs probe: progress at 25$", timeout=30)   # 37
        time.sleep(1)
        m.screenshot("progress-37")
        m.wait_for_trace(r"^dialogs probe: progress at 64$", timeout=30)   # 100
        time.sleep(1)
        m.screenshot("progress-100")
        m.wait_for_trace(r"^dialogs probe: input$", timeout=30)
        time.sleep(2)
        for key in ("1", "2", "3", "4", "5"):
            m.key(key)
            time.sleep(0.4)
        m.screenshot("input-masked")
        m.key("backspace")
        time.sleep(0.4)
        m.key("ret")
        m.wait_for_trace(r"^dialogs probe: input status 0$", timeout=30)
        m.wait_for_trace(r"^dialogs probe: input text 123$", timeout=10)

        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
        m.key("f8")
        m.wait_for_trace(r"^lumo: boot menu$", timeout=30)
        m.wait_for_trace(r"^lumo: selection box shown$", timeout=30)
        m.screenshot("boot-menu")
        # The disk's option names the 1 GiB SATA disk with its size.
        entries = [line[len("lumo: boot menu entry "):].strip('"') for line in m.trace()
                   if line.startswith("lumo: boot menu entry ")]
        assert entries and " (1024MB) " in entries[0], entries
        m.key("down")
        m.wait_for_trace(r"^lumo: selection box shown$", timeout=30)
        m.screenshot("boot-menu-second")
        m.key("ret")
        current = m.wait_for_trace(r"^testsystem: BootCurrent (\w+)$", timeout=240)
        assert current.group(1) == "0200", f"BootCurrent is {current.group(1)}, not the stick's"


@scenario
def boot_password_costs_a_try_per_wrong_entry_and_the_right_one_boots(run):
    # The probe stores the password; from the next power-on it is there before the prompt.
    with run.machine(volume="lumo-password.fv") as m:
        m.wait_for_trace(r"^password probe: written, status 0$", timeout=90)
        m.power_off()
        m.power_on()
        m.wait_for_trace(r"^lumo: password prompt$", timeout=90)
        time.sleep(2)
        m.key("esc")          # Esc asks again and costs no try
        time.sleep(0.5)
        for key in ("x", "y"):
            m.key(key)
            time.sleep(0.4)
        m.screenshot("password-stars")
        m.key("ret")
        m.wait_for_trace(r"^lumo: invalid password$", timeout=30)
        time.sleep(1)
        m.screenshot("password-invalid")
        m.key("ret")          # the message waits for Enter
        time.sleep(1)
        for key in ("a", "b", "c"):   # lower case matches
            m.key(key)
            time.sleep(0.4)
        m.key("ret")
        m.wait_for_trace(r"^lumo: boot option 1$", timeout=90)
        wrong = [line for line in m.trace() if re.search(r"^lumo: invalid password$", line)]
        assert len(wrong) == 1, f"{len(wrong)} wrong entries counted, Esc included"


@scenario
def secure_boot_key_states_follow_loaded_defaults_and_a_broken_key_changes_nothing(run):
    """The driver's defaults-loaded row finds db equal to dbDefault and KEK present; a dbx
    whose signature size is 0 then stops the discard's update at once instead of hanging it,
    and SecureVarPresent keeps the states it had."""
    with run.machine(volume="lumo-forms-probe.fv") as m:
        # On the way the probe's refused save shows a message box that waits for a key.
        m.wait_for_trace(r"^forms probe: submitting a refused ratio$", timeout=180)
        time.sleep(2)
        m.key("ret")
        m.wait_for_trace(r"^forms probe: done$", timeout=180)
        trace = m.trace()
    states = {line.split()[4]: line for line in trace
              if line.startswith("forms probe: secure keys ")}
    assert set(states) == {"written", "defaults", "discarded"}, "\n".join(states.values())
    # The platform decides which key variables a driver may write outside Secure Boot.
    written = states["written"].split()
    db = "2" if written[6] == written[8] == "EFI_SUCCESS" else "1" if written[6] == "EFI_SUCCESS" else "0"
    kek = "1" if written[10] == "EFI_SUCCESS" else "0"
    expected = f" EFI_SUCCESS 0 0 0 {db} {kek} 0"
    assert states["defaults"].endswith(expected), (states["written"], states["defaults"])
    assert states["discarded"].endswith(expected), states["discarded"]


# The board's drive-security record: what the SATA disk keeps of its passwords.
_BOARD_VENDOR = "2C7E3A55-6E0B-4F5D-9A41-3B8D27C610E4"
_NV_BS = 0x3


def _lock_disk(m, user_password):
    """Installs a user password on the machine's SATA disk (off), so that it comes up locked.
    The drive keeps a salted SHA-256 of the 32-byte password field, upper case as the engine
    sends it."""
    salt = bytes(range(16))
    field = user_password.upper().encode("ascii").ljust(32, b"\0")
    record = bytes([1, 0x01, 0, 0]) + salt + hashlib.sha256(salt + field).digest() + bytes(32)
    m.set_variable("DriveSecurity", record, guid=_BOARD_VENDOR, attributes=_NV_BS)


def _type(m, text):
    for key in text:
        m.key(key)
        time.sleep(0.4)


@scenario
def locked_disk_opens_with_its_user_password_and_boots(run):
    m = run.machine()
    _lock_disk(m, "Secret")
    with m:
        m.wait_for_trace(r"^board: SATA disk locked$", timeout=90)
        m.wait_for_trace(r"^lumo: drive password prompt$", timeout=120)
        time.sleep(2)
        m.screenshot("drive-password-prompt")
        _type(m, "secret")   # lower case is the same password
        m.screenshot("drive-password-typed")
        m.key("ret")
        m.wait_for_trace(r"^board: drive unlocked with the user password$", timeout=30)
        # The unlocked disk's system partition boots; the drives are frozen before it starts.
        m.wait_for_trace(r"^board: drive security frozen$", timeout=120)
        current = m.wait_for_trace(r"^testsystem: BootCurrent (\w+)$", timeout=240)
        assert current.group(1) == "0100", f"BootCurrent is {current.group(1)}, not the disk's"


@scenario(timeout=600)
def locked_disk_stays_locked_after_esc_or_three_wrong_passwords_and_post_goes_on(run):
    # The stick holds a system, so that the boot after the message shows POST going on.
    m = run.machine(stick_system=True)
    _lock_disk(m, "secret")
    with m:
        m.wait_for_trace(r"^lumo: drive password prompt$", timeout=120)
        time.sleep(2)
        m.key("esc")
        m.wait_for_trace(r"^lumo: drive stays locked$", timeout=30)
        time.sleep(1)
        m.screenshot("drive-locked-after-esc")
        m.key("ret")
        current = m.wait_for_trace(r"^testsystem: BootCurrent (\w+)$", timeout=240)
        assert current.group(1) == "0200", f"BootCurrent is {current.group(1)}, not the stick's"
        assert not _traced(m, r"^board: drive unlocked"), "Esc unlocked the disk"
    m.power_on()
    try:
        m.wait_for_trace(r"^lumo: drive password prompt$", timeout=120)
        time.sleep(2)
        for attempt, wrong in enumerate(("wrong1", "wrong2", "wrong3"), start=1):
            _type(m, wrong)
            m.key("ret")
            if attempt < 3:
                m.wait_for_trace(r"^lumo: drive password refused$", timeout=30)
                time.sleep(1)
                m.screenshot(f"drive-invalid-{attempt}")
                m.key("ret")          # the message waits for Enter
                time.sleep(1)
        m.wait_for_trace(r"^lumo: drive stays locked$", timeout=30)
        time.sleep(1)
        m.screenshot("drive-locked-after-three")
        m.key("ret")
        current = m.wait_for_trace(r"^testsystem: BootCurrent (\w+)$", timeout=240)
        assert current.group(1) == "0200", f"BootCurrent is {current.group(1)}, not the stick's"
        refused = [line for line in m.trace() if line == "board: drive refused the password"]
        assert len(refused) == 3, f"the drive saw {len(refused)} wrong passwords, not 3"
    finally:
        m.power_off()


_SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
_LEGACY_VENDOR = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"


@scenario
def legacy_devices_join_the_boot_order_and_a_legacy_boot_fails_cleanly(run):
    """With CSM forced on the board lists its BBS devices: one option per device type behind
    the board's own, and a device group each. No compatibility module runs here, so each legacy
    boot traces its device and fails, and the walk goes on to the next option."""
    m = run.machine(disk_system=False)
    m.set_variable("ForceCsmEnable", b"\x01", guid=_SETUP_VENDOR, attributes=_NV_BS)
    with m:
        m.wait_for_trace(r"^board: legacy boot options in place$", timeout=90)
        m.wait_for_trace(r"^lumo: boot option 3$", timeout=180)
        disk = m.wait_for_trace(r"^board: legacy boot of (.*), priority 0$", timeout=30)
        assert disk.group(1) == "P0: QEMU HARDDISK", disk.group(1)
        m.wait_for_trace(r"^lumo: boot option returned, status 8000000000000003$", timeout=30)
        for device in ("P1: SATA Optical Drive", "USB: Mass Storage Device",
                       "Network: Onboard LAN Boot Agent"):
            found = m.wait_for_trace(r"^board: legacy boot of (.*), priority 0$", timeout=60)
            assert found.group(1) == device, found.group(1)
        # Nothing booted: setup opens, its boot priority list holding the legacy options too.
        m.wait_for_trace(r"^lumo: boot priority entries 6$", timeout=120)
        m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=60)
        time.sleep(2)
        m.screenshot("boot-priority-with-legacy-options")
    order = m.variable("BootOrder").data
    numbers = [int.from_bytes(order[i:i + 2], "little") for i in range(0, len(order), 2)]
    assert numbers == [1, 2, 3, 4, 5, 6], numbers
    groups = m.variable("LegacyDevOrder", guid=_LEGACY_VENDOR).data
    # Per type (u32), the length (u16, 2 + 2 per device), then the BBS indexes.
    assert groups == bytes.fromhex("020000000400" "0000" "030000000400" "0100"
                                   "050000000400" "0200" "060000000400" "0300"), groups.hex()


@scenario
def without_csm_the_legacy_options_are_taken_out_again(run):
    m = run.machine()
    m.set_variable("ForceCsmEnable", b"\x01", guid=_SETUP_VENDOR, attributes=_NV_BS)
    with m:
        m.wait_for_trace(r"^board: legacy boot options in place$", timeout=90)
        m.wait_for_trace(r"^testsystem: BootCurrent 0100$", timeout=240)
    m.delete_variable("ForceCsmEnable", guid=_SETUP_VENDOR)
    with m:
        m.wait_for_trace(r"^board: legacy boot options removed$", timeout=90)
        m.wait_for_trace(r"^testsystem: BootCurrent 0100$", timeout=240)
    order = m.variable("BootOrder").data
    numbers = [int.from_bytes(order[i:i + 2], "little") for i in range(0, len(order), 2)]
    # The platform may add its own hidden menu option behind the board's.
    assert numbers[:2] == [1, 2] and not set(numbers) & {3, 4, 5, 6}, numbers
    assert m.variable("Boot0003") is None, "a legacy option is left"


_VEDADA_VENDOR = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
_PASSWORD_CHARACTERS = 20


def _encoded_password(build, text):
    """A password field of the password variable: upper case, character k (from 1) combined by
    XOR with k times the build's encoding key, 20 characters."""
    settings = (build / "generated" / "BuildSettings.h").read_text()
    key = int(re.search(r"kPasswordEncodingKey = (\d+);", settings).group(1))
    chars = [ord(c) for c in text.upper()] + [0] * (_PASSWORD_CHARACTERS - len(text))
    return b"".join(((c ^ (k * key)) & 0xFFFF).to_bytes(2, "little")
                    for k, c in enumerate(chars, start=1))


@scenario(timeout=600)
def with_both_passwords_the_users_gives_user_access_and_the_administrators_full_access(run):
    m = run.machine()
    variable = bytearray(81)
    variable[0:40] = _encoded_password(m.build, "user1")
    variable[40:80] = _encoded_password(m.build, "admin1")
    m.set_variable("VEDADASetup", bytes(variable), guid=_VEDADA_VENDOR)
    for typed, access in (("user1", "1"), ("admin1", "0")):
        with m:
            m.wait_for_trace(r"^lumo: password prompt$", timeout=120)
            time.sleep(2)
            _type(m, typed)
            m.screenshot(f"password-prompt-access-{access}")
            m.key("ret")
            found = m.wait_for_trace(r"^lumo: system access (\d)$", timeout=30)
            assert found.group(1) == access, f"{typed} gave system access {found.group(1)}"
            if access == "1":
                m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=60)
                m.key("delete")   # setup is the administrator's: the user boots
            m.wait_for_trace(r"^testsystem: BootCurrent 0100$", timeout=240)
            if access == "1":
                assert not any(re.search(r"^lumo: setup requested$", line) for line in m.trace()), \
                    "the user password opened setup"


@scenario
def the_logo_comes_back_once_the_boot_password_is_answered(run):
    m = run.machine()
    variable = bytearray(81)
    variable[0:40] = _encoded_password(m.build, "user1")
    variable[80] = 1   # quiet boot: the full-screen logo
    m.set_variable("VEDADASetup", bytes(variable), guid=_VEDADA_VENDOR)
    with m:
        m.wait_for_trace(r"^lumo: password prompt$", timeout=120)
        time.sleep(2)
        prompt = m.screenshot("password-over-logo")
        _type(m, "user1")
        m.key("ret")
        m.wait_for_trace(r"^lumo: system access 0$", timeout=30)
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=60)
        logo = m.screenshot("logo-after-password")
    # The sun of the 640 x 200 logo, centred on the screen, is gone under the prompt and back
    # after it.
    def sun(image):
        r, g, b = image.pixel((image.width - 640) // 2 + 100, (image.height - 200) // 2 + 115)
        return r > 220 and g > 190 and b < 200
    assert not sun(prompt), "the prompt did not take the screen"
    assert sun(logo), "the logo did not come back"


@scenario(timeout=600)
def the_drive_security_page_changes_the_user_password_after_the_current_one(run):
    """Main, "Hard Disk Security": the page shows the unlocked disk's state; its user password
    asks for the current one, which the drive checks, and the new one goes to the drive."""
    m = run.machine()
    _lock_disk(m, "secret")
    with m:
        m.wait_for_trace(r"^lumo: drive password prompt$", timeout=120)
        time.sleep(2)
        _type(m, "secret")
        m.key("ret")
        m.wait_for_trace(r"^board: drive unlocked with the user password$", timeout=30)
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=120)
        m.key("delete")
        m.wait_for_trace(r"^lumo: Lumo Mode shown$", timeout=120)
        m.open_advanced_mode()
        # Main's rows: Access Level has the focus; three down to "Hard Disk Security".
        for _ in range(3):
            m.key("down")
            m.wait_for_trace(r"^lumo: row focused, question ", timeout=30)
        m.key("ret")
        m.wait_for_trace(r"^lumo: form page shown, form ", timeout=30)
        time.sleep(2)
        m.screenshot("drive-security-page")
        m.key("down")         # "Set User Password", the first row that takes the focus
        m.wait_for_trace(r"^lumo: row focused, question ", timeout=30)
        m.key("ret")
        m.wait_for_trace(r"^lumo: password dialog shown, current password asked$", timeout=30)
        time.sleep(1)
        _type(m, "secret")
        for text in ("new1", "new1"):
            m.key("down")
            time.sleep(1)
            _type(m, text)
        m.screenshot("drive-password-dialog")
        m.key("down")         # to Ok
        time.sleep(1)
        m.key("ret")
        m.wait_for_trace(r"^board: drive user password set, status 0$", timeout=30)
        m.wait_for_trace(r"^lumo: password stored$", timeout=30)
    record = m.variable("DriveSecurity", guid=_BOARD_VENDOR).data
    salt, digest = record[4:20], record[20:52]
    assert record[1] & 0x01, "no user password installed"
    assert digest == hashlib.sha256(salt + b"NEW1".ljust(32, b"\0")).digest(), \
        "the drive keeps another password than the new one"
    assert b"NEW1" not in record and b"N\0E\0W\0" not in record, "the password is kept as text"
