"""The speed and size figures of the firmware, each beside its target.

Instruction counts come from callgrind over the host programs of tests/bench (built without
sanitizers in build/bench); a figure of one pass is the difference between a run of two passes
and a run of one, so that start-up and the first frame drop out. Setup's first frame and its
pool are those of the whole driver on the fake firmware with the board's forms. The boot is
counted in the emulated machine, against Debian's systemd-boot starting the same target, and
the download's speed there against a bare TCP4 receive loop of the same run; the sizes are
those of the firmware build.

    python3 tests/bench/run_bench.py [--firmware build/firmware] [--bench build/bench]
                                     [--no-machine]
"""
import argparse
import lzma
import random
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MIB = 1 << 20
M = 1_000_000


class Figure:
    def __init__(self, measure, target):
        self.measure = measure
        self.target = target
        self.value = None
        self.met = None
        self.note = ""

    def set(self, value, met, note=""):
        self.value, self.met, self.note = value, met, note

    def unmeasured(self, why):
        self.value, self.met, self.note = "not measured", None, why

    def row(self):
        verdict = {True: "met", False: "MISSED", None: "-"}[self.met]
        line = f"{self.measure:<44} {self.value!s:<22} {self.target:<24} {verdict}"
        return line + (f"\n{'':<44} {self.note}" if self.note else "")


def instructions(program, *arguments, options=()):
    """The instructions callgrind counts for one run of `program`."""
    with tempfile.NamedTemporaryFile(suffix=".callgrind") as out:
        done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out.name}",
                               *options, str(program), *map(str, arguments)],
                              capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{program.name} {' '.join(map(str, arguments))} failed:\n"
                           f"{done.stdout}{done.stderr[-2000:]}")
    found = re.search(r"Collected : (\d+)", done.stderr)
    if not found:
        raise RuntimeError(f"no instruction count from callgrind for {program.name}")
    return int(found.group(1)), done.stdout


def per_pass(program, *arguments):
    """Instructions of one more pass: a run of two passes less a run of one."""
    one, _ = instructions(program, *arguments, 1)
    two, output = instructions(program, *arguments, 2)
    return two - one, output


def millions(count):
    return f"{count / M:.1f} M"


def measure_frames(bench, full, row, idle):
    frame, _ = per_pass(bench / "frame_bench")
    full.set(millions(frame), frame <= 40 * M)
    moved, _ = per_pass(bench / "pass_bench", "row")
    row.set(millions(moved), moved <= 10 * M)
    cost, output = per_pass(bench / "pass_bench", "idle")
    dirty = int(re.search(r"dirty rectangles in the last pass: (\d+)", output).group(1))
    idle.set(f"{dirty} rectangles", dirty == 0, f"{millions(cost)} instructions per idle pass")


def measure_parse(bench, parse):
    base, _ = instructions(bench / "parse_bench", 0)
    small, _ = instructions(bench / "parse_bench", 1000)
    large, _ = instructions(bench / "parse_bench", 10000)
    ratio = (large - base) / max(small - base, 1)
    parse.set(f"{ratio:.1f}x", ratio <= 12,
              f"1,000: {millions(small - base)}, 10,000: {millions(large - base)}")


def measure_setup(bench, key, peak, growth):
    """The whole driver on the fake firmware: the setup request to the first whole frame, and
    the pool over 1,000 page and dialog changes."""
    # The program switches the count on at the request and off at the first whole frame.
    count, _ = instructions(bench / "setup_bench", "first-frame", options=["--instr-atstart=no"])
    key.set(millions(count), count <= 400 * M, "the fake firmware's setup request to the first "
            "key poll after a frame that covers the screen")
    done = subprocess.run([str(bench / "setup_bench"), "pool", "1000"], capture_output=True,
                          text=True)
    if done.returncode != 0:
        raise RuntimeError(f"setup_bench pool failed:\n{done.stdout}{done.stderr[-2000:]}")
    top = int(re.search(r"peak in setup (\d+) bytes", done.stdout).group(1))
    rounds = re.search(r"after the first round (\d+) bytes in (\d+) allocations, at the end "
                       r"(\d+) bytes in (\d+) allocations", done.stdout)
    first, first_count, last, last_count = map(int, rounds.groups())
    peak.set(f"{top / MIB:.1f} MiB", top <= 64 * MIB, "the most the pool held at once")
    grown = last - first
    growth.set(f"{grown:+d} bytes", grown <= 0, f"{last_count - first_count:+d} allocations "
               "between the end of the first round of changes and the end of the last")


