"""Forms: the board's own form set is published beside the machine's drivers' form sets, and the
form-set parser takes every one of them apart."""
from machine import scenario

BOARD_FORM_SET = "7B59104A-C00D-4158-87FF-F04D6396A915"
# The machine's drivers publish 14 forms packages; those whose form set opens with a form-set
# opcode are parsed. Setup admits only the platform-setup and driver-health classes; the browser
# shows any class.
MACHINE_FORM_SETS = 13


@scenario
def board_form_set_is_published(run):
    with run.machine() as m:
        m.wait_for_trace(r"^lumo: engine entry$", timeout=60)
        m.wait_for_trace(r"^board forms: published$", timeout=60)


@scenario
def every_form_set_of_the_machine_parses(run):
    with run.machine(volume="lumo-forms-probe.fv") as m:
        m.wait_for_trace(r"^forms probe: done$", timeout=90)
        lines = [line for line in m.trace() if line.startswith("forms probe: form set ")]
    assert lines, "no form set reported"
    for line in lines:
        assert " browser EFI_SUCCESS " in line, line
        assert (" status EFI_SUCCESS " in line or " status EFI_ABORTED " in line), line
    board = [line for line in lines if BOARD_FORM_SET.lower() in line.lower()]
    assert board, "the board's form set was not parsed"
    assert " pages 11 " in board[0], board[0]
    assert len(lines) >= MACHINE_FORM_SETS + 1, "\n".join(lines)


@scenario
def the_merged_tables_hold_the_board_and_every_shown_form_set(run):
    with run.machine(volume="lumo-forms-probe.fv") as m:
        m.wait_for_trace(r"^forms probe: done$", timeout=90)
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
    assert board and " pages 11 " in board[0], "\n".join(sets)
    for line in sets:
        guid = line.split(" form set ")[1].split()[0].lower()
        if any(guid in a.lower() and " status EFI_SUCCESS " in a for a in alone):
            assert " pages 0 " not in line, line
