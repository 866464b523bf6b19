"""Running a sweep on a Dask cluster.

Workers make points; the client alone writes them, as they come in, into
the output folder (sweep_output). A point's work depends on its arguments
alone, so a point lost with a worker is simply made again, and the output
is the same bytes whatever the number of workers or the order in which they
finish.
"""

import os
import sys
import time
from dataclasses import dataclass

import numpy as np

from .progress import ProgressBar
from .scene import FloatFault, Scene
from .sweep_file import apply_settings
from .sweep_output import (
    OutputFolderError,
    PointWriter,
    ResultsTable,
    SweepError,
    check_output,
    prepare_output,
    record_output,
)
from .writing_thread import WritingThread

__all__ = [
    "SweepError",
    "OutputFolderError",
    "SweepSummary",
    "run_point",
    "run_points",
    "task_sizes",
    "prepare_output",
    "run_sweep",
    "local_cluster",
]

# A point's series with --every K, the columns of tgrv run --diagnostics.
SERIES_HEADER = "step,kinetic,potential,total,drift,px,py,pz,closest_k,closest_j,closest_distance,conserved"
# Short points go to the workers several to a task, so that Dask's own cost
# per task (about a millisecond) is a small share of it: a task runs at most
# about this long.
TASK_SECONDS = 0.25


@dataclass
class SweepSummary:
    """What a run of a sweep did."""

    points: int  # in the sweep
    skipped: int  # already done by an earlier run
    made: int  # made by this run
    faults: int  # of all points, a floating-point fault


def _number(value):
    # numpy writes a longdouble as the shortest text that reads back to it.
    return "" if value is None else str(np.longdouble(value))


def relative_drift(total, reference):
    """(total - reference) / |reference|, or total - reference when reference
    is 0: the drift of the scene figures, in the same 80-bit operations."""
    total, reference = np.longdouble(total), np.longdouble(reference)
    with np.errstate(all="ignore"):
        if reference == 0:
            return total - reference
        return (total - reference) / abs(reference)


def series_row(step, figures, reference):
    """One row of a point's series under SERIES_HEADER."""
    pair = figures["closest_pair"] or (0, 0)
    values = [figures["kinetic"], figures["potential"], figures["total"], relative_drift(figures["total"], reference)]
    return ",".join(
        [str(step), *map(_number, values), *map(_number, figures["momentum"]), str(pair[0]), str(pair[1]),
         _number(figures["closest_distance"]), "1" if figures["conserved"] else "0"]
    )


def figure_texts(figures):
    """The FIGURE_COLUMNS of a row (sweep_output): numbers as the shortest
    decimal that reads back to the same 80-bit value, the pair as k-j (empty
    without one), the verdict as 1 or 0."""
    number = _number
    pair = figures["closest_pair"]
    return [
        number(figures["kinetic"]),
        number(figures["potential"]),
        number(figures["total"]),
        "" if pair is None else f"{pair[0]}-{pair[1]}",
        number(figures["closest_distance"]),
        "1" if figures["conserved"] else "0",
    ]


def run_point(base_record, values, steps, threads, every=None):
    """Makes one point on a worker: the base scene with the point's settings,
    stepped `steps` times. Returns the final record, the outcome ("ok" or
    "fault at step K"), the row texts of sweep_output.RESULT_COLUMNS (the
    final scene's figures, then the run's) and, with `every`, the text of the
    point's series (rows for step 0, every `every`-th step and the last);
    else None. Depends on its arguments alone, so it can run anywhere, and
    again."""
    scene = Scene.from_bytes(base_record)
    options = apply_settings(scene, values)
    start = scene.diagnostics(**options)
    series = None if every is None else [SERIES_HEADER, series_row(0, start, start["total"])]
    outcome = "ok"
    done = 0
    while done < steps:
        chunk = steps - done if every is None else min(every, steps - done)
        try:
            scene.step(chunk, threads=threads, **options)
        except FloatFault as fault:
            outcome = f"fault at step {done + fault.step}"
            done += fault.steps_done
            if series is not None and fault.steps_done:
                series.append(series_row(done, scene.diagnostics(**options), start["total"]))
            break
        done += chunk
        if series is not None:
            series.append(series_row(done, scene.diagnostics(**options), start["total"]))
    final = scene.diagnostics(**options)
    run = [
        _number(start["kinetic"]),
        _number(start["potential"]),
        _number(start["total"]),
        _number(relative_drift(final["total"], start["total"])),
        _number(scene.time),
        str(done),
    ]
    text = None if series is None else "\n".join(series) + "\n"
    return scene.to_bytes(), outcome, figure_texts(final) + run, text