# The disk's system partition of both boot runs: the target as the removable-media loader for
# our driver, and systemd-boot with an entry for the same file, shown for no time.
SYSTEMD_BOOT = Path("/usr/lib/systemd/boot/efi/systemd-bootx64.efi")
LUMO_VENDOR = "044A00E3-C764-4B50-97CE-BC19119FD03C"
ICOUNT = ["-icount", "shift=0,align=off,sleep=off"]


def boot_files(firmware, folder):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "loader.conf").write_text("timeout 0\ndefault bench.conf\n")
    (folder / "bench.conf").write_text("title Boot benchmark target\nefi /bench/target.efi\n")
    target = firmware / "boot_bench_target.efi"
    return {"/EFI/BOOT/BOOTX64.EFI": target, "/bench/target.efi": target,
            "/EFI/systemd/systemd-bootx64.efi": SYSTEMD_BOOT,
            "/loader/loader.conf": folder / "loader.conf",
            "/loader/entries/bench.conf": folder / "bench.conf"}


def boot_trace(firmware, folder, starter=None):
    """Boots the target in a machine counting instructions; its trace up to the target's start."""
    sys.path.insert(0, str(ROOT / "tools"))
    from machine import media
    from machine.board import Machine

    machine = Machine(firmware, folder=folder, disk_system=False, qemu_flags=ICOUNT)
    media.install_files(machine.disk_path, boot_files(firmware, folder / "files"))
    # No wait for the setup key; the factory state shows no logo.
    machine.set_variable("SetupTimeout", b"\0\0", guid=LUMO_VENDOR, attributes=0x7)
    if starter is not None:
        machine.loader = firmware / starter
    machine.power_on()
    try:
        machine.wait_for_trace(TARGET_STARTED, timeout=600)
    finally:
        machine.power_off()
    return machine


TARGET_STARTED = r"^boot bench: target started at tsc ([0-9A-F]+)$"


def tsc(machine, pattern):
    found = [re.search(pattern, line) for line in machine.trace()]
    found = [f for f in found if f]
    if not found:
        raise RuntimeError(f"no trace line /{pattern}/ in the boot benchmark")
    return int(found[-1].group(1), 16)


def measure_boot(firmware, boot):
    """Our driver against systemd-boot, in the same machine and counted alike: the emulator
    counts instructions, and its time stamp counter advances once an instruction (and across the
    waits of the timers). Ours: the dispatch of the board's volume (its other drivers with ours)
    and the power-on flow up to the target's first instruction; the board loader's connection of
    the controllers between the two is the platform's, as systemd-boot's starter connects them
    before its count. Theirs: systemd-boot's start up to the same target's first instruction."""
    with tempfile.TemporaryDirectory(prefix="lumo-bench-boot-") as folder:
        m = boot_trace(firmware, Path(folder) / "lumo")
        dispatch = (tsc(m, r"^loader: dispatch ended at tsc ([0-9A-F]+)$")
                    - tsc(m, r"^loader: dispatching at tsc ([0-9A-F]+)$"))
        flow = tsc(m, TARGET_STARTED) - tsc(m, r"^loader: power-on flow starts at tsc ([0-9A-F]+)$")
        m = boot_trace(firmware, Path(folder) / "systemd-boot", starter="boot_bench_starter.efi")
        theirs = (tsc(m, TARGET_STARTED)
                  - tsc(m, r"^boot bench: systemd-boot starts at tsc ([0-9A-F]+)$"))
    ours = dispatch + flow
    boot.set(f"{millions(ours)} ({ours / theirs:.2f}x)", ours <= theirs,
             f"systemd-boot {millions(theirs)}; ours: dispatch {millions(dispatch)}, power-on "
             f"flow {millions(flow)}, instructions of the emulated machine")


