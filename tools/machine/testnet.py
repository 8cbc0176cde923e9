"""A network of the test's own for the emulated board: a network namespace made for the run,
holding a bridge with a tap device for the board's card (and one for a peer machine), dnsmasq as its DHCP and DNS server and a small HTTP/1.1
file server. Nothing leaves the namespace; the emulator runs inside it.

    with TestNetwork(folder, files={"/pub/a.idx": b"..."}) as net:
        with run.machine(volume=..., network=net) as m:
            ...
        net.http_requests()   # the request lines the server saw
"""
import itertools
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

# The namespace's own addresses (documentation ranges: they exist only inside it). The name
# server also answers on the firmware's built-in resolver address, which DHCP mode asks.
SERVER = "192.0.2.1"
RESOLVER = "192.0.2.53"
LEASES = ("192.0.2.100", "192.0.2.150")
TAP = "lumotap0"       # the board's card
PEER_TAP = "lumotap1"  # a second emulated machine on the same segment (the PPPoE peer)
BRIDGE = "lumobr0"
HOST_NAMES = ("update.example.com", "test.example.com")

_counter = itertools.count(1)

# The HTTP server: static files by path, HTTP/1.1 with keep-alive and Content-Length, each
# request line logged. Run with the folder to serve, the address and the log file.
_SERVER_SCRIPT = r'''
import http.server, sys
root, address, log = sys.argv[1], sys.argv[2], sys.argv[3]
class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)
    def log_message(self, format, *args):
        with open(log, "a") as out:
            out.write(self.client_address[0] + " " + (format % args) + "\n")
    def guess_type(self, path):
        return "application/octet-stream"
http.server.ThreadingHTTPServer((address, 80), Handler).serve_forever()
'''


class TestNetworkError(RuntimeError):
    pass


def _run(*command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise TestNetworkError(f"{' '.join(command)}: {done.stderr.strip()}")


class TestNetwork:
    def __init__(self, folder, files=None):
        self.folder = Path(folder).resolve()
        self.files = dict(files or {})
        self.name = f"lumo-test-{os.getpid()}-{next(_counter)}"
        self._processes = []

    # Used by the machine.
    def command_prefix(self):
        return ["ip", "netns", "exec", self.name]

    def netdev(self, tap=TAP):
        return f"tap,id=net,ifname={tap},script=no,downscript=no"

    def add_route(self, destination, gateway):
        _run(*self.command_prefix(), "ip", "route", "replace", destination, "via", gateway)

    # What the servers saw.
    def http_requests(self):
        log = self.folder / "http.log"
        return log.read_text().splitlines() if log.exists() else []

    def dns_log(self):
        log = self.folder / "dnsmasq.log"
        return log.read_text() if log.exists() else ""

    def __enter__(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        root = self.folder / "www"
        for path, content in self.files.items():
            target = root / path.lstrip("/")
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(content)
        root.mkdir(parents=True, exist_ok=True)
        try:
            self._make_namespace()
            self._start_servers(root)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, kind, value, traceback):
        for process in self._processes:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._processes = []
        subprocess.run(["ip", "netns", "delete", self.name], capture_output=True)
        return False

    def _make_namespace(self):
        _run("ip", "netns", "add", self.name)
        inside = self.command_prefix()
        _run(*inside, "ip", "link", "set", "lo", "up")
        _run(*inside, "ip", "link", "add", BRIDGE, "type", "bridge", "forward_delay", "0")
        for tap in (TAP, PEER_TAP):
            _run(*inside, "ip", "tuntap", "add", "dev", tap, "mode", "tap")
            _run(*inside, "ip", "link", "set", tap, "master", BRIDGE)
            _run(*inside, "ip", "link", "set", tap, "up")
        _run(*inside, "ip", "addr", "add", f"{SERVER}/24", "dev", BRIDGE)
        _run(*inside, "ip", "addr", "add", f"{RESOLVER}/24", "dev", BRIDGE)
        _run(*inside, "ip", "link", "set", BRIDGE, "up")

    def _start(self, command, log_name):
        log = open(self.folder / log_name, "ab")
        try:
            process = subprocess.Popen(["setpriv", "--pdeathsig", "TERM", *self.command_prefix(),
                                        *command], stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT, start_new_session=True)
        finally:
            log.close()
        self._processes.append(process)
        return process

    def _start_servers(self, root):
        addresses = [f"--address=/{name}/{SERVER}" for name in HOST_NAMES]
        self._start(["dnsmasq", "--keep-in-foreground", "--no-resolv", "--no-hosts",
                     "--conf-file=/dev/null", f"--interface={BRIDGE}", "--bind-interfaces",
                     "--except-interface=lo", f"--dhcp-range={LEASES[0]},{LEASES[1]},255.255.255.0,1h",
                     f"--dhcp-option=option:router,{SERVER}",
                     f"--dhcp-option=option:dns-server,{RESOLVER}",
                     f"--dhcp-leasefile={self.folder / 'leases'}", f"--pid-file={self.folder / 'dnsmasq.pid'}", "--user=root",
                     "--log-queries", "--log-dhcp", f"--log-facility={self.folder / 'dnsmasq.log'}",
                     *addresses], "dnsmasq.out")
        self._start([sys.executable, "-c", _SERVER_SCRIPT, str(root), SERVER,
                     str(self.folder / "http.log")], "http.out")
        # Both listen within a moment; a server that died says why in its output.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            for process in self._processes:
                if process.poll() is not None:
                    raise TestNetworkError(f"a test server ended: see {self.folder}")
            if self._listening():
                return
            time.sleep(0.1)
        raise TestNetworkError(f"the test servers did not start: see {self.folder}")

    def _listening(self):
        done = subprocess.run([*self.command_prefix(), "ss", "-lntu"], capture_output=True,
                              text=True)
        return f"{SERVER}:80" in done.stdout and f"{RESOLVER}:53" in done.stdout