def run_points(base_record, values_list, steps, threads, every=None):
    """Makes several points on a worker, one after the other (run_point
    each); returns their results and the seconds they took in all."""
    started = time.perf_counter()
    results = [run_point(base_record, values, steps, threads, every) for values in values_list]
    return results, time.perf_counter() - started


def task_sizes(point_seconds, remaining, workers):
    """How many points each task of the `remaining` points holds, in the
    order they go out, from the seconds a point took: each task takes a
    share of what is left (a 2 * workers-th), at most TASK_SECONDS' worth and
    at least one point. So the tasks shrink as the sweep goes on: the workers
    end nearly together, and the results of most points come in, and are
    written, while the last ones are still being made."""
    wanted = max(1, int(TASK_SECONDS / max(point_seconds, 1e-6)))
    sizes = []
    while remaining > 0:
        size = min(wanted, max(1, -(-remaining // (2 * workers))), remaining)
        sizes.append(size)
        remaining -= size
    return sizes


def split_runs(items, sizes):
    """items in runs of the given sizes, in order."""
    runs, start = [], 0
    for size in sizes:
        runs.append(items[start : start + size])
        start += size
    return runs


def run_sweep(sweep, out_dir, client, progress_stream=None, every=None):
    """Makes every point of sweep not done yet on the Dask client's cluster
    and writes the results to out_dir; with `every`, each point's series of
    figures too (points/NNNNN.csv). Returns a SweepSummary; raises
    SweepError when a point fails for a reason other than a fault."""
    from dask.distributed import as_completed

    out_dir = os.fspath(out_dir)
    identity = check_output(sweep, out_dir, every)
    table = ResultsTable(out_dir, sweep)
    table.load(every)
    todo = [p for p in sweep.points if p.number not in table.rows]
    progress = ProgressBar(len(sweep.points), progress_stream, done=len(table.rows))
    writer = PointWriter(out_dir, table)

    # Keys of their own per sweep and run of points (the first point and how
    # many): a task submitted again (a second client, a retry) is the same.
    prefix = f"orbilume-point-{sweep.fingerprint()[:16]}"
    futures = {}

    def submit(runs):
        """The runs of points as tasks, sent in one go."""
        made = client.map(
            run_points,
            [sweep.base_record] * len(runs),
            [[point.values() for point in points] for points in runs],
            [sweep.steps] * len(runs),
            [sweep.threads_per_point] * len(runs),
            [every] * len(runs),
            key=[f"{prefix}-{points[0].number}-{len(points)}" for points in runs],
            pure=False,
        )
        futures.update(zip(made, runs))
        return made

    # Two rounds of one point a worker first, so that the workers have the
    # second while the first to come back tells how long a point takes; the
    # rest then go out several to a task where points are short.
    workers = max(1, sum(client.nthreads().values()))
    waiting = list(todo)
    first, waiting = waiting[: 2 * workers], waiting[2 * workers :]
    watch = writes = None
    recorded = False
    try:
        # The first tasks go before anything else the client tells the
        # scheduler (Dask holds a message back for a while after the one
        # before it); the folder's own files are written while they run.
        completed = as_completed(submit([[point] for point in first]))
        record_output(sweep, out_dir, identity)
        recorded = True
        watch = WorkerWatch(client, prefix, progress_stream)
        # While the next results are fetched; what comes in together (the
        # points of a fetch, and the fetches made while a batch is written)
        # is written together.
        writes = WritingThread(writer.add_all, writer.write_if_due)
        # Whatever has finished is fetched in one go: one round trip for many
        # small points.
        for batch in completed.batches():
            try:
                results = client.gather(batch)
            except Exception as error:
                failed = next((futures[f] for f in batch if f.status == "error"), futures[batch[0]])
                raise SweepError(f"point {failed[0].number} failed on the cluster: {error!r}") from error
            fetched = []
            for future, (made, seconds) in zip(batch, results):
                points = futures.pop(future)
                # The rest go out before this future's release, for the same
                # reason as the first tasks.
                if waiting:
                    completed.update(submit(split_runs(waiting, task_sizes(seconds / len(points), len(waiting), workers))))
                    waiting = []
                # The results leave the worker's memory at once: a worker that
                # dies later has nothing of these points to lose.
                future.release()
                for point, (record, outcome, figures, series) in zip(points, made):
                    fetched.append((point, record, outcome, figures, series))
                    progress.advance()
            writes.add(fetched)
        writes.finish()
    finally:
        if watch is not None:
            watch.stop()
        for future in futures:
            future.cancel()
        progress.finish()
        if writes is not None:
            writes.stop()
        try:
            if recorded:
                writer.write()
        finally:
            writer.close()
    faults = sum(1 for row in table.rows.values() if row[table.outcome_column] != "ok")
    return SweepSummary(len(sweep.points), len(sweep.points) - len(todo), len(todo), faults)


class WorkerWatch:
    """Says on stream when a worker leaves the cluster while the sweep runs
    (its process died or was stopped), from the scheduler's own events."""

    TOPIC = "all"

    def __init__(self, client, prefix, stream):
        self.client = client
        self.prefix = prefix
        self.stream = stream if stream is not None else sys.stderr
        self.watching = True
        client.subscribe_topic(self.TOPIC, self._event)

    def _event(self, event):
        _, message = event
        if not self.watching or not isinstance(message, dict) or message.get("action") != "remove-worker":
            return
        # A task's key ends with the number of points it makes.
        ours = sum(
            int(str(key).rsplit("-", 1)[1])
            for key in message.get("processing-tasks", ())
            if str(key).startswith(self.prefix)
        )
        self.stream.write(
            f"\norbilume.sweep: worker {message.get('worker', '?')} left the cluster; "
            f"its {ours} unfinished point{'s' if ours != 1 else ''} will be made again\n"
        )
        self.stream.flush()

    def stop(self):
        self.watching = False
        try:
            self.client.unsubscribe_topic(self.TOPIC)
        except (KeyError, ValueError):
            pass


def local_cluster(workers, host="127.0.0.1", scheduler_port=0, dashboard_address=None):
    """A Dask cluster of `workers` processes with one thread each on this
    machine, its scheduler listening on host:scheduler_port (0: a free
    port), with a dashboard only at dashboard_address (HOST:PORT) when
    given; close it (or use it in a with block) when done."""
    import logging

    from dask.distributed import LocalCluster

    # What goes wrong in a point comes back through its future; the cluster's
    # own logs would only add the noise of its shutdown. Without a dashboard
    # the scheduler's HTTP server (health and metrics) takes a free port on
    # the same host, not the dashboard's 8787.
    if dashboard_address is None:
        scheduler_kwargs = {"dashboard": False, "dashboard_address": f"{host}:0"}
    else:
        scheduler_kwargs = {"dashboard": True, "dashboard_address": dashboard_address}
    return LocalCluster(
        n_workers=workers,
        threads_per_worker=1,
        processes=True,
        host=host,
        scheduler_port=scheduler_port,
        dashboard_address=dashboard_address,
        scheduler_kwargs=scheduler_kwargs,
        silence_logs=logging.CRITICAL,
    )
