#!/usr/bin/env python3
"""Scene.step from Python on the sixty-taon sample, automatic threads:

    PythonStep/<F>/n:1     steps per second of step(1, F) called again and again
    PythonStep/<F>/n:1000  steps per second of step(1000, F)

and the ratio the target is stated in: 3,000 calls of step(1, "E") against
one step(3000, "E") (at most 1/0.9 of its time, i.e. a ratio of at least
0.9). After the build, from the top of the repository:

    PYTHONPATH=build/release/python /usr/bin/python3 python/bench/step_bench.py

Each repetition starts from a new sixty-taon scene and makes 3,000 steps
either way, so both sides cover the same stretch of the scene; the
repetitions of every configuration are interleaved and the figures are
medians. The load average is shown before and after.
"""

import argparse
import statistics
import subprocess
import sys
import time

STEPS = 3000


def uptime():
    return subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()


def seconds(formula, per_call, steps):
    """Seconds for `steps` steps of a new sixty-taon scene in calls of per_call."""
    import orbilume

    scene = orbilume.Scene.sixty()
    scene.step(1, formula)  # the engine's first step: its threads and its count for the work
    start = time.perf_counter()
    for _ in range(steps // per_call):
        scene.step(per_call, formula)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description="Scene.step(1) against Scene.step(1000).")
    parser.add_argument("--formulas", nargs="+", default=["E", "PE", "PES"])
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()

    configs = [(f, n) for f in args.formulas for n in (1, 1000)]
    times = {c: [] for c in configs}
    print(f"before: {uptime()}")
    for _ in range(args.repetitions):
        for formula, n in configs:
            steps = STEPS if formula != "PES" else STEPS // 3
            times[(formula, n)].append(seconds(formula, n, steps) / steps)
    print(f"after:  {uptime()}")
    print(f"\nmedians of {args.repetitions} interleaved repetitions, automatic threads")
    for formula, n in configs:
        per_step = statistics.median(times[(formula, n)])
        print(f"PythonStep/{formula}/n:{n:<5d} items_per_second={1 / per_step:10.1f}  ({1e6 * per_step:8.1f} us a step)")
    for formula in args.formulas:
        one, many = statistics.median(times[(formula, 1)]), statistics.median(times[(formula, 1000)])
        target = "  (target >= 0.9)" if formula == "E" else ""
        print(f'"{formula}": step(1) calls against step(n): {many / one:.3f}{target}')
    return 0


if __name__ == "__main__":
    sys.exit(main())
