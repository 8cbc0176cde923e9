"""The network clients on the machine's own network stack. The emulator's segment is isolated
(no route beyond the machine): its DHCP server answers, and no PPPoE concentrator exists."""
from machine import scenario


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
