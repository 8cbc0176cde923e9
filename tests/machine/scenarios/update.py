"""The firmware update: capsule files are checked before any of their code runs, and a good one
is written to the flash, which after the reset holds and runs the newer firmware."""
import subprocess
import sys
import time
from pathlib import Path

from machine import scenario

TOOLS = Path(__file__).resolve().parents[3] / "tools"
IMAGE_OFFSET = 4096
BOARD_VARIABLES = "2C7E3A55-6E0B-4F5D-9A41-3B8D27C610E4"


def capsule_of(build):
    found = sorted(Path(build).glob("LUMO-*.CAP"))
    assert found, f"no update capsule in {build}"
    return found[0]


def bad_files(build, folder):
    """The files that must run nothing: {stick path: host file}."""
    good = capsule_of(build).read_bytes()
    folder.mkdir(parents=True, exist_ok=True)
    files = {}

    def put(name, data):
        path = folder / name
        path.write_bytes(data)
        files["/" + name] = path

    put("RANDOM.CAP", bytes((i * 97 + 13) % 251 for i in range(300_000)))
    put("UNSIGNED.CAP", (Path(build) / "lumo-capsule.fv").read_bytes())
    altered = bytearray(good)
    altered[IMAGE_OFFSET + 5000] ^= 0x01
    put("ALTERED.CAP", bytes(altered))
    put("TRUNCATED.CAP", good[:-8192])
    foreign_key = folder / "foreign-key.pem"
    mkcapsule = [sys.executable, str(TOOLS / "capsule" / "mkcapsule.py")]
    subprocess.run([*mkcapsule, "key", str(foreign_key)], check=True)
    subprocess.run([*mkcapsule, "sign", str(foreign_key), str(Path(build) / "lumo-capsule.fv"),
                    str(folder / "FOREIGN.CAP")], check=True)
    files["/FOREIGN.CAP"] = folder / "FOREIGN.CAP"
    return files


@scenario(timeout=420)
def only_a_signed_capsule_runs_and_the_flash_then_holds_the_new_firmware(run):
    files = bad_files(run.build, run.artifacts / "files")
    files["/LUMO.CAP"] = capsule_of(run.build)
    with run.machine(volume="lumo-update-probe.fv", stick_files=files) as m:
        m.wait_for_trace(r"^board: flash interface of firmware 4011, status 0$", timeout=90)
        m.wait_for_trace(r"^update probe: entry$", timeout=60)
        refusals = [
            ("RANDOM.CAP", "Selected file is not a UEFI BIOS!"),
            ("UNSIGNED.CAP", "Selected file is not a proper BIOS!"),
            ("ALTERED.CAP", "Selected file is not a proper BIOS!"),
            ("TRUNCATED.CAP", "Selected file is not a proper BIOS!"),
            ("FOREIGN.CAP", "Selected file is not a proper BIOS!"),
        ]
        for name, message in refusals:
            m.wait_for_trace(rf"^update probe: file {name}$", timeout=60)
            m.wait_for_trace(rf"^update probe: ok \[LumoFlash\] {message}$", timeout=60)
            m.wait_for_trace(r"^update probe: sequence status 8000", timeout=10)
        m.wait_for_trace(r"^update probe: file LUMO.CAP$", timeout=60)
        m.wait_for_trace(r"^board: firmware file is signed by the board's key$", timeout=60)
        m.wait_for_trace(r"^update probe: new firmware Lumo Reference Board 4012 12/14/2018$",
                         timeout=30)
        m.wait_for_trace(r"^update probe: yes \[Do you really want to update BIOS\?\] "
                         r"BIOS information:\|  Model: Lumo Reference Board\|  Ver\. 4012\|"
                         r"  Date: 12/14/2018$", timeout=30)
        m.wait_for_trace(r"^update probe: flashing$", timeout=30)
        m.wait_for_trace(r"^update probe: progress complete", timeout=180)
        m.wait_for_trace(r"^board: flash: the new image is written$", timeout=30)
        m.wait_for_trace(r"^update probe: ok \[\] Update successfully! System will be reset!$",
                         timeout=30)
        # The reset comes by itself; the loader then dispatches what the flash holds now.
        m.wait_for_trace(r"^board: flash interface of firmware 4012, status 0$", timeout=120)
        m.wait_for_trace(r"^lumo: engine entry$", timeout=60)
        # Setup of the new firmware: its Main page names the new version.
        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
        m.key("delete")
        m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) != (0, 0, 0),
                          timeout=30)
        time.sleep(1)
        m.screenshot("setup-after-update")
    # Before the good file, nothing was written: the flash holds the new volume, whole.
    trace = m.trace()
    writes = [i for i, line in enumerate(trace) if line == "board: flash: the new image is written"]
    assert len(writes) == 1, writes
    new = (Path(run.build) / "lumo-capsule.fv").read_bytes()
    assert m.flash_path.read_bytes()[:len(new)] == new, "the flash does not hold the new volume"


