#!/usr/bin/env python3
"""Powers on the emulated reference board for a person: in a window when there is a display,
else over VNC on loopback. Settings, disk and USB stick persist in the machine folder between
runs unless --fresh is given; the flash is written from the volume at every start.
"""
import argparse
import os
import shlex
import signal
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

from machine import Machine, MachineError, MachineTimeout  # noqa: E402
from machine.board import QEMU  # noqa: E402

VNC_ADDRESS = "127.0.0.1"
VNC_DISPLAYS = 100  # tries :0 to :99 until one is free


def window_display():
    """gtk, or sdl where this emulator has no gtk."""
    listed = subprocess.run([QEMU, "-display", "help"], capture_output=True, text=True).stdout
    names = {line.strip() for line in listed.splitlines()}
    for name in ("gtk", "sdl"):
        if name in names:
            return name
    return None


def display_arguments(headless):
    if headless:
        return ["-display", "none"], "none"
    if os.environ.get("DISPLAY"):
        name = window_display()
        if name:
            return ["-display", name], "window"
    return ["-display", "none", "-vnc", f"{VNC_ADDRESS}:0,to={VNC_DISPLAYS - 1}"], "vnc"


def vnc_address(machine):
    info = machine.qmp("query-vnc")
    return f"{info['host']}:{info['service']}"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", type=Path, default=Path("build/firmware"),
                        help="the firmware build folder")
    parser.add_argument("--volume", default="lumo.fv",
                        help="firmware volume for the flash, relative to the build folder")
    parser.add_argument("--machine", type=Path,
                        help="the machine folder (default: machine beside the build folder)")
    parser.add_argument("--fresh", action="store_true",
                        help="factory state: new variable store, disk and USB stick")
    parser.add_argument("--headless", action="store_true", help="no window and no VNC")
    parser.add_argument("--qemu-flags", default="", help="more emulator arguments")
    args = parser.parse_args(argv)

    folder = args.machine or args.build.resolve().parent / "machine"
    kept = not args.fresh and (folder / "vars.fd").exists()
    display, kind = display_arguments(args.headless)
    try:
        # The build's signed update capsule goes onto the USB stick, ready for the update utility.
        capsules = {f"/{path.name}": path for path in sorted(args.build.glob("LUMO-*.CAP"))}
        machine = Machine(args.build, args.volume, folder, fresh=args.fresh, display=display,
                          qemu_flags=shlex.split(args.qemu_flags), console=True,
                          stick_files=capsules)
        machine.power_on()
    except MachineError as e:
        print(f"run: {e}", file=sys.stderr)
        return 1

    state = "settings kept from earlier runs" if kept else "factory state"
    print(f"Lumo board is on ({state}; volume {machine.volume}).")
    if kind == "window":
        print("  Screen:    the emulator's window (Ctrl+Alt+G releases the mouse)")
    elif kind == "vnc":
        print(f"  Screen:    VNC at {vnc_address(machine)} (loopback only)")
    else:
        print("  Screen:    none (headless)")
    print(f"  Trace log: {machine.trace_path}")
    print(f"  Machine:   {machine.folder} (make run FRESH=1 starts from factory state)")
    quit_hint = "close the window or press Ctrl+C here" if kind == "window" else "press Ctrl+C here"
    print(f"  To quit:   {quit_hint}", flush=True)

    # The emulator runs in a session of its own; an interrupt here powers it off cleanly.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    status = None
    try:
        while status is None:
            try:
                status = machine.wait_for_exit(timeout=3600)
            except MachineTimeout:
                continue  # still on: keep waiting
    except (KeyboardInterrupt, SystemExit):
        print("\nPowering off.")
        machine.power_off()
        return 0
    print(f"The board powered off (emulator status {status}).")
    return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
