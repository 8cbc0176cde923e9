"""A PPPoE access concentrator for the board to dial: pppoe-server with pppd in a small Linux
guest (the build machine's kernel offers no PPP device), on a TestNetwork's second tap.

The guest is Debian's kernel with an initramfs made here: busybox, the kernel's PPP modules and
Debian's pppoe-server and pppd (tools/setup-machine unpacks them into its cache). pppd asks for
PAP or CHAP and knows one account; its log goes to the guest's console, kept in the folder.
"""
import gzip
import os
import re
import shutil
import subprocess
import time
from pathlib import Path

from . import testnet
from .testsystem import BUSYBOX, KERNEL, KERNEL_CACHE

QEMU = "qemu-system-x86_64"
MODULES = ("e1000", "slhc", "ppp_generic", "ppp_async")
PEER_ROOT = KERNEL_CACHE / "pppoe-peer"
SERVICE_NAME = "BIOS"
ACCOUNT = ("lumo", "K17VQ-secret")
LOCAL_ADDRESS = "198.51.100.1"
REMOTE_ADDRESS = "198.51.100.10"  # the first of the pool, one more for each session
REMOTE_POOL = "198.51.100.0/24"
# IPCP names the test network's name server; the guest routes between the session and it.
NAME_SERVER = testnet.RESOLVER
GUEST_ADDRESS = "192.0.2.2"

_INIT = r"""#!/bin/sh
export PATH=/bin:/usr/sbin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /dev/pts
mount -t devpts devpts /dev/pts
for module in {modules}; do insmod /modules/$module.ko || echo "pppoe peer: no $module"; done
ip link set lo up
ip link set eth0 up
ip addr add {guest}/24 dev eth0
echo 1 > /proc/sys/net/ipv4/ip_forward
echo "pppoe peer: ready {auth}"
exec pppoe-server -F -I eth0 -S {service} -C lumo-ac -L {local} -R {remote} -N 4 -m 1452
"""

_OPTIONS = """require-{auth}
ms-dns {dns}
noipv6
nodefaultroute
lcp-echo-interval 0
logfile /dev/console
debug
"""


class PppoePeerError(RuntimeError):
    pass


def _libraries(binaries, library_path):
    """The shared libraries the binaries load, with the loader, as ldd finds them."""
    env = dict(os.environ, LD_LIBRARY_PATH=library_path)
    found = set()
    for binary in binaries:
        out = subprocess.run(["ldd", str(binary)], capture_output=True, text=True, env=env).stdout
        for line in out.splitlines():
            if "not found" in line:
                raise PppoePeerError(f"{binary}: {line.strip()}")
            match = re.search(r"(/\S+)", line)
            if match:
                found.add(Path(match.group(1)))
    return found


