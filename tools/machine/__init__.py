"""The machine runner: drives the emulated reference board for `make run` and for scenarios.

    with Machine(build_dir, volume="lumo.fv") as m:
        m.wait_for_trace(r"^lumo: engine entry$", timeout=60)
        m.key("ret")
        m.click(512, 384)
        m.screenshot("name")
"""
from .board import EFI_GLOBAL_VARIABLE, Machine, MachineError, MachineExited, MachineTimeout
from .scenario import Run, scenario
from .screen import Image
from .varstore import Variable

__all__ = ["EFI_GLOBAL_VARIABLE", "Image", "Machine", "MachineError", "MachineExited",
           "MachineTimeout", "Run", "Variable", "scenario"]
