#!/usr/bin/env python3
"""Sweep throughput on this machine: points per second on local Dask clusters
of 1, 2, 4 and 8 worker processes, and the cost per point of going through
Dask against making the same points in process.

After the build, from the top of the repository:

    PYTHONPATH=build/default/python /usr/bin/python3 python/bench/sweep_bench.py

The clusters are started once, before any measurement, and stay up; the
repetitions are interleaved (in process, 1, 2, 4, 8 workers, then again), so
that a change in the machine's load reaches every configuration alike. The
figures are medians over the repetitions; the load average is shown before
and after. With --pool the same points are also made, in each repetition,
on a multiprocessing pool of as many plain processes as the largest
cluster has workers: what the machine gives without Dask.
"""

import argparse
import contextlib
import multiprocessing
import os
import statistics
import subprocess
import sys
import tempfile
import time


def uptime():
    return subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()


def make_sweep(folder, points, steps, formula, first):
    """A sweep of the sixty-taon sample over dt, every point the same work.
    Each measurement gets dt values of its own (from `first` on), so that no
    result of an earlier one is still on the cluster under the same key."""
    import orbilume
    from orbilume.sweep_file import read_sweep

    orbilume.Scene.sixty().save(os.path.join(folder, "sixty.tgrv"))
    dts = ", ".join(f"1.{first + n:06d}e-3" for n in range(points))
    path = os.path.join(folder, "sweep.toml")
    with open(path, "w") as handle:
        handle.write(f'base = "sixty.tgrv"\nsteps = {steps}\n[grid]\ndt = [{dts}]\nformula = ["{formula}"]\n')
    return read_sweep(path)


def make_points(base_record, values_list, steps):
    """The points, one after the other, on one thread (here or in a pool's
    process)."""
    from orbilume.sweep_run import run_point

    for values in values_list:
        run_point(base_record, values, steps, 1)


def in_process(sweep):
    """Seconds to make every point here, one after the other, on one thread."""
    values = [point.values() for point in sweep.points]
    start = time.perf_counter()
    make_points(sweep.base_record, values, sweep.steps)
    return time.perf_counter() - start


def on_pool(sweep, pool, processes, static):
    """Seconds to make every point on the pool: a share of each process's
    own (static) or one point at a time to whichever process is free."""
    values = [point.values() for point in sweep.points]
    shares = [values[i::processes] for i in range(processes)] if static else [[v] for v in values]
    start = time.perf_counter()
    pool.starmap(make_points, [(sweep.base_record, share, sweep.steps) for share in shares], chunksize=1)
    return time.perf_counter() - start


def on_cluster(sweep, client, folder, timeline=None):
    """Seconds for a whole sweep on the client's cluster into a new folder;
    with a list as `timeline`, appends where the sweep's time went."""
    from dask.distributed import get_task_stream

    from orbilume.sweep_run import run_sweep

    out = tempfile.mkdtemp(dir=folder)
    with get_task_stream(client) if timeline is not None else contextlib.nullcontext() as stream:
        started = time.time()
        start = time.perf_counter()
        summary = run_sweep(sweep, out, client)
        elapsed = time.perf_counter() - start
    assert summary.made == len(sweep.points)
    if timeline is not None:
        timeline.append(where_the_time_went(stream.data, started, elapsed, len(client.nthreads())))
    return elapsed


def where_the_time_went(tasks, started, elapsed, workers):
    """From Dask's task stream, in ms from the call of run_sweep: when the
    first point began, when the last would have ended with the work shared
    out evenly from there, when the last ended, the workers' idle time
    between their tasks, and when run_sweep returned."""
    spans = {}
    for task in tasks:
        for phase in task["startstops"]:
            if phase["action"] == "compute":
                spans.setdefault(task["worker"], []).append((phase["start"] - started, phase["stop"] - started))
    runs = sorted(span for worker in spans.values() for span in worker)
    busy = sum(stop - begin for begin, stop in runs)
    first = runs[0][0]
    idle = 0.0
    for worker in spans.values():
        worker.sort()
        idle += sum(later[0] - earlier[1] for earlier, later in zip(worker, worker[1:]))
    ms = [1000 * x for x in (first, first + busy / workers, max(stop for _, stop in runs), idle / workers, elapsed)]
    return "first point began {:.1f}, even end {:.1f}, last ended {:.1f}, idle between tasks {:.1f} a worker, returned {:.1f}".format(*ms)


