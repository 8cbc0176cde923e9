"""Forms: the board's own form set is published beside the machine's drivers' form sets, and the
form-set parser takes every one of them apart."""
import time

from machine import scenario

BOARD_FORM_SET = "7B59104A-C00D-4158-87FF-F04D6396A915"
# The machine's drivers publish 14 forms packages; those whose form set opens with a form-set
# opcode are parsed. Setup admits only the platform-setup and driver-health classes; the browser
# shows any class.
MACHINE_FORM_SETS = 13
# The form set the probe publishes itself, as another driver would.
PROBE_FORM_SET = "a4c0e6b2-3d51-4f87-9c2e-5b7d1a0f4c38"


def run_probe(m, screenshot=None):
    """Waits for the forms probe to finish. On the way its refused save shows the driver's
    message box, which waits for a key."""
    m.wait_for_trace(r"^forms probe: submitting a refused ratio$", timeout=180)
    time.sleep(2)
    if screenshot:
        m.screenshot(name=screenshot)
    m.key("ret")
    m.wait_for_trace(r"^forms probe: done$", timeout=180)


@scenario
def board_form_set_is_published(run):
    with run.machine() as m:
        m.wait_for_trace(r"^lumo: engine entry$", timeout=60)
        m.wait_for_trace(r"^board forms: published$", timeout=60)


@scenario
def every_form_set_of_the_machine_parses(run):
    with run.machine(volume="lumo-forms-probe.fv") as m:
        run_probe(m)
        lines = [line for line in m.trace() if line.startswith("forms probe: form set ")]
    assert lines, "no form set reported"
    for line in lines:
        assert " browser EFI_SUCCESS " in line, line
        assert (" status EFI_SUCCESS " in line or " status EFI_ABORTED " in line), line
    board = [line for line in lines if BOARD_FORM_SET.lower() in line.lower()]
    assert board, "the board's form set was not parsed"
    assert " pages 12 " in board[0], board[0]
    assert len(lines) >= MACHINE_FORM_SETS + 1, "\n".join(lines)


@scenario
def the_merged_tables_hold_the_board_and_every_shown_form_set(run):
    with run.machine(volume="lumo-forms-probe.fv") as m:
        run_probe(m)
        trace = m.trace()
    alone = [line for line in trace if line.startswith("forms probe: form set ")]
    merged = [line for line in trace if line.startswith("forms probe: merged ")]
    summary = [line for line in merged if " status " in line]
    assert summary and " status EFI_SUCCESS " in summary[0], "\n".join(merged)
    # The board's form set is parsed in place of its setup-data stub; every other form set the
    # engine shows is counted as built at run time.
    shown = [line for line in alone
             if " status EFI_SUCCESS " in line and BOARD_FORM_SET.lower() not in line.lower()]
    assert f" dynamic {len(shown)}" in summary[0], summary[0] + "\n" + "\n".join(alone)
    sets = [line for line in merged if " form set " in line]
    assert len(sets) >= MACHINE_FORM_SETS + 1, "\n".join(sets)
    board = [line for line in sets if BOARD_FORM_SET.lower() in line.lower()]
    assert board and " pages 12 " in board[0], "\n".join(sets)
    for line in sets:
        guid = line.split(" form set ")[1].split()[0].lower()
        if any(guid in a.lower() and " status EFI_SUCCESS " in a for a in alone):
            assert " pages 0 " not in line, line


