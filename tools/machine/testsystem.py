"""The small system that the board's disk and stick boot: Debian's systemd-boot as the
removable-media loader, a Debian kernel and an initramfs whose init reports to the trace port.

Everything comes from Debian's packages (tools/setup-machine installs or unpacks them); the
initramfs is made here with cpio, once per machine folder.
"""
import gzip
import os
import shutil
import subprocess
from pathlib import Path

HERE = Path(__file__).resolve().parent / "testsystem"
LOADER = Path("/usr/lib/systemd/boot/efi/systemd-bootx64.efi")
BUSYBOX = Path("/bin/busybox")
KERNEL_CACHE = Path(os.environ.get("LUMO_KERNEL_CACHE", "/var/cache/lumo"))
KERNEL = KERNEL_CACHE / "vmlinuz"
EFIVARFS = KERNEL_CACHE / "efivarfs.ko"

REMOVABLE_MEDIA_LOADER = "/EFI/BOOT/BOOTX64.EFI"


class TestSystemError(RuntimeError):
    pass


def files(folder):
    """{path on the FAT volume: host file} of the whole test system; the initramfs is made in
    `folder` the first time."""
    for path in (LOADER, BUSYBOX, KERNEL, EFIVARFS):
        if not path.exists():
            raise TestSystemError(f"{path} is missing: run tools/setup-machine")
    initrd = Path(folder) / "initrd.img"
    if not initrd.exists():
        _make_initrd(initrd)
    return {
        REMOVABLE_MEDIA_LOADER: LOADER,
        "/loader/loader.conf": HERE / "loader.conf",
        "/loader/entries/testsystem.conf": HERE / "testsystem.conf",
        "/testsystem/vmlinuz": KERNEL,
        "/testsystem/initrd.img": initrd,
    }


def _make_initrd(dest):
    root = Path(str(dest) + ".root")
    shutil.rmtree(root, ignore_errors=True)
    (root / "bin").mkdir(parents=True)
    shutil.copy(BUSYBOX, root / "bin" / "busybox")
    os.symlink("busybox", root / "bin" / "sh")
    shutil.copy(HERE / "init", root / "init")
    os.chmod(root / "init", 0o755)
    shutil.copy(EFIVARFS, root / "efivarfs.ko")
    names = sorted(str(p.relative_to(root)) for p in root.rglob("*"))
    archive = subprocess.run(["cpio", "--quiet", "-o", "-H", "newc"], cwd=root,
                             input="\n".join(["."] + names).encode() + b"\n",
                             capture_output=True, check=True).stdout
    with gzip.open(dest, "wb") as f:
        f.write(archive)
    shutil.rmtree(root)