def make_initrd(dest, auth):
    for path in (BUSYBOX, KERNEL, PEER_ROOT / "usr/sbin/pppd"):
        if not path.exists():
            raise PppoePeerError(f"{path} is missing: run tools/setup-machine")
    root = Path(str(dest) + ".root")
    shutil.rmtree(root, ignore_errors=True)
    for folder in ("bin", "usr/sbin", "modules", "etc/ppp", "proc", "sys", "dev", "var/run",
                   "var/log", "lib64", "lib/x86_64-linux-gnu"):
        (root / folder).mkdir(parents=True, exist_ok=True)
    shutil.copy(BUSYBOX, root / "bin/busybox")
    for tool in ("sh", "mount", "mkdir", "insmod", "ip", "echo", "sleep", "cat"):
        os.symlink("busybox", root / "bin" / tool)
    for module in MODULES:
        shutil.copy(KERNEL_CACHE / "modules" / f"{module}.ko", root / "modules")
    for program in ("pppd", "pppoe-server", "pppoe"):
        shutil.copy(PEER_ROOT / "usr/sbin" / program, root / "usr/sbin")
    plugins = sorted(PEER_ROOT.glob("usr/lib/pppd/*/rp-pppoe.so"))
    if not plugins:
        raise PppoePeerError("pppd's rp-pppoe plugin is missing: run tools/setup-machine")
    plugin = root / plugins[0].relative_to(PEER_ROOT)
    plugin.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy(plugins[0], plugin)
    library_path = str(PEER_ROOT / "usr/lib/x86_64-linux-gnu")
    for library in _libraries([root / "usr/sbin/pppd", root / "usr/sbin/pppoe-server", plugin],
                              library_path):
        target = root / ("lib64" if library.name.startswith("ld-linux") else
                         "lib/x86_64-linux-gnu") / library.name
        shutil.copy(library.resolve(), target)
    name, secret = ACCOUNT
    (root / "etc/ppp/options").write_text("")
    (root / "etc/ppp/pppoe-server-options").write_text(_OPTIONS.format(auth=auth, dns=NAME_SERVER))
    for secrets in ("pap-secrets", "chap-secrets"):
        (root / "etc/ppp" / secrets).write_text(f'"{name}" * "{secret}" *\n')
        os.chmod(root / "etc/ppp" / secrets, 0o600)
    (root / "init").write_text(_INIT.format(modules=" ".join(MODULES), auth=auth,
                                            service=SERVICE_NAME, local=LOCAL_ADDRESS,
                                            remote=REMOTE_ADDRESS, guest=GUEST_ADDRESS))
    os.chmod(root / "init", 0o755)
    names = sorted(str(p.relative_to(root)) for p in root.rglob("*"))
    archive = subprocess.run(["cpio", "--quiet", "-o", "-H", "newc"], cwd=root,
                             input="\n".join(["."] + names).encode() + b"\n",
                             capture_output=True, check=True).stdout
    with gzip.open(dest, "wb") as f:
        f.write(archive)
    shutil.rmtree(root)


class PppoePeer:
    """`with PppoePeer(net, folder, auth="chap") as peer:` starts the guest and waits until
    pppoe-server runs; `peer.log()` is the guest's console (pppd's debug log among it)."""

    def __init__(self, network, folder, auth="pap"):
        self.network = network
        self.folder = Path(folder).resolve()
        self.auth = auth
        self._process = None

    @property
    def log_path(self):
        return self.folder / f"pppoe-peer-{self.auth}.log"

    def log(self):
        return self.log_path.read_text(errors="replace") if self.log_path.exists() else ""

    def __enter__(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        initrd = self.folder / f"pppoe-peer-{self.auth}.img"
        make_initrd(initrd, self.auth)
        self.log_path.unlink(missing_ok=True)  # the wait below reads only this boot's lines
        command = ["setpriv", "--pdeathsig", "KILL", *self.network.command_prefix(), QEMU,
                   "-M", "pc", "-accel", "tcg", "-m", "256", "-nodefaults", "-display", "none",
                   "-kernel", str(KERNEL), "-initrd", str(initrd),
                   "-append", "console=ttyS0 quiet panic=-1",
                   "-serial", f"file:{self.log_path}", "-no-reboot",
                   "-netdev", self.network.netdev(testnet.PEER_TAP),
                   "-device", "e1000,netdev=net,mac=52:54:00:12:34:99,romfile="]
        self._process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         start_new_session=True)
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            if f"pppoe peer: ready {self.auth}" in self.log():
                time.sleep(1)  # pppoe-server opens its socket right after
                # The session's addresses are reached through the guest.
                self.network.add_route(REMOTE_POOL, GUEST_ADDRESS)
                return self
            if self._process.poll() is not None:
                break
            time.sleep(0.5)
        self.__exit__(None, None, None)
        raise PppoePeerError(f"the PPPoE peer did not start: see {self.log_path}")

    def __exit__(self, kind, value, traceback):
        if self._process is not None and self._process.poll() is None:
            self._process.kill()
            self._process.wait()
        self._process = None
        return False
