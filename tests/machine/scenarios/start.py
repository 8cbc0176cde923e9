"""Power-on: the loader finds our volume on the flash device, the engine starts from it, and the
firmware runtime and libraries work inside the machine."""
from machine import scenario


@scenario
def engine_starts_from_flash(run):
    with run.machine() as m:
        m.wait_for_trace(r"^lumo: engine entry$", timeout=60)
        m.wait_for_trace(r"^loader: dispatched, status 0$", timeout=60)
        m.screenshot("dispatched")
    # The store the machine leaves behind reads back: the platform has written its boot
    # order by the time our loader runs.
    assert m.variable("BootOrder") is not None, "no BootOrder in the variable store"


@scenario
def engine_installs_its_interfaces_and_strings(run):
    with run.machine(volume="lumo-entry-probe.fv") as m:
        m.wait_for_trace(r"^lumo: engine entry$", timeout=60)
        m.wait_for_trace(r"^probe: post screen interfaces 1$", timeout=30)
        m.wait_for_trace(r"^probe: text screen interfaces 1$", timeout=30)
        # The engine's form browser replaced the platform's: only one is left, and it is ours.
        m.wait_for_trace(r"^probe: form browser interfaces 1$", timeout=30)
        m.wait_for_trace(r"^probe: browser callback outside a call 8000000000000003$", timeout=30)
        m.wait_for_trace(r"^probe: text rows 1F$", timeout=30)       # 31
        m.wait_for_trace(r"^probe: text columns 64$", timeout=30)    # 100
        m.wait_for_trace(r"^probe: engine strings registered$", timeout=30)
        m.wait_for_trace(r"^probe: string 1 en-US = English$", timeout=30)
        m.wait_for_trace(r"^probe: string 1 fr-FR = Fran\?ais$", timeout=30)
        m.wait_for_trace(r"^probe: entry report done$", timeout=30)


@scenario
def runtime_runs_destructors_after_a_failed_entry(run):
    with run.machine(volume="lumo-entry-probe.fv") as m:
        m.wait_for_trace(r"^runtime probe: static object constructed$", timeout=60)
        m.wait_for_trace(r"^runtime probe: entry$", timeout=30)
        m.wait_for_trace(r"^runtime probe: new gives zeroed memory$", timeout=30)
        m.wait_for_trace(r"^runtime probe: new gives 16-byte aligned memory$", timeout=30)
        m.wait_for_trace(r"^runtime probe: sort sorts$", timeout=30)
        m.wait_for_trace(r"^runtime probe: static object destroyed$", timeout=30)


@scenario
def libraries_decode_and_refuse_corrupt_input(run):
    # The probe carries the libraries' test inputs beside the whole product: a larger flash.
    with run.machine(volume="lumo-probe.fv", flash_size=8 * 1024 * 1024) as m:
        done = m.wait_for_trace(r"^probe: deps done, (\d+) passed, (\d+) failed$", timeout=90)
        assert done.group(2) == "0", f"library checks failed: {done.group(0)}"


@scenario
def missing_or_corrupt_setup_data_fails_the_entry_and_leaves_nothing(run):
    for volume, status in (("lumo-nosetupdata.fv", "800000000000000E"),     # not found
                           ("lumo-badsetupdata.fv", "800000000000000A")):   # volume corrupted
        with run.machine(volume=volume) as m:
            m.wait_for_trace(rf"^lumo: engine entry failed, status {status}$", timeout=60)
            m.wait_for_trace(r"^probe: post screen interfaces 0$", timeout=30)
            m.wait_for_trace(r"^probe: text screen interfaces 0$", timeout=30)
            m.wait_for_trace(r"^probe: engine strings absent$", timeout=30)
            m.wait_for_trace(r"^probe: entry report done$", timeout=30)