@scenario
def other_drivers_settings_change_and_save_through_configuration_routing(run):
    """Values of other drivers' form sets are read from the drivers, changed in the cache and
    saved back through configuration routing: every driver takes the whole buffer, and a driver
    that keeps what it is given (the probe's own) gives the new value back afterwards."""
    with run.machine(volume="lumo-forms-probe.fv") as m:
        run_probe(m)
        trace = m.trace()
    published = [line for line in trace if line.startswith("forms probe: own form set published")]
    assert published and "EFI_SUCCESS" in published[0], "\n".join(published)
    loaded = [line for line in trace if line.startswith("forms probe: settings loaded ")]
    assert loaded and " EFI_SUCCESS " in loaded[0], "\n".join(loaded)
    saved = [line for line in trace if line.startswith("forms probe: settings saved ")]
    assert saved and " saved 1 " in saved[0], "\n".join(saved)
    changes = [line for line in trace if line.startswith("forms probe: change ")]
    machine = [line for line in changes if PROBE_FORM_SET not in line.lower()]
    assert machine, "no question of the machine's drivers could be changed"
    for line in changes:
        assert " status EFI_SUCCESS " in line and line.endswith(" store EFI_SUCCESS"), line
    settings = [line for line in trace if line.startswith("forms probe: setting ")]
    own = [line for line in settings if PROBE_FORM_SET in line.lower()]
    assert own, "\n".join(settings)
    assert own[0].split(" asked ")[1].split()[0] == own[0].split(" stored ")[1].split()[0], own[0]
    # The driver got the whole buffer of its var store.
    assert any(line == "forms probe: route config width 4" for line in trace), \
        "\n".join(line for line in trace if "route config" in line)


@scenario
def a_disabled_boot_slot_keeps_its_option_in_the_boot_order(run):
    """The user puts "Disabled" into the first boot slot and saves: that option's Boot####
    becomes inactive and it stays in BootOrder, behind the active ones."""
    with run.machine(volume="lumo-forms-probe.fv") as m:
        run_probe(m)
        trace = m.trace()
    states = {line.split()[3]: line for line in trace if line.startswith("forms probe: boot ")}
    assert {"before", "disabled", "restored"} <= states.keys(), "\n".join(states.values())
    option = states["before"].split(" option ")[1].split()[0]
    assert " active 1 " in states["before"], states["before"]
    assert " active 0 " in states["disabled"], states["disabled"]
    assert option in states["disabled"].split(" order ")[1].split(), states["disabled"]
    assert " active 1 " in states["restored"], states["restored"]


@scenario
def conditions_discard_and_defaults_on_a_drivers_form(run):
    """On a driver's form set: a check box suppresses and grays rows without storing anything;
    "Load Previous Values" brings the stored value back, "Load Optimized Defaults" the form's
    default, and the language stays. The form changes that drivers make when told their forms
    open are queued and drained into the tables."""
    with run.machine(volume="lumo-forms-probe.fv") as m:
        run_probe(m, screenshot="submit-error")
        trace = m.trace()
    def line(prefix):
        found = [text for text in trace if text.startswith(prefix)]
        assert found, prefix
        return found[0]
    off = line("forms probe: conditions off ")
    on = line("forms probe: conditions on ")
    assert " ratio 1 note 0 stored turbo 0" in off, off  # suppressed; shown
    assert " ratio 0 note 3 stored turbo 0" in on, on  # shown; grayed out; nothing stored
    refused = line("forms probe: refused save ")
    assert refused == "forms probe: refused save 0 stored ratio 0", refused
    fan = line("forms probe: fan ")
    assert " stored 1 edited 0 previous 1 defaults 2 " in fan, fan
    first, after = fan.split(" language ")[1].split()
    assert first == after and first != "65535", fan
    drained = line("forms probe: package changes ")
    assert drained.startswith("forms probe: package changes 1 drained EFI_SUCCESS "), drained


