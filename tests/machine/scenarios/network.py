"""The network clients on the machine's own network stack: on the emulator's isolated segment
(its DHCP server answers, no PPPoE concentrator exists), and on a test network of the run's own
with real DHCP, DNS and HTTP servers and a real PPPoE access concentrator (pppoe-server and pppd
in a Linux guest)."""
import io
import random
import re
import zipfile
import zlib

from machine import scenario
from machine.pppoe_peer import PppoePeer
from machine.testnet import TestNetwork


@scenario
def dhcp_lease_and_pppoe_discovery_without_a_concentrator(run):
    with run.machine(volume="lumo-net-probe.fv") as m:
        m.wait_for_trace(r"^net probe: entry$", timeout=90)
        found = m.wait_for_trace(r"^net probe: dhcp controllers (\d+), status 0$", timeout=30)
        assert int(found.group(1)) >= 1, found.group(0)
        m.wait_for_trace(r"^net probe: lease status 0$", timeout=60)
        m.wait_for_trace(r"^net probe: address 10\.0\.2\.15$", timeout=10)
        m.wait_for_trace(r"^net probe: mask 255\.255\.255\.0$", timeout=10)
        # The isolated segment's server names no router: the route carries 0.0.0.0.
        m.wait_for_trace(r"^net probe: router 0\.0\.0\.0$", timeout=10)
        m.wait_for_trace(r"^net probe: ethernet controllers \d+, status 0$", timeout=30)
        m.wait_for_trace(r"^net probe: pppoe init 0$", timeout=30)
        # Six PADIs half a second apart, then discovery gives up.
        m.wait_for_trace(r"^net probe: pppoe discovery 8000000000000003$", timeout=60)
        m.wait_for_trace(r"^net probe: pppoe stop 0$", timeout=10)
        m.wait_for_trace(r"^net probe: done$", timeout=10)


