"""Forms: the board's own form set is published in the HII database beside the other drivers'."""
from machine import scenario


@scenario
def board_form_set_is_published(run):
    with run.machine() as m:
        m.wait_for_trace(r"^lumo: engine entry$", timeout=60)
        m.wait_for_trace(r"^board forms: published$", timeout=60)