def main():
    parser = argparse.ArgumentParser(description="Sweep throughput with 1, 2, 4, 8 workers.")
    parser.add_argument("--points", type=int, default=64)
    parser.add_argument("--steps", type=int, default=100)
    parser.add_argument("--formula", default="E")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--workers", type=int, nargs="+", default=[1, 2, 4, 8])
    parser.add_argument("--timeline", action="store_true",
                        help="also say where each measured sweep's time went on the largest cluster")
    parser.add_argument("--pool", action="store_true",
                        help="also make the points on a pool of plain processes, as many as the largest cluster's workers")
    args = parser.parse_args()

    from dask.distributed import Client

    from orbilume.sweep_run import local_cluster

    print(f"before: {uptime()}")
    with tempfile.TemporaryDirectory() as folder:
        measurements = 0

        def new_sweep():
            nonlocal measurements
            measurements += 1
            return make_sweep(folder, args.points, args.steps, args.formula, measurements * args.points)

        clusters = {n: local_cluster(n) for n in args.workers}
        clients = {n: Client(cluster) for n, cluster in clusters.items()}
        largest = max(args.workers)
        pool = multiprocessing.get_context("spawn").Pool(largest) if args.pool else None
        pools = [(f"pool of {largest}, shares", True), (f"pool of {largest}, one by one", False)] if pool else []
        try:
            for n, client in clients.items():
                client.wait_for_workers(n)
                on_cluster(new_sweep(), client, folder)  # warm up: imports, connections
            if pool:
                on_pool(new_sweep(), pool, largest, False)
            times = {"in process": []} | {n: [] for n in args.workers} | {name: [] for name, _ in pools}
            timeline = [] if args.timeline else None
            for _ in range(args.repetitions):
                times["in process"].append(in_process(new_sweep()))
                for n, client in clients.items():
                    watched = timeline if n == largest else None
                    times[n].append(on_cluster(new_sweep(), client, folder, watched))
                for name, static in pools:
                    times[name].append(on_pool(new_sweep(), pool, largest, static))
        finally:
            if pool:
                pool.close()
                pool.join()
            for client in clients.values():
                client.close()
            for cluster in clusters.values():
                cluster.close()
    print(f"after:  {uptime()}")

    points = args.points
    base = statistics.median(times["in process"])
    print(f"\n{points} points of {args.steps} steps, formula {args.formula}, sixty taons; "
          f"medians of {args.repetitions} interleaved repetitions")
    print(f"{'':>26} {'seconds':>9} {'points/s':>9} {'speed-up':>9} {'ms/point':>9}")
    print(f"{'in process':>26} {base:9.3f} {points / base:9.1f} {1:9.2f} {1000 * base / points:9.2f}")
    rows = [(f"{n} workers", times[n]) for n in args.workers] + [(name, times[name]) for name, _ in pools]
    for name, measured in rows:
        t = statistics.median(measured)
        print(f"{name:>26} {t:9.3f} {points / t:9.1f} {base / t:9.2f} {1000 * t / points:9.2f}")
    if timeline:
        print(f"\nwhere the time went on {max(args.workers)} workers, in ms from the call, repetition by repetition:")
        for line in timeline:
            print(f"  {line}")
    one = statistics.median(times[args.workers[0]]) if args.workers[0] == 1 else None
    if one is not None:
        print(f"\nDask's cost per point on one worker: {1000 * (one - base) / points:.2f} ms "
              f"(a point takes {1000 * base / points:.2f} ms in process)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
