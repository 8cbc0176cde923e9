"""The board's storage images: the flash device, the disk and the USB stick.

The disk is a GPT disk with an EFI system partition, the stick an MBR disk with one FAT32
partition, as sticks come from a shop. Both are made with sfdisk and mtools and are sparse.
"""
import os
import struct
import subprocess

SECTOR = 512
FLASH_SIZE = 4 * 1024 * 1024
DISK_SIZE = 1024 * 1024 * 1024
ESP_SIZE = 256 * 1024 * 1024
STICK_SIZE = 64 * 1024 * 1024
PARTITION_START = 2048  # sectors: the usual 1 MiB alignment

ESP_TYPE = "C12A7328-F81F-11D2-BA4B-00A0C93EC93B"
FAT32_LBA_TYPE = "c"

_MBR_SIGNATURE = b"\x55\xAA"
_MBR_SIGNATURE_OFFSET = 510
_MBR_FIRST_ENTRY = 446
_MBR_ENTRY = struct.Struct("<B3sB3sII")  # status, first CHS, type, last CHS, first LBA, sectors
_MBR_GPT_PROTECTIVE = 0xEE

# mtools complains about geometry that only old DOS cared about; the images are addressed by LBA.
_MTOOLS_ENV = {**os.environ, "MTOOLS_SKIP_CHECK": "1"}


class MediaError(RuntimeError):
    pass


def write_flash(volume, dest, size=FLASH_SIZE):
    """The flash device: the volume image at offset 0, then erased bytes (0xFF) up to `size`."""
    with open(volume, "rb") as f:
        image = f.read()
    if len(image) > size:
        raise MediaError(f"{volume} holds {len(image)} bytes, more than the {size}-byte flash")
    with open(dest, "wb") as f:
        f.write(image + b"\xff" * (size - len(image)))


def make_disk(dest, size=DISK_SIZE, esp_size=ESP_SIZE):
    """A GPT disk whose first partition is an empty EFI system partition (FAT32)."""
    sectors = esp_size // SECTOR
    _blank(dest, size)
    _partition(dest, "label: gpt\n"
               f'start={PARTITION_START}, size={sectors}, type={ESP_TYPE}, '
               'name="EFI system partition"\n')
    _format_fat32(dest, sectors, "ESP")


def make_stick(dest, size=STICK_SIZE):
    """An MBR disk with one FAT32 partition over the rest of the stick."""
    sectors = size // SECTOR - PARTITION_START
    _blank(dest, size)
    _partition(dest, f"label: dos\nstart={PARTITION_START}, size={sectors}, "
               f"type={FAT32_LBA_TYPE}\n")
    _format_fat32(dest, sectors, "LUMO USB")


def install_files(image, files, partition_offset=PARTITION_START * SECTOR):
    """Copies {absolute FAT path: host file} onto the FAT volume at `partition_offset`,
    making the folders on the way."""
    spec = f"{image}@@{partition_offset}"
    folders = set()
    for path in files:
        parts = _dos_path(path).strip("/").split("/")[:-1]
        for i in range(1, len(parts) + 1):
            folders.add("/" + "/".join(parts[:i]))
    for folder in sorted(folders, key=len):
        _run(["mmd", "-D", "s", "-i", spec, "::" + folder], env=_MTOOLS_ENV, check=False)
    for path, source in files.items():
        _mtools(["mcopy", "-o", "-i", spec, str(source), "::" + _dos_path(path)])


def stick_partition_offset(image):
    return first_mbr_partition_offset(image)


def read_stick_file(image, path):
    """The bytes of a file on the stick's first partition; `path` is absolute, "/" or "\\"."""
    result = _mtools(["mcopy", "-n", "-i", _partition_spec(image), "::" + _dos_path(path), "-"])
    return result.stdout


def list_stick_files(image):
    """The absolute paths of every file and folder on the stick's first partition."""
    command = ["mdir", "-i", _partition_spec(image), "-b", "-/", "::/"]
    result = _run(command, env=_MTOOLS_ENV, check=False)
    if result.returncode != 0:
        # mdir reports an empty root folder as a missing file; anything else is a fault.
        if result.stdout.strip() or b"not found" not in result.stderr:
            raise MediaError(f"{' '.join(command)} failed: "
                             f"{result.stderr.decode(errors='replace').strip()}")
        return []
    paths = []
    for line in result.stdout.decode("utf-8", errors="replace").splitlines():
        if line.startswith("::"):
            paths.append(line[2:])
    return paths


def first_mbr_partition_offset(image):
    """The byte offset of the first partition of an MBR disk image."""
    with open(image, "rb") as f:
        sector = f.read(SECTOR)
    if len(sector) < SECTOR or sector[_MBR_SIGNATURE_OFFSET:] != _MBR_SIGNATURE:
        raise MediaError(f"{image} has no partition table")
    _, _, kind, _, first, count = _MBR_ENTRY.unpack_from(sector, _MBR_FIRST_ENTRY)
    if kind in (0, _MBR_GPT_PROTECTIVE) or count == 0:
        raise MediaError(f"{image} has no MBR partition in its first entry")
    return first * SECTOR


def _partition_spec(image):
    return f"{image}@@{first_mbr_partition_offset(image)}"


def _dos_path(path):
    path = path.replace("\\", "/")
    return path if path.startswith("/") else "/" + path


def _blank(dest, size):
    with open(dest, "wb") as f:
        f.truncate(size)


def _partition(dest, script):
    _run(["sfdisk", "--quiet", "--no-reread", "--no-tell-kernel", str(dest)], script.encode())


def _format_fat32(dest, sectors, label):
    _mtools(["mformat", "-i", f"{dest}@@{PARTITION_START * SECTOR}", "-F", "-T", str(sectors),
             "-h", "64", "-s", "32", "-H", str(PARTITION_START), "-v", label, "::"])


def _mtools(command):
    return _run(command, env=_MTOOLS_ENV)


def _run(command, stdin=None, env=None, check=True):
    try:
        return subprocess.run(command, input=stdin, env=env, check=check, capture_output=True,
                              timeout=60)
    except FileNotFoundError as e:
        raise MediaError(f"{command[0]} is missing: run tools/setup-machine") from e
    except subprocess.CalledProcessError as e:
        raise MediaError(f"{' '.join(command)} failed: "
                         f"{e.stderr.decode(errors='replace').strip()}") from e
