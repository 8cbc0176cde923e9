#!/usr/bin/env python3
"""Runs the machine scenarios: each file in scenarios/ is a group, groups run side by side,
the scenarios of a group one after another, each on machines of its own.

The emulator runs without acceleration, so a machine that shares the host with others can miss a
time-out that it meets alone. A scenario that fails is therefore run once more after the others,
with no other machine beside it; it passes only if that run passes, and both runs are reported.

Evidence (named screenshots; on failure also failure.png, the logs, the machine's folder and
failure.txt) is left in OUT/<scenario>/.
"""
import argparse
import concurrent.futures
import importlib.util
import os
import shutil
import sys
import threading
import time
import traceback
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tools"))

from machine import MachineError  # noqa: E402
from machine.scenario import Run, scenarios_of  # noqa: E402

MAX_PARALLEL_MACHINES = 3


def load_groups(folder):
    """{group name: [scenario functions]} from the group files, and fails on a name used twice
    (the evidence folders are named after the scenarios)."""
    groups = {}
    owners = {}
    for path in sorted(folder.glob("*.py")):
        spec = importlib.util.spec_from_file_location(f"scenarios.{path.stem}", path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        functions = scenarios_of(module)
        for f in functions:
            if f.__name__ in owners:
                raise SystemExit(f"scenario {f.__name__} is in both {owners[f.__name__]} and "
                                 f"{path.stem}")
            owners[f.__name__] = path.stem
        if functions:
            groups[path.stem] = functions
    return groups


def scenario_line(failure):
    """file:line of the innermost scenario-file frame that the failure passed through."""
    frames = [f for f in traceback.extract_tb(failure.__traceback__)
              if Path(f.filename).parent == HERE / "scenarios"]
    return f"{os.path.relpath(frames[-1].filename)}:{frames[-1].lineno}" if frames else None


class Runner:
    def __init__(self, build, out):
        self.build = build
        self.out = out
        self.passed = 0
        self.failed = 0
        self.failures = []  # (group, function) of the scenarios that failed on their first run
        self.retrying = False
        self._lock = threading.Lock()
        self._active = set()
        self.stopping = False

    def run_group(self, group, functions):
        for function in functions:
            if self.stopping:
                return
            self.run_scenario(group, function)

    def run_scenario(self, group, function):
        name = function.__name__
        # A second run keeps the first one's evidence beside its own.
        artifacts = self.out / name / "second-run" if self.retrying else self.out / name
        shutil.rmtree(artifacts, ignore_errors=True)
        artifacts.mkdir(parents=True)
        run = Run(name, self.build, artifacts, function.scenario_timeout)
        with self._lock:
            self._active.add(run)
        started = time.monotonic()
        failure = None
        try:
            function(run)
        except Exception as e:  # a scenario's fault, reported, not raised
            failure = e
            (artifacts / "failure.txt").write_text(traceback.format_exc())
        finally:
            try:
                run.finish(failed=failure is not None)
            finally:
                with self._lock:
                    self._active.discard(run)
        self.report(group, function, time.monotonic() - started, failure, artifacts)

    def retry_failures(self):
        """Runs each failed scenario once more, alone."""
        first_failures, self.failures = self.failures, []
        self.retrying = True
        for group, function in first_failures:
            if self.stopping:
                return
            self.failed -= 1
            print(f"AGAIN {group}.{function.__name__}: a second run alone", flush=True)
            self.run_scenario(group, function)

    def report(self, group, function, seconds, failure, artifacts):
        name = function.__name__
        with self._lock:
            if failure is None:
                self.passed += 1
                note = " on its second run, alone" if self.retrying else ""
                print(f"PASS {group}.{name} ({seconds:.1f} s){note}", flush=True)
                return
            self.failed += 1
            self.failures.append((group, function))
            if isinstance(failure, (AssertionError, MachineError)) and str(failure):
                message = str(failure)
            else:
                message = "".join(traceback.format_exception_only(failure)).strip()
            print(f"FAIL {group}.{name} ({seconds:.1f} s)", flush=True)
            for line in message.splitlines():
                print(f"    {line}")
            where = scenario_line(failure)
            if where:
                print(f"    at {where}")
            print(f"    evidence: {os.path.relpath(artifacts)}", flush=True)

    def abort(self):
        with self._lock:
            self.stopping = True
            for run in self._active:
                run.abort()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=Path("build/firmware"),
                        help="the firmware build folder (with loader.efi and the volumes)")
    parser.add_argument("--only", metavar="NAME[,NAME]", help="run only these groups")
    parser.add_argument("--jobs", type=int, default=MAX_PARALLEL_MACHINES,
                        help=f"groups run at once (default {MAX_PARALLEL_MACHINES})")
    parser.add_argument("--out", type=Path,
                        help="where evidence goes (default: machine-tests beside the build)")
    args = parser.parse_args(argv)
    if args.jobs < 1:
        parser.error("--jobs must be at least 1")

    groups = load_groups(HERE / "scenarios")
    if args.only:
        names = args.only.split(",")
        for name in names:
            if name not in groups:
                parser.error(f"no group {name}; there are: {', '.join(groups) or 'none'}")
        groups = {name: groups[name] for name in names}
    out = (args.out or args.build.resolve().parent / "machine-tests").resolve()
    runner = Runner(args.build, out)

    started = time.monotonic()
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs)
    futures = [pool.submit(runner.run_group, g, f) for g, f in groups.items()]
    try:
        for future in concurrent.futures.as_completed(futures):
            future.result()
    except KeyboardInterrupt:
        print("interrupted: stopping the machines", flush=True)
        runner.abort()
        pool.shutdown(wait=True, cancel_futures=True)
        return 130
    pool.shutdown()
    runner.retry_failures()

    print(f"machine scenarios took {time.monotonic() - started:.1f} s")
    print(f"{runner.passed} passed, {runner.failed} failed")
    if runner.passed + runner.failed == 0:
        print("no scenario ran", file=sys.stderr)
        return 1
    return 1 if runner.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
