"""Power-on: the loader finds our volume on the flash device and the engine starts from it."""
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