def delivered(run, capsule=None):
    """A machine as an operating system leaves it before the reset that updates the firmware:
    the capsule (if any) in \\EFI\\UpdateCapsule and the board's request to take it."""
    files = {"/EFI/UpdateCapsule/LUMO.CAP": capsule} if capsule is not None else {}
    m = run.machine(volume="lumo-update-probe.fv", stick_files=files)
    m.set_variable("CapsuleOnDisk", b"\x01", guid=BOARD_VARIABLES)
    return m


@scenario(timeout=300)
def a_capsule_handed_over_in_flash_update_mode_is_written_without_a_question(run):
    with delivered(run, capsule_of(run.build)) as m:
        m.wait_for_trace(r"^loader: boot mode 12$", timeout=90)
        length = m.wait_for_trace(r"^loader: capsule bytes ([0-9A-F]+)$", timeout=10)
        assert int(length.group(1), 16) == capsule_of(run.build).stat().st_size
        m.wait_for_trace(r"^update probe: boot mode 12$", timeout=60)
        m.wait_for_trace(r"^board: firmware file is signed by the board's key$", timeout=60)
        m.wait_for_trace(r"^board: flash: the new image is written$", timeout=180)
        m.wait_for_trace(r"^update probe: ok \[\] Update successfully! System will be reset!$",
                         timeout=30)
        m.wait_for_trace(r"^board: flash interface of firmware 4012, status 0$", timeout=120)
        m.wait_for_trace(r"^lumo: engine entry$", timeout=60)
    assert not any(line.startswith("update probe: yes") for line in m.trace()), \
        "the capsule path asked a question"
    # The delivery is served once: the request and the file are gone.
    assert m.variable("CapsuleOnDisk", BOARD_VARIABLES) is None
    assert not any("UPDATECAPSULE/LUMO.CAP" in f.upper() for f in m.usb_files())


@scenario(timeout=240)
def flash_update_mode_without_a_capsule_and_the_recovery_jumper(run):
    with delivered(run) as m:
        m.wait_for_trace(r"^loader: boot mode 12$", timeout=90)
        m.wait_for_trace(r"^loader: capsule bytes 0$", timeout=10)
        m.wait_for_trace(r"^update probe: ok \[\] Update failed!$", timeout=60)
        m.wait_for_trace(r"^update probe: capsule path returned$", timeout=10)
        m.wait_for_trace(r"^update probe: done$", timeout=60)
    with run.machine(volume="lumo-update-probe.fv",
                     qemu_flags=["-fw_cfg", "name=opt/org.lumo/recovery,string=1"]) as r:
        r.wait_for_trace(r"^loader: boot mode 20$", timeout=90)
        r.wait_for_trace(r"^update probe: boot mode 20$", timeout=60)


UPDATE_GUID = "96569704-FCF8-4D11-9972-95C0E1FF65B7"


def utility_machine(run, files, **options):
    """A machine whose setup opens the update utility by itself, as after the internet switch."""
    m = run.machine(stick_files=files, **options)
    m.set_variable("EnterLumoUpdate", b"\x01", guid=UPDATE_GUID, attributes=0x3)
    return m


