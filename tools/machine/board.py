"""The reference board in the emulator: a q35 machine with the stock platform firmware, our
loader, the flash device that holds our firmware volume, a disk, a USB stick, a tablet and a
network card. Each machine lives in a folder of its own that holds its variable store, its
storage images, its trace log and the emulator's own log.

Every wait has a deadline and fails early when the emulator exits; none is a plain sleep.
"""
import re
import shutil
import subprocess
import tempfile
import time
import uuid
import weakref
from pathlib import Path

from . import keys, media, testsystem, varstore
from .qmp import Qmp, QmpClosed, QmpError
from .screen import parse_ppm

QEMU = "qemu-system-x86_64"
PLATFORM_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
PLATFORM_VARIABLES = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")
DEBUG_PORT = 0x402
MEMORY_MIB = 1024

EFI_GLOBAL_VARIABLE = uuid.UUID("8BE4DF61-93CA-11D2-AA0D-00E098032B8C")

_VIDEO = "video"
_TABLET_RANGE = 0x8000  # the tablet reports 0..0x7FFF on each axis
_POLL_SECONDS = 0.05
_START_SECONDS = 30
_QUIT_SECONDS = 30
_GONE_SECONDS = 5  # for an emulator that dropped its socket to finish exiting


class MachineError(RuntimeError):
    pass


class MachineTimeout(MachineError):
    pass


class MachineExited(MachineError):
    pass