def _enter_setup(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup requested$", timeout=30)
    m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
    m.open_advanced_mode()


def _hex(m, pattern, timeout=120):
    return int(m.wait_for_trace(pattern + r"([0-9A-F]+)$", timeout=timeout).group(1), 16)


@scenario(timeout=500)
def a_driver_changing_its_forms_while_setup_runs_leaves_every_other_page_id_in_place(run):
    """A driver publishes a form set while setup shows, removes it, publishes it again and then
    updates it with one more form. The engine merges each change between two passes of the main
    loop: new pages follow the others, removed ones keep their ids out of use, and the update
    keeps the id of the form that kept its shape and adds the new form after the others."""
    with run.machine(volume="lumo-form-change-probe.fv") as m:
        _enter_setup(m)
        m.wait_for_trace(r"^form change probe: published, status 0$", timeout=120)
        first = _hex(m, r"^forms: forms parsed while setup runs, first page ")
        assert _hex(m, r"^forms: forms parsed while setup runs, page count ") == 1
        pages = _hex(m, r"^forms: package changes drained, pages ")
        assert first == pages - 1, (first, pages)
        m.screenshot("forms-published")

        m.wait_for_trace(r"^form change probe: removed, status 0$", timeout=120)
        assert _hex(m, r"^forms: forms taken out while setup runs, page count ") == 1
        assert _hex(m, r"^forms: package changes drained, pages ") == pages

        m.wait_for_trace(r"^form change probe: published again, status 0$", timeout=120)
        again = _hex(m, r"^forms: forms parsed while setup runs, first page ")
        assert again == pages, (again, pages)
        assert _hex(m, r"^forms: package changes drained, pages ") == pages + 1

        m.wait_for_trace(r"^form change probe: updated, status 0$", timeout=120)
        assert _hex(m, r"^forms: forms taken out while setup runs, page count ") == 1
        assert _hex(m, r"^forms: forms parsed while setup runs, first page ") == again
        assert _hex(m, r"^forms: forms parsed while setup runs, page count ") == 2
        assert _hex(m, r"^forms: package changes drained, pages ") == pages + 2
        shown = m.screenshot("forms-updated")

        # The same driver asks the form browser to show its forms: refused while setup runs.
        m.wait_for_trace(r"^form change probe: showing its forms while setup runs$", timeout=120)
        refused = m.wait_for_screen(lambda s: s.rgb != shown.rgb, timeout=30,
                                    name="send-form-refused")
        m.key("ret")
        m.wait_for_trace(r"^form change probe: send form returned, status 8000000000000003$",
                         timeout=60)
        # Setup still runs and answers keys afterwards.
        m.key("right")
        m.wait_for_screen(lambda s: s.rgb != refused.rgb, timeout=30, name="after-key")


PAGE_AREA = (0x1A, 0x1E, 0x24)
DIALOG_BAND = (0x2B, 0x2C, 0x2D)


@scenario(timeout=500)
def a_drivers_send_form_opens_the_asked_form_and_setup_shows_the_boards_forms_afterwards(run):
    """Before the power-on flow, a driver shows its two-form set through the form browser and
    asks for the second form. The screens show the caller's forms, Esc climbs to the first form
    and then asks before leaving; SendForm returns to the driver, and the setup key later opens
    the board's own setup as usual."""
    with run.machine(volume="lumo-send-form-probe.fv") as m:
        m.wait_for_trace(r"^send form probe: showing its forms$", timeout=120)
        m.wait_for_trace(r"^lumo: showing a caller's forms at form 2$", timeout=60)
        m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
        centre = lambda s: s.pixel(s.width // 2, s.height // 2)
        asked = m.wait_for_screen(lambda s: centre(s) == PAGE_AREA, timeout=30,
                                  name="send-form-asked")
        m.key("esc")
        first = m.wait_for_screen(lambda s: s.rgb != asked.rgb, timeout=30, name="send-form-first")
        m.key("esc")
        m.wait_for_screen(lambda s: centre(s) == DIALOG_BAND, timeout=30, name="send-form-leave")
        m.key("ret")
        m.wait_for_trace(r"^send form probe: send form returned, status 0$", timeout=60)
        m.wait_for_trace(r"^send form probe: send form request 0$", timeout=10)

        _enter_setup(m)
        m.wait_for_screen(lambda s: centre(s) == PAGE_AREA and s.rgb != first.rgb, timeout=30,
                          name="setup-after-send-form")
