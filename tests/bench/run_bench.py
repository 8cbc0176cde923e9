"""The speed and size figures of the firmware, each beside its target.

Instruction counts come from callgrind over the host programs of tests/bench (built without
sanitizers in build/bench); a figure of one pass is the difference between a run of two passes
and a run of one, so that start-up and the first frame drop out. The download's speed is
measured in the emulated machine against a bare TCP4 receive loop of the same run, and the
sizes are those of the firmware build.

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


def instructions(program, *arguments):
    """The instructions callgrind counts for one run of `program`."""
    with tempfile.NamedTemporaryFile(suffix=".callgrind") as out:
        done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out.name}",
                               str(program), *map(str, arguments)],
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
    growth = Figure("pool growth over 1,000 page changes", "none")

    boot.unmeasured("no timed boot of the same target by systemd-boot in the machine yet")
    key.unmeasured("not counted yet: no bench program enters setup with the whole driver")
    peak.unmeasured("not counted yet: the fake firmware does not sum its pool")
    growth.unmeasured("not counted yet: the fake firmware does not sum its pool")
    measure_frames(bench, full, row, idle)
    measure_parse(bench, parse)
    measure_sizes(options.firmware, driver, volume)
    if options.no_machine:
        download.unmeasured("left out (--no-machine)")
    else:
        measure_download(options.firmware, download)

    print(f"{'measure':<44} {'value':<22} {'target':<24} verdict")
    for figure in (boot, key, full, row, idle, parse, download, driver, volume, peak, growth):
        print(figure.row())
    return 0


if __name__ == "__main__":
    sys.exit(main())