@scenario(timeout=420)
def the_utility_browses_the_stick_refuses_random_bytes_and_writes_a_good_capsule(run):
    files = bad_files(run.build, run.artifacts / "files")
    files = {"/RANDOM.CAP": files["/RANDOM.CAP"], "/LUMO-4012.CAP": capsule_of(run.build)}
    with utility_machine(run, files) as m:
        m.wait_for_trace(r"^lumo: flash utility$", timeout=120)
        time.sleep(2)
        m.screenshot("method-dialog")
        # The first press selects the method, the second opens the storage page.
        m.key("ret")
        time.sleep(0.5)
        m.key("ret")
        time.sleep(1.5)
        m.screenshot("storage-page")
        m.key("esc")
        time.sleep(1)
        m.screenshot("leave-question")
        m.key("tab")
        m.key("ret")  # "No": the utility stays
        time.sleep(1)
        m.key("down")
        m.key("ret")
        m.wait_for_trace(r"^lumo: flash utility drive 1$", timeout=10)
        time.sleep(1.5)
        m.screenshot("files")
        m.key("ret")  # RANDOM.CAP
        m.wait_for_trace(r"^lumo: flash utility entry 0$", timeout=10)
        time.sleep(1)
        m.screenshot("read-question")
        m.key("ret")
        time.sleep(2)
        m.screenshot("not-uefi")
        m.key("ret")
        time.sleep(1)
        m.key("down")
        m.key("ret")  # LUMO-4012.CAP
        m.wait_for_trace(r"^lumo: flash utility entry 1$", timeout=10)
        time.sleep(1)
        m.key("ret")
        time.sleep(3)
        m.screenshot("update-question")
        m.key("ret")
        time.sleep(1.5)
        m.screenshot("processing")
        m.wait_for_trace(r"^board: flash: the new image is written$", timeout=180)
        written = time.monotonic()
        # Nobody answers the last box: the machine resets by itself.
        m.wait_for_trace(r"^board: flash interface of firmware 4012, status 0$", timeout=60)
        assert time.monotonic() - written < 15, "no reset after the flash"
    trace = m.trace()
    assert sum(line == "board: flash: the new image is written" for line in trace) == 1
    new = (Path(run.build) / "lumo-capsule.fv").read_bytes()
    assert m.flash_path.read_bytes()[:len(new)] == new, "the flash does not hold the new volume"
    # The request was served once.
    request = m.variable("EnterLumoUpdate", UPDATE_GUID)
    assert request is None or bytes(request.data) == b"\x00", request


@scenario(timeout=300)
def the_utility_opens_by_itself_in_recovery_mode_and_leaving_resets(run):
    with run.machine(qemu_flags=["-fw_cfg", "name=opt/org.lumo/recovery,string=1"]) as m:
        m.wait_for_trace(r"^loader: boot mode 20$", timeout=90)
        m.wait_for_trace(r"^lumo: flash utility$", timeout=120)
        time.sleep(2)
        m.screenshot("recovery-storage-page")
        m.key("esc")
        time.sleep(1)
        m.screenshot("recovery-leave-question")
        m.key("ret")  # "Yes"
        deadline = time.monotonic() + 90
        while sum(line == "loader: boot mode 20" for line in m.trace()) < 2:
            assert time.monotonic() < deadline, "leaving in recovery mode did not reset"
            time.sleep(0.5)



@scenario(timeout=360)
def the_utility_writes_a_handed_over_capsule_without_a_question_or_says_update_failed(run):
    m = run.machine(stick_files={"/EFI/UpdateCapsule/LUMO.CAP": capsule_of(run.build)})
    m.set_variable("CapsuleOnDisk", b"\x01", guid=BOARD_VARIABLES)
    with m:
        m.wait_for_trace(r"^loader: boot mode 12$", timeout=90)
        m.wait_for_trace(r"^lumo: flash utility$", timeout=120)
        m.wait_for_trace(r"^board: flash: the new image is written$", timeout=180)
        m.wait_for_trace(r"^board: flash interface of firmware 4012, status 0$", timeout=60)
    trace = m.trace()
    assert sum(line == "board: flash: the new image is written" for line in trace) == 1
    none = run.machine()
    none.set_variable("CapsuleOnDisk", b"\x01", guid=BOARD_VARIABLES)
    with none:
        none.wait_for_trace(r"^loader: boot mode 12$", timeout=90)
        none.wait_for_trace(r"^lumo: flash utility$", timeout=120)
        time.sleep(3)
        shot = none.screenshot("update-failed")
        none.key("ret")
        time.sleep(1.5)
        none.screenshot("after-update-failed")
    assert not any("the new image is written" in line for line in none.trace())
