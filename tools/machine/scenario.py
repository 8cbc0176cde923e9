"""Scenarios: functions that drive machines, gathered in groups (one file a group).

    from machine import scenario

    @scenario
    def engine_starts(run):
        with run.machine() as m:
            m.wait_for_trace(r"^lumo: engine entry$")

    @scenario(timeout=600)
    def long_one(run): ...

The runner calls each with a Run. A scenario fails by raising (an assert will do).
"""
import shutil
import time
from pathlib import Path

from .board import Machine

DEFAULT_TIMEOUT = 300


def scenario(function=None, *, timeout=DEFAULT_TIMEOUT):
    """Marks a function of a group file as a scenario; `timeout` (seconds) caps its waits."""
    def mark(f):
        f.scenario_timeout = timeout
        return f
    return mark(function) if function else mark


def scenarios_of(module):
    """The scenario functions of a group module, in the order they are written."""
    found = [f for f in vars(module).values() if callable(f) and hasattr(f, "scenario_timeout")]
    return sorted(found, key=lambda f: f.__code__.co_firstlineno)


class Run:
    """What a scenario gets: the build folder, a folder for its evidence and its machines.

    Every machine of the run gets a fresh folder of its own under `artifacts`, and shares the
    run's deadline. The folders go away when the scenario passes.
    """

    def __init__(self, name, build_dir, artifacts, timeout):
        self.name = name
        self.build = Path(build_dir).resolve()
        self.artifacts = Path(artifacts).resolve()
        self.deadline = time.monotonic() + timeout
        self.machines = []

    def machine(self, volume=None, **options):
        """A new machine (still off: `with` powers it on and off). `volume` is relative to the
        build folder; other options are Machine's."""
        folder = self.artifacts / ("machine" if not self.machines
                                   else f"machine-{len(self.machines) + 1}")
        m = Machine(self.build, volume, folder, self.artifacts, deadline=self.deadline, **options)
        self.machines.append(m)
        return m

    def finish(self, failed):
        for m in self.machines:
            if failed:
                m.record_failure()
            m.power_off()
        if not failed:
            for m in self.machines:
                shutil.rmtree(m.folder, ignore_errors=True)

    def abort(self):
        """Kills the run's emulators from another thread (on an interrupt)."""
        for m in self.machines:
            m.abort()
