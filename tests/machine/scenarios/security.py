"""What stands between power-on and a boot: the F8 boot-device menu and the engine's POST
dialogs that other drivers show through the POST screen services."""
import re
import time

from machine import scenario


def _traced(m, pattern):
    return any(re.search(pattern, line) for line in m.trace())


@scenario
def post_dialogs_answer_keys_then_f8_boots_the_chosen_option(run):
    # The stick holds a system too, so that the second entry's boot is seen.
    with run.machine(volume="lumo-post-dialogs.fv", stick_system=True) as m:
        m.wait_for_trace(r"^dialogs probe: message$", timeout=90)
        time.sleep(3)
        m.screenshot("message-yes-no")
        m.key("right")
        time.sleep(1)
        m.key("ret")
        m.wait_for_trace(r"^dialogs probe: message status 0$", timeout=30)
        m.wait_for_trace(r"^dialogs probe: message result 1$", timeout=10)
        m.wait_for_trace(r"^dialogs probe: progress at 25$", timeout=30)   # 37
        time.sleep(1)
        m.screenshot("progress-37")
        m.wait_for_trace(r"^dialogs probe: progress at 64$", timeout=30)   # 100
        time.sleep(1)
        m.screenshot("progress-100")
        m.wait_for_trace(r"^dialogs probe: input$", timeout=30)
        time.sleep(2)
        for key in ("1", "2", "3", "4", "5"):
            m.key(key)
            time.sleep(0.4)
        m.screenshot("input-masked")
        m.key("backspace")
        time.sleep(0.4)
        m.key("ret")
        m.wait_for_trace(r"^dialogs probe: input status 0$", timeout=30)
        m.wait_for_trace(r"^dialogs probe: input text 123$", timeout=10)

        m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
        m.key("f8")
        m.wait_for_trace(r"^lumo: boot menu$", timeout=30)
        m.wait_for_trace(r"^lumo: selection box shown$", timeout=30)
        m.screenshot("boot-menu")
        m.key("down")
        m.wait_for_trace(r"^lumo: selection box shown$", timeout=30)
        m.screenshot("boot-menu-second")
        m.key("ret")
        current = m.wait_for_trace(r"^testsystem: BootCurrent (\w+)$", timeout=240)
        assert current.group(1) == "0200", f"BootCurrent is {current.group(1)}, not the stick's"


@scenario
def boot_password_costs_a_try_per_wrong_entry_and_the_right_one_boots(run):
    # The probe stores the password; from the next power-on it is there before the prompt.
    with run.machine(volume="lumo-password.fv") as m:
        m.wait_for_trace(r"^password probe: written, status 0$", timeout=90)
        m.power_off()
        m.power_on()
        m.wait_for_trace(r"^lumo: password prompt$", timeout=90)
        time.sleep(2)
        m.key("esc")          # Esc asks again and costs no try
        time.sleep(0.5)
        for key in ("x", "y"):
            m.key(key)
            time.sleep(0.4)
        m.screenshot("password-stars")
        m.key("ret")
        m.wait_for_trace(r"^lumo: invalid password$", timeout=30)
        time.sleep(1)
        m.screenshot("password-invalid")
        m.key("ret")          # the message waits for Enter
        time.sleep(1)
        for key in ("a", "b", "c"):   # lower case matches
            m.key(key)
            time.sleep(0.4)
        m.key("ret")
        m.wait_for_trace(r"^lumo: boot option 1$", timeout=90)
        wrong = [line for line in m.trace() if re.search(r"^lumo: invalid password$", line)]
        assert len(wrong) == 1, f"{len(wrong)} wrong entries counted, Esc included"


@scenario
def secure_boot_key_states_follow_loaded_defaults_and_a_broken_key_changes_nothing(run):
    """The driver's defaults-loaded row finds db equal to dbDefault and KEK present; a dbx
    whose signature size is 0 then stops the discard's update at once instead of hanging it,
    and SecureVarPresent keeps the states it had."""
    with run.machine(volume="lumo-forms-probe.fv") as m:
        # On the way the probe's refused save shows a message box that waits for a key.
        m.wait_for_trace(r"^forms probe: submitting a refused ratio$", timeout=180)
        time.sleep(2)
        m.key("ret")
        m.wait_for_trace(r"^forms probe: done$", timeout=180)
        trace = m.trace()
    states = {line.split()[4]: line for line in trace
              if line.startswith("forms probe: secure keys ")}
    assert set(states) == {"written", "defaults", "discarded"}, "\n".join(states.values())
    # The platform decides which key variables a driver may write outside Secure Boot.
    written = states["written"].split()
    db = "2" if written[6] == written[8] == "EFI_SUCCESS" else "1" if written[6] == "EFI_SUCCESS" else "0"
    kek = "1" if written[10] == "EFI_SUCCESS" else "0"
    expected = f" EFI_SUCCESS 0 0 0 {db} {kek} 0"
    assert states["defaults"].endswith(expected), (states["written"], states["defaults"])
    assert states["discarded"].endswith(expected), states["discarded"]