def measure_sizes(firmware, driver, volume):
    image = firmware / "lumo.efi"
    size = image.stat().st_size
    driver.set(f"{size / MIB:.2f} MiB", size <= 1.5 * MIB, "lumo.efi: fonts and art ride in "
               "the volume's own files")
    packed = len(lzma.compress((firmware / "lumo.fv").read_bytes(), preset=9))
    volume.set(f"{packed / MIB:.2f} MiB", packed <= 4 * MIB, "lumo.fv, LZMA at preset 9")


def measure_download(firmware, download):
    """The share of the bare TCP4 loop's speed that the download reaches, in one machine run."""
    sys.path.insert(0, str(ROOT / "tools"))
    from machine.board import Machine
    from machine.testnet import TestNetwork

    # The probe measures once the update check has left the link up: the index is at the
    # running version.
    index = b"<version>4011\r\n<release-date>05/06/2026\r\n<path>/pub/ORVE/mb/K17VQ.zip\r\n"
    files = {"/pub/ORVE/mb/idx/AM4/private/TAMSO-K17VQ-E.idx": index,
             "/bench/K17VQ-16M.zip": random.Random(16).randbytes(16 << 20)}
    with tempfile.TemporaryDirectory(prefix="lumo-bench-") as folder:
        with TestNetwork(Path(folder) / "network", files) as net:
            machine = Machine(firmware, "lumo-net-update-probe.fv", Path(folder) / "machine",
                              network=net)
            with machine as m:
                m.wait_for_trace(r"^net update probe: entry$", timeout=120)
                found = m.wait_for_trace(r"^net update probe: bench download (\d+)% of the "
                                         r"bare receive speed$", timeout=600)
    share = int(found.group(1))
    download.set(f"{share}%", share >= 80, "best of three against the best of three; the "
                 "emulator shares the computer")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--firmware", type=Path, default=ROOT / "build" / "firmware")
    parser.add_argument("--bench", type=Path, default=ROOT / "build" / "bench")
    parser.add_argument("--no-machine", action="store_true",
                        help="leave out the figures measured in the emulated machine")
    options = parser.parse_args()
    bench = options.bench / "tests" / "bench"

    boot = Figure("driver entry to the boot target, time-out 0", "<= systemd-boot")
    key = Figure("setup key to first full frame", "400 M instructions")
    full = Figure("full 1024x768 frame", "40 M instructions")
    row = Figure("focus one row", "10 M instructions")
    idle = Figure("idle pass", "nothing painted")
    parse = Figure("parsing 10,000 questions against 1,000", "12x at most")
    download = Figure("16 MiB download against a bare TCP4 loop", "80% or more")
    driver = Figure("driver without fonts and art", "1.5 MiB")
    volume = Figure("whole volume, compressed", "4 MiB")
    peak = Figure("peak pool in setup", "64 MiB")
    growth = Figure("growth over 1,000 page and dialog changes", "none")

    measure_setup(bench, key, peak, growth)
    measure_frames(bench, full, row, idle)
    measure_parse(bench, parse)
    measure_sizes(options.firmware, driver, volume)
    if options.no_machine:
        boot.unmeasured("left out (--no-machine)")
        download.unmeasured("left out (--no-machine)")
    else:
        measure_boot(options.firmware, boot)
        measure_download(options.firmware, download)

    print(f"{'measure':<44} {'value':<22} {'target':<24} verdict")
    for figure in (boot, key, full, row, idle, parse, download, driver, volume, peak, growth):
        print(figure.row())
    return 0


if __name__ == "__main__":
    sys.exit(main())