class Machine:
    """One emulated board.

    `volume` is the firmware volume written to the flash device at every power-on (a path,
    relative to `build_dir` unless absolute; lumo.fv by default). Without `folder` the machine
    makes a temporary one, removed when the Machine object goes away unless something failed
    (what it left behind can still be read after power-off). With `fresh`
    the variable store, disk and stick start from factory state; otherwise those already in
    `folder` are kept. Named screenshots and failure evidence go to `artifacts` (the folder
    when not given). `deadline` (a time.monotonic() value) caps every wait. `flash_size` is the
    flash device's size: the board's 4 MiB, unless a test volume carries more than the product.
    """

    def __init__(self, build_dir, volume=None, folder=None, artifacts=None, *, fresh=True,
                 display=("-display", "none"), qemu_flags=(), console=False, deadline=None,
                 disk_system=True, stick_system=False, stick_files=None, network=None,
                 flash_size=media.FLASH_SIZE):
        self.build = Path(build_dir).resolve()
        self.flash_size = flash_size
        self.volume = self.build / (volume or "lumo.fv")
        self.loader = self.build / "loader.efi"
        self.folder = Path(folder or tempfile.mkdtemp(prefix="lumo-machine-")).resolve()
        self.folder.mkdir(parents=True, exist_ok=True)
        self._remove_folder = (weakref.finalize(self, shutil.rmtree, self.folder, True)
                               if folder is None else None)
        self.artifacts = Path(artifacts).resolve() if artifacts else self.folder
        self.display = list(display)
        self.qemu_flags = list(qemu_flags)
        self.console = console
        self.deadline = deadline
        self.failed = False
        self._process = None
        self._qmp = None
        self._qmp_dir = None
        self._boots = 0
        self._trace = _TraceLog(self.trace_path)
        # Where the test system lies on fresh media: the disk's system partition and the stick.
        self.disk_system = disk_system
        self.stick_system = stick_system
        # {path on the stick: host file}, copied onto the stick at every power-on preparation.
        self.stick_files = dict(stick_files or {})
        # A TestNetwork to put the card on; by default the emulator's own isolated segment.
        self.network = network
        self._check_platform()
        self._prepare_media(fresh)

    # Files of the machine's folder.
    @property
    def variables_path(self):
        return self.folder / "vars.fd"

    @property
    def flash_path(self):
        return self.folder / "flash.img"

    @property
    def disk_path(self):
        return self.folder / "disk.img"

    @property
    def stick_path(self):
        return self.folder / "stick.img"

    @property
    def trace_path(self):
        return self.folder / "trace.log"

    @property
    def qemu_log_path(self):
        return self.folder / "qemu.log"

    # Power.
    def __enter__(self):
        self.power_on()
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None:
            self.record_failure()
        self.power_off()
        return False

    @property
    def running(self):
        return self._process is not None and self._process.poll() is None

    def power_on(self):
        """Starts the emulator with the flash written afresh from the volume."""
        if self._process is not None:
            raise MachineError("the machine is already on")
        media.write_flash(self.volume, self.flash_path, self.flash_size)
        self._keep_previous_trace()
        self._qmp_dir = Path(tempfile.mkdtemp(prefix="lumo-qmp-"))  # short: socket paths are
        socket_path = self._qmp_dir / "qmp.sock"                    # limited to 108 bytes
        # The emulator dies with the process that started it, so that an interrupted run
        # leaves no machine behind on a shared computer.
        prefix = self.network.command_prefix() if self.network else []
        command = ["setpriv", "--pdeathsig", "KILL", *prefix, *self.qemu_command(socket_path)]
        output = None if self.console else open(self.qemu_log_path, "ab")
        try:
            self._process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=output,
                                             stderr=subprocess.STDOUT if output else None,
                                             start_new_session=True)
        except FileNotFoundError as e:
            raise MachineError(f"{e.filename} is missing: run tools/setup-machine") from e
        finally:
            if output:
                output.close()
        self._boots += 1
        try:
            self._qmp = Qmp.connect(socket_path, time.monotonic() + _START_SECONDS,
                                    alive=lambda: self._process.poll() is None)
        except QmpError as e:
            self.kill()
            raise MachineError(f"the emulator did not start: {e}{self._qemu_log_tail()}") from e

    def power_off(self, timeout=_QUIT_SECONDS):
        """Ends the emulator as a power cut would; returns its exit status (None if it was off)."""
        if self._process is None:
            return None
        if self.running:
            try:
                self._qmp.execute("quit")
            except (QmpError, OSError):
                pass  # it may close the socket before it answers
            try:
                self._process.wait(timeout)
            except subprocess.TimeoutExpired:
                self._process.kill()
        return self._forget_process()

    def kill(self):
        if self._process is not None:
            self._process.kill()
            self._forget_process()

    def abort(self):
        """Kills the emulator from another thread; the machine's own waits then fail."""
        process = self._process
        if process is not None:
            process.kill()

    def wait_for_exit(self, timeout=60):
        """Waits until the machine turns itself off; returns the emulator's exit status."""
        if self._process is None:
            raise MachineError("the machine is off")
        end, what = self._end(timeout)
        try:
            self._process.wait(max(0, end - time.monotonic()))
        except subprocess.TimeoutExpired:
            raise MachineTimeout(f"the machine was still on after {what}") from None
        return self._forget_process()

    # The trace log on the debug port.
    def trace(self):
        """The trace lines of the current (or last) power-on so far."""
        return self._trace.lines()

    def wait_for_trace(self, pattern, timeout=60):
        """Waits for a trace line matching `pattern` (re.search) after the line that the last
        wait matched; returns the match."""
        regex = re.compile(pattern)
        end, what = self._end(timeout)
        while True:
            found = self._trace.find(regex)
            if found:
                return found
            if not self.running:
                found = self._trace.find(regex)  # lines written just before the exit
                if found:
                    return found
                raise MachineExited(f"the machine went off before a trace line matched "
                                    f"/{pattern}/{self._trace.tail()}{self._qemu_log_tail()}")
            if time.monotonic() > end:
                raise MachineTimeout(f"no trace line matched /{pattern}/ within "
                                     f"{what}{self._trace.tail()}")
            time.sleep(_POLL_SECONDS)

    def open_advanced_mode(self, tries=3, timeout=30):
        """Setup opens on the Lumo Mode dashboard as the board ships: F7 takes it to the Advanced
        Mode. Call it once setup is shown; a key that the first frames swallowed is sent again."""
        for attempt in range(tries):
            self.key("f7")
            try:
                return self.wait_for_trace(r"^lumo: Advanced Mode shown$", timeout=timeout)
            except MachineTimeout:
                if attempt + 1 == tries:
                    raise

    # The screen.
    def screenshot(self, name=None):
        """The screen as an Image; with a name, also saved as artifacts/NAME.png."""
        dump = self.folder / "screen.ppm"
        self._command("screendump", filename=str(dump))
        try:
            image = parse_ppm(dump.read_bytes())
        finally:
            dump.unlink(missing_ok=True)
        if name:
            self.artifacts.mkdir(parents=True, exist_ok=True)
            image.save_png(self.artifacts / f"{name}.png")
        return image

    def wait_for_screen(self, predicate, timeout=60, interval=0.5, name=None):
        """Takes screenshots until `predicate(image)` holds; returns that image (saved under
        `name` when given)."""
        end, what = self._end(timeout)
        while True:
            image = self.screenshot()
            if predicate(image):
                if name:
                    self.artifacts.mkdir(parents=True, exist_ok=True)
                    image.save_png(self.artifacts / f"{name}.png")
                return image
            if time.monotonic() > end:
                raise MachineTimeout(f"the screen did not show what was awaited within {what}")
            time.sleep(interval)

    # Keyboard and pointer.
    def key(self, *chords, hold_ms=100):
        """Presses each chord in turn: key("ret"), key("down", "down", "ret"),
        key("ctrl-alt-delete")."""
        for name in chords:
            self._send_key(keys.chord(name), hold_ms)

    def type_text(self, text, hold_ms=50):
        for codes in keys.chords_for_text(text):
            self._send_key(codes, hold_ms)

    def move(self, x, y):
        """Moves the tablet's pointer to screen pixel (x, y)."""
        screen = self.screenshot()  # the mode may have changed since the last look
        width, height = screen.width, screen.height
        self._input({"type": "abs", "data": {"axis": "x", "value": tablet_coordinate(x, width)}},
                    {"type": "abs", "data": {"axis": "y", "value": tablet_coordinate(y, height)}})

    def click(self, x, y, button="left"):
        self.move(x, y)
        self.button_down(button)
        self.button_up(button)

    def drag(self, start, end, steps, pause=0.1):
        """Presses the left button at screen pixel `start` and lets go at `end`, moving there in
        `steps` even steps, each after a pause, so that the screen follows every one."""
        (x, y), (to_x, to_y) = start, end
        self.move(x, y)
        time.sleep(0.3)
        self.button_down()
        time.sleep(0.3)
        for step in range(1, steps + 1):
            self.move(x + (to_x - x) * step // steps, y + (to_y - y) * step // steps)
            time.sleep(pause)
        self.button_up()

    def button_down(self, button="left"):
        self._input({"type": "btn", "data": {"button": button, "down": True}})

    def button_up(self, button="left"):
        self._input({"type": "btn", "data": {"button": button, "down": False}})

    # What the machine left behind, read once it is off.
    def variables(self):
        """Every valid variable in the machine's variable store."""
        self._require_off("read the variable store")
        return varstore.read_store(self.variables_path)

    def variable(self, name, guid=EFI_GLOBAL_VARIABLE):
        """The variable of that name and vendor GUID, or None."""
        guid = uuid.UUID(str(guid))
        return next((v for v in self.variables() if v.name == name and v.guid == guid), None)

    def set_variable(self, name, data, guid=EFI_GLOBAL_VARIABLE, attributes=0x7):
        """Sets a variable in the store while the machine is off (what an operating system
        would have left before a reset); non-volatile, boot and runtime access by default."""
        self._require_off("write the variable store")
        varstore.write_variable(self.variables_path, name, uuid.UUID(str(guid)), attributes, data)

    def delete_variable(self, name, guid=EFI_GLOBAL_VARIABLE):
        """Deletes a variable from the store while the machine is off."""
        self._require_off("write the variable store")
        varstore.delete_variable(self.variables_path, name, uuid.UUID(str(guid)))

    def usb_files(self):
        self._require_off("read the USB stick")
        return media.list_stick_files(self.stick_path)

    def usb_file(self, path):
        self._require_off("read the USB stick")
        return media.read_stick_file(self.stick_path, path)

    # Evidence.
    def record_failure(self):
        """Leaves a screenshot of the screen (if the machine is on) and the logs in artifacts."""
        self.failed = True
        if self._remove_folder:
            self._remove_folder.detach()
        self.artifacts.mkdir(parents=True, exist_ok=True)
        if self.running:
            try:
                self.screenshot("failure")
            except (MachineError, OSError, ValueError):
                pass  # the logs still tell
        if self.artifacts != self.folder:
            for log in [self.qemu_log_path, *sorted(self.folder.glob("trace*.log"))]:
                if log.exists():
                    shutil.copy(log, self.artifacts / log.name)

    def qemu_command(self, socket_path):
        return [
            QEMU, "-name", "Lumo board", "-M", "q35", "-accel", "tcg", "-m", str(MEMORY_MIB),
            "-vga", "none", "-device", f"VGA,id={_VIDEO}",
            "-drive", f"if=pflash,format=raw,readonly=on,file={PLATFORM_CODE}",
            "-drive", f"if=pflash,format=raw,file={self.variables_path}",
            "-kernel", str(self.loader),
            "-drive", f"if=none,id=flash,format=raw,file={self.flash_path}",
            "-device", "virtio-blk-pci,drive=flash",
            "-drive", f"if=none,id=disk,format=raw,file={self.disk_path}",
            "-device", "ide-hd,drive=disk,bus=ide.0",
            "-device", "qemu-xhci,id=xhci",
            # Bound to the screen, so that pointer events of the screen (and of _input) reach
            # the tablet and never the PS/2 mouse of the chipset.
            "-device", f"usb-tablet,bus=xhci.0,display={_VIDEO}",
            "-drive", f"if=none,id=stick,format=raw,file={self.stick_path}",
            "-device", "usb-storage,drive=stick,bus=xhci.0,removable=on",
            # User networking reaches neither the host nor the outside; the card is driven by
            # the platform's own driver, not by a network boot ROM.
            "-netdev", self.network.netdev() if self.network else "user,id=net,restrict=on",
            "-device", "virtio-net-pci,netdev=net,romfile=",
            "-debugcon", f"file:{self.trace_path}",
            "-global", f"isa-debugcon.iobase={DEBUG_PORT:#x}",
            "-qmp", f"unix:{socket_path},server=on,wait=off",
            *self.display, *self.qemu_flags,
        ]

    def qmp(self, command, **arguments):
        """Runs any machine-protocol command; for what the methods above do not cover."""
        return self._command(command, **arguments)

    # Inside.
    def _check_platform(self):
        for path in (PLATFORM_CODE, PLATFORM_VARIABLES):
            if not path.exists():
                raise MachineError(f"{path} is missing: run tools/setup-machine")
        for path in (self.volume, self.loader):
            if not path.exists():
                raise MachineError(f"{path} is missing: build the firmware first")

    def _prepare_media(self, fresh):
        if fresh or not self.variables_path.exists():
            shutil.copyfile(PLATFORM_VARIABLES, self.variables_path)
        if fresh or not self.disk_path.exists():
            media.make_disk(self.disk_path)
            if self.disk_system:
                media.install_files(self.disk_path, testsystem.files(self.folder))
        if fresh or not self.stick_path.exists():
            media.make_stick(self.stick_path)
            if self.stick_system:
                media.install_files(self.stick_path, testsystem.files(self.folder),
                                    media.stick_partition_offset(self.stick_path))
        if self.stick_files:
            media.install_files(self.stick_path, self.stick_files,
                                media.stick_partition_offset(self.stick_path))

    def _keep_previous_trace(self):
        if self._boots and self.trace_path.exists():
            self.trace_path.rename(self.folder / f"trace.{self._boots}.log")
        self.trace_path.unlink(missing_ok=True)
        self._trace = _TraceLog(self.trace_path)

    def _forget_process(self):
        status = self._process.wait()
        self._process = None
        if self._qmp:
            self._qmp.close()
            self._qmp = None
        if self._qmp_dir:
            shutil.rmtree(self._qmp_dir, ignore_errors=True)
            self._qmp_dir = None
        return status

    def _command(self, command, **arguments):
        if not self.running:
            raise MachineExited(f"the machine is off ({command}){self._qemu_log_tail()}")
        try:
            return self._qmp.execute(command, **arguments)
        except QmpClosed as e:
            try:
                self._process.wait(_GONE_SECONDS)
            except subprocess.TimeoutExpired:
                raise MachineError(f"the emulator dropped its control socket: {e}") from e
            raise MachineExited(f"the machine went off during {command}"
                                f"{self._qemu_log_tail()}") from e
        except (QmpError, OSError) as e:
            raise MachineError(str(e)) from e

    def _send_key(self, codes, hold_ms):
        self._command("send-key", keys=[{"type": "qcode", "data": c} for c in codes],
                      **{"hold-time": hold_ms})

    def _input(self, *events):
        self._command("input-send-event", device=_VIDEO, head=0, events=list(events))

    def _require_off(self, what):
        if self.running:
            raise MachineError(f"power the machine off before you {what}")

    def _end(self, timeout):
        """The deadline of a wait, capped by the machine's own, and how to describe it."""
        end = time.monotonic() + timeout
        if self.deadline is not None and self.deadline < end:
            return self.deadline, "the scenario's time limit"
        return end, f"{timeout} s"

    def _qemu_log_tail(self):
        if self.console or not self.qemu_log_path.exists():
            return ""
        tail = self.qemu_log_path.read_text(errors="replace").strip().splitlines()[-5:]
        return "\nemulator: " + "\nemulator: ".join(tail) if tail else ""


def tablet_coordinate(pixel, size):
    """The tablet coordinate at the middle of a pixel, whichever way the guest rounds."""
    if not 0 <= pixel < size:
        raise ValueError(f"{pixel} lies outside the screen's {size} pixels")
    return min(_TABLET_RANGE - 1, (2 * pixel + 1) * _TABLET_RANGE // (2 * size))


class _TraceLog:
    """The debug-port log of one power-on, read as it grows; complete lines only."""

    def __init__(self, path):
        self._path = path
        self._offset = 0
        self._partial = b""
        self._lines = []
        self._cursor = 0

    def lines(self):
        self._read()
        return list(self._lines)

    def find(self, regex):
        self._read()
        for index in range(self._cursor, len(self._lines)):
            found = regex.search(self._lines[index])
            if found:
                self._cursor = index + 1
                return found
        return None

    def tail(self, count=8):
        self._read()
        if not self._lines:
            return "\n(the trace log is empty)"
        return "\ntrace: " + "\ntrace: ".join(self._lines[-count:])

    def _read(self):
        try:
            with open(self._path, "rb") as f:
                f.seek(self._offset)
                chunk = f.read()
        except FileNotFoundError:
            return
        self._offset += len(chunk)
        *complete, self._partial = (self._partial + chunk).split(b"\n")
        self._lines += [line.rstrip(b"\r").decode("ascii", errors="replace") for line in complete]
