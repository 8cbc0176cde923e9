"""Booting: the BootOrder walk with BootCurrent, the next option after a failed one, the
removable-media loader of a USB stick found by an all-wildcard class option, BootNext, and a
Debian kernel reaching its init. The board's options are Boot0001 (its disk's system partition)
and Boot0002 (any USB stick), in that order."""
import re

from machine import scenario

_KERNEL_SECONDS = 240


def _traced(m, pattern):
    return any(re.search(pattern, line) for line in m.trace())


def _boots_test_system(m, option, name):
    m.wait_for_trace(rf"^lumo: boot option {option:X}$", timeout=120)
    m.wait_for_trace(r"^testsystem: init reached$", timeout=_KERNEL_SECONDS)
    current = m.wait_for_trace(r"^testsystem: BootCurrent (\w+)$", timeout=30)
    next_boot = m.wait_for_trace(r"^testsystem: BootNext (\w+)$", timeout=30)
    m.screenshot(name)
    return current.group(1), next_boot.group(1)


@scenario
def debian_kernel_from_boot_order_reaches_init(run):
    with run.machine() as m:
        current, _ = _boots_test_system(m, 1, "init-from-disk")
        assert current == "0100", f"BootCurrent is {current} while Boot0001 runs"
        assert not _traced(m, r"^lumo: boot option 2$"), "a second option was tried"


@scenario
def failed_option_falls_to_usb_stick_through_wildcard_class(run):
    # The disk's system partition is empty: Boot0001 loads nothing, neither its file nor the
    # removable-media loader of that partition.
    with run.machine(disk_system=False, stick_system=True) as m:
        m.wait_for_trace(r"^lumo: boot option returned, status 800000000000000E$", timeout=120)
        current, _ = _boots_test_system(m, 2, "init-from-stick")
        assert current == "0200", f"BootCurrent is {current} while Boot0002 runs"


@scenario
def boot_next_boots_first_and_is_gone(run):
    with run.machine(volume="lumo-bootnext.fv", stick_system=True) as m:
        m.wait_for_trace(r"^probe: BootNext written, status 0$", timeout=60)
        current, next_boot = _boots_test_system(m, 2, "boot-next")
        assert current == "0200", f"BootCurrent is {current} while BootNext's option runs"
        assert next_boot == "absent", f"BootNext is still {next_boot}"
        assert not _traced(m, r"^lumo: boot option 1$"), "BootOrder ran before BootNext"


@scenario
def no_option_without_setup_says_so_after_each_key(run):
    # BootFlow 5 and no boot option: no wait, nothing to boot, and setup may not open; the
    # message comes again after each key (queued keys are dropped, so keys are paced).
    with run.machine(volume="lumo-nooption.fv") as m:
        m.wait_for_trace(r"^probe: no option and no setup, status 0$", timeout=60)
        m.wait_for_trace(r"^lumo: no option to boot to$", timeout=60)
        m.screenshot("no-option")
        for _ in range(2):
            m.key("a")
            m.wait_for_trace(r"^lumo: no option to boot to$", timeout=30)
        m.screenshot("no-option-after-keys")
        assert not _traced(m, r"^lumo: boot option "), "an option was booted"
        assert not _traced(m, r"^lumo: setup requested$"), "setup was requested"


@scenario(timeout=600)
def setup_keys_in_the_wait_open_setup_and_ctrl_delete_does_not(run):
    # Without a time-out variable the wait lasts 10 seconds; a setup key ends it at once.
    for chord, opens_setup in (("delete", True), ("f2", True), ("dot", True),
                               ("ctrl-delete", False)):
        with run.machine() as m:
            m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
            m.key(chord)
            if opens_setup:
                m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
                assert not _traced(m, r"^lumo: boot option "), f"{chord}: booted before setup"
            else:
                m.wait_for_trace(r"^lumo: boot option 1$", timeout=60)
                assert not _traced(m, r"^lumo: setup requested$"), f"{chord} requested setup"