def _firmware_archive(image):
    """The server's zip: one member, deflated, its sizes and CRC in the local header."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("bios/K17VQ.ROM", image)
    return out.getvalue()


def _index(version, path):
    return f"<version>{version}\r\n<release-date>05/06/2026\r\n<path>{path}\r\n".encode()


@scenario(timeout=600)
def update_check_over_dhcp_then_a_fixed_address_against_real_servers(run):
    image = random.Random(4012).randbytes(8 << 20)
    files = {
        # The factory-test server's index (FTMActiveFlag unset) offers a newer image.
        "/pub/ORVE/mb/idx/AM4/private/TAMSO-K17VQ-E.idx": _index(4012, "/pub/ORVE/mb/K17VQ.zip"),
        "/pub/ORVE/mb/K17VQ.zip": _firmware_archive(image),
        # The update server's index is at the running version.
        "/pub/ORVE/mb/idx/Z2/TAMSO-K17VQ-E.idx": _index(4011, "/pub/ORVE/mb/K17VQ.zip"),
        # The benchmark's 16 MiB download (any bytes: it is not unpacked).
        "/bench/K17VQ-16M.zip": random.Random(16).randbytes(16 << 20),
    }
    with TestNetwork(run.artifacts / "network", files) as net:
        with run.machine(volume="lumo-net-update-probe.fv", network=net) as m:
            m.wait_for_trace(r"^net update probe: entry$", timeout=90)
            m.wait_for_trace(r"^net update probe: install 0$", timeout=10)
            m.wait_for_trace(r"^net update probe: host test\.example\.com$", timeout=10)
            m.wait_for_trace(r"^net update probe: start 0$", timeout=60)
            m.wait_for_trace(r"^net update probe: button Internet \(Online\)$", timeout=30)
            m.wait_for_trace(r"^net update probe: note Latest BIOS file:$", timeout=10)
            m.wait_for_trace(r"^net update probe: note K17VQ\.zip$", timeout=10)
            m.wait_for_trace(r"^net update probe: progress Orve Network$", timeout=10)
            done = m.wait_for_trace(r"^net update probe: image (\d+) bytes, crc ([0-9a-fA-F]+)$",
                                    timeout=240)
            assert int(done.group(1)) == len(image), done.group(0)
            assert int(done.group(2), 16) == zlib.crc32(image), done.group(0)
            m.wait_for_trace(r"^net update probe: download 0$", timeout=10)
            for _ in range(3):
                m.wait_for_trace(r"^net update probe: bench bare receive \d+ bytes$", timeout=240)
                m.wait_for_trace(r"^net update probe: bench download 0, 16777216 bytes$",
                                 timeout=240)
            share = m.wait_for_trace(r"^net update probe: bench download (\d+)% of the bare "
                                     r"receive speed$", timeout=10)
            (run.artifacts / "download-speed.txt").write_text(share.group(0) + "\n")
            # The target is 80 %; emulated on a shared computer the figure swings with the
            # host's load, so only a download far behind the bare loop (a copy per segment,
            # say) fails here.
            assert int(share.group(1)) >= 50, share.group(0)
            m.wait_for_trace(r"^net update probe: host update\.example\.com$", timeout=10)
            m.wait_for_trace(r"^net update probe: start 0$", timeout=60)
            m.wait_for_trace(r"^net update probe: message :\)$", timeout=30)
            m.wait_for_trace(r"^net update probe: message BIOS version is already up to date!$",
                             timeout=10)
            m.wait_for_trace(r"^net update probe: done$", timeout=10)
            m.screenshot("update-check")
            progress = [int(found.group(1)) for line in m.trace()
                        if (found := re.match(r"^net update probe: progress (\d+)$", line))]
        requests = net.http_requests()
        dns = net.dns_log()
    assert progress == sorted(progress) and progress[-1] <= 100, progress
    assert requests[0].endswith('"GET /pub/ORVE/mb/idx/AM4/private/TAMSO-K17VQ-E.idx HTTP/1.1" 200 -'), requests
    assert requests[1].endswith('"GET /pub/ORVE/mb/K17VQ.zip HTTP/1.1" 200 -'), requests
    assert requests[-1] == '192.0.2.20 "GET /pub/ORVE/mb/idx/Z2/TAMSO-K17VQ-E.idx HTTP/1.1" 200 -', requests
    assert "DHCPACK" in dns and "query[A] test.example.com" in dns, dns
    # The copy on the stick is the unpacked member under its last name part, in the root.
    assert m.usb_file("K17VQ.ROM") == image


def _dial_real_concentrator(run, auth):
    folder = run.artifacts / f"network-{auth}"
    image = random.Random(auth).randbytes(1 << 20)
    files = {
        "/pub/ORVE/mb/idx/AM4/private/TAMSO-K17VQ-E.idx": _index(4012, "/pub/ORVE/mb/K17VQ.zip"),
        "/pub/ORVE/mb/K17VQ.zip": _firmware_archive(image),
    }
    with TestNetwork(folder, files) as net, PppoePeer(net, folder, auth=auth) as peer:
        with run.machine(volume="lumo-pppoe-probe.fv", network=net) as m:
            m.wait_for_trace(r"^pppoe probe: entry$", timeout=90)
            m.wait_for_trace(r"^pppoe probe: right discovery 0$", timeout=60)
            m.wait_for_trace(r"^pppoe probe: right session 0$", timeout=90)
            m.wait_for_trace(r"^pppoe probe: address 198\.51\.100\.10$", timeout=10)
            m.wait_for_trace(r"^pppoe probe: dns 192\.0\.2\.53$", timeout=10)
            m.wait_for_trace(r"^pppoe probe: right stop 0$", timeout=10)
            m.wait_for_trace(r"^pppoe probe: wrong discovery 0$", timeout=60)
            # A refused password ends the session with the failure, not with a hang.
            m.wait_for_trace(r"^pppoe probe: wrong session 8000000000000002$", timeout=90)
            # The PPPoE panel's "OK" with a wrong password ends on the failure panel.
            m.wait_for_trace(r"^pppoe probe: message Please check your network connection and "
                             r"try again\.$", timeout=120)
            m.wait_for_trace(r"^pppoe probe: refused connection 800000000000001[0-9a-f]$",
                             timeout=10)
            # DNS and HTTP inside the session: the index and the image come through it.
            m.wait_for_trace(r"^pppoe probe: connection 0$", timeout=120)
            m.wait_for_trace(r"^pppoe probe: note K17VQ\.zip$", timeout=60)
            done = m.wait_for_trace(r"^pppoe probe: image (\d+) bytes, crc ([0-9a-fA-F]+)$",
                                    timeout=240)
            assert int(done.group(1)) == len(image), done.group(0)
            assert int(done.group(2), 16) == zlib.crc32(image), done.group(0)
            m.wait_for_trace(r"^pppoe probe: done$", timeout=30)
            trace = "\n".join(m.trace())
        log = peer.log()
        requests = net.http_requests()
        dns = net.dns_log()
    # The requests came from an address of the concentrator's pool, through the session.
    assert requests and all(r.startswith("198.51.100.") for r in requests), requests
    assert re.search(r"query\[A\] test\.example\.com from 198\.51\.100\.\d+", dns), dns
    assert "K17VQ-secret" not in trace and "not-the-secret" not in trace
    return log


@scenario(timeout=600)
def pppoe_with_pap_then_chap_against_pppoe_server_and_pppd(run):
    pap = _dial_real_concentrator(run, "pap")
    assert "PAP peer authentication succeeded for lumo" in pap, pap[-3000:]
    assert "PAP peer authentication failed for lumo" in pap, pap[-3000:]
    chap = _dial_real_concentrator(run, "chap")
    assert 'name = "lumo"' in chap and 'sent [CHAP Success' in chap, chap[-3000:]
    assert "Peer lumo failed CHAP authentication" in chap, chap[-3000:]
