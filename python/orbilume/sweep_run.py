"""Running a sweep on a Dask cluster.

Workers make points; the client alone writes: each point's final scene as
DIR/points/NNNNN.tgrv and the rows of DIR/results.csv, sorted by point, both
atomically and in batches as points come in: first the table with the rows
of the batch, then the batch's point files. A row counts only with its file,
so whatever stops a run (a full disk, a kill) leaves every point either
whole on disk or remade by the next run, never made and lost. A point's work depends on its arguments alone, so a point lost with a
worker is simply made again, and the output is the same bytes whatever the
number of workers or the order in which they finish.
"""

import csv
import io
import json
import os
import stat
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

import numpy as np

from .files import write_file_atomically
from .progress import ProgressBar
from .scene import FloatFault, Scene
from .sweep_file import apply_settings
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

RESULTS_FILE = "results.csv"
# The final scene's figures (Scene.diagnostics) that close every row.
FIGURE_COLUMNS = ["kinetic", "potential", "total", "closest_pair", "closest_distance", "conserved"]
# Then the run's own: the energy before the first step, the total's drift
# relative to it, the simulated time of the steps made and their number.
RUN_COLUMNS = ["kinetic0", "potential0", "total0", "drift", "time", "steps_done"]
RESULT_COLUMNS = FIGURE_COLUMNS + RUN_COLUMNS
# A point's series with --every K, the columns of tgrv run --diagnostics.
SERIES_HEADER = "step,kinetic,potential,total,drift,px,py,pz,closest_k,closest_j,closest_distance,conserved"
IDENTITY_FILE = "sweep.json"
# The base scene's record, once: every point's start is it with the point's
# settings, so a point can be replayed from its start.
BASE_FILE = "base.tgrv"
POINTS_FOLDER = "points"
# results.csv is rewritten after a batch of points unless the last rewrite
# took longer than this share of the time since: a large table is then
# rewritten less often, with larger batches.
RESULTS_FLUSH_SHARE = 0.5
# Short points go to the workers several to a task, so that Dask's own cost
# per task (about a millisecond) is a small share of it: a task runs at most
# about this long.
TASK_SECONDS = 0.25


class SweepError(RuntimeError):
    """A sweep that cannot go on: the output folder holds another sweep, or a
    point failed for a reason other than a floating-point fault."""


class OutputFolderError(SweepError):
    """The output folder holds something in place of a file or folder of the
    sweep that is not one (a FIFO, a device): refused before any work."""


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
    """The FIGURE_COLUMNS of a row: numbers as the shortest decimal that reads
    back to the same 80-bit value, the pair as k-j (empty without one), the
    verdict as 1 or 0."""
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
    "fault at step K"), the row texts of RESULT_COLUMNS (the final scene's
    figures, then the run's) and, with `every`, the text of the point's series
    (rows for step 0, every `every`-th step and the last); else None. Depends
    on its arguments alone, so it can run anywhere, and again."""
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


class ResultsTable:
    """The rows of results.csv: one per point made, written sorted by point."""

    def __init__(self, out_dir, sweep):
        self.path = os.path.join(out_dir, RESULTS_FILE)
        self.out_dir = out_dir
        self.sweep = sweep
        self.header = ["point", *sweep.keys, "outcome", "file", *RESULT_COLUMNS]
        self.outcome_column = self.header.index("outcome")
        self.rows = {}
        # Whether the file may differ from the rows: so until the first
        # rewrite of a run, which also drops the rows load did not take up.
        self.changed = True
        self._flushed_at = time.monotonic()
        self._flush_took = 0.0

    def expected_row(self, point, outcome, figures):
        return [str(point.number), *(point.text_of(k) for k in self.sweep.keys), outcome, point.file, *figures]

    def load(self, every=None):
        """Takes up the rows of an earlier run whose point file (and series,
        with `every`) exists and whose settings are this sweep's."""
        try:
            with open(self.path, newline="", encoding="utf-8") as handle:
                lines = list(csv.reader(handle))
        except FileNotFoundError:
            return
        if not lines or lines[0] != self.header:
            return
        by_number = {str(p.number): p for p in self.sweep.points}
        for row in lines[1:]:
            point = by_number.get(row[0]) if row else None
            if point is None or len(row) != len(self.header):
                continue
            outcome, figures = row[self.outcome_column], row[-len(RESULT_COLUMNS) :]
            expected = self.expected_row(point, outcome, figures)
            files = [point.file] + ([series_file(point)] if every is not None else [])
            if row == expected and all(os.path.isfile(os.path.join(self.out_dir, f)) for f in files):
                self.rows[point.number] = row

    def add(self, point, outcome, figures):
        self.rows[point.number] = self.expected_row(point, outcome, figures)
        self.changed = True

    def due(self):
        """Whether the time since the last rewrite is long beside its cost."""
        return time.monotonic() - self._flushed_at >= self._flush_took / RESULTS_FLUSH_SHARE

    def flush(self):
        """Rewrites results.csv atomically with every row so far, sorted by point."""
        started = time.monotonic()
        text = io.StringIO()
        writer = csv.writer(text, lineterminator="\n")
        writer.writerow(self.header)
        for number in sorted(self.rows):
            writer.writerow(self.rows[number])
        write_file_atomically(self.path, text.getvalue().encode("utf-8"))
        self.changed = False
        self._flushed_at = time.monotonic()
        self._flush_took = self._flushed_at - started


class PointWriter:
    """Puts points on disk in batches: the rows of a batch go into the table
    first, then the batch's point files, so that a row whose file is missing
    (it is then made again) is the worst a failure leaves. The files of a
    batch are written side by side: each waits mostly for its syncs, and
    syncs made together cost the disk little more than one."""

    FILE_THREADS = 4

    def __init__(self, out_dir, table):
        self.out_dir = out_dir
        self.table = table
        self.pending = []
        self._files = ThreadPoolExecutor(self.FILE_THREADS, thread_name_prefix="orbilume-files")

    def add(self, point, record, outcome, figures, series=None):
        self.table.add(point, outcome, figures)
        self.pending.append((point, record, series))

    def write_if_due(self):
        """write, unless the table's last rewrite was too recent for its cost."""
        if self.table.due():
            self.write()

    def write(self):
        """Puts every point added so far on disk."""
        if self.table.changed:
            self.table.flush()
        pending, self.pending = self.pending, []
        # Every file is tried; the first failure, in the batch's order, is raised.
        for written in [self._files.submit(self._write_point, *entry) for entry in pending]:
            written.result()

    def _write_point(self, point, record, series):
        # The series first: a point counts as made once its scene is there.
        if series is not None:
            write_file_atomically(os.path.join(self.out_dir, series_file(point)), series.encode("utf-8"))
        write_file_atomically(os.path.join(self.out_dir, point.file), record)

    def close(self):
        self._files.shutdown()


def series_file(point):
    """Where a point's series goes with --every: points/NNNNN.csv."""
    return point.file[: -len(".tgrv")] + ".csv"


def _kind(mode):
    if stat.S_ISFIFO(mode):
        return "a FIFO"
    if stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
        return "a device"
    if stat.S_ISSOCK(mode):
        return "a socket"
    if stat.S_ISDIR(mode):
        return "a folder"
    return "a special file"


def check_output_folder(sweep, out_dir):
    """Refuses, before anything is read or started, an output folder that
    holds something other than a regular file where the sweep reads or
    writes one (sweep.json, results.csv, base.tgrv, a point file; links followed) or
    other than a folder where it keeps points/. Reading a FIFO there would
    block for ever, and a device would be found only at the end."""

    def status(path):
        try:
            return os.stat(path).st_mode
        except FileNotFoundError:
            return None
        except OSError as error:
            raise OutputFolderError(f"{path}: {error.strerror}") from None

    folder = status(out_dir)
    if folder is None:
        return
    if not stat.S_ISDIR(folder):
        raise OutputFolderError(f"{out_dir}: {_kind(folder)}, not a folder")
    for name in (IDENTITY_FILE, RESULTS_FILE, BASE_FILE):
        mode = status(os.path.join(out_dir, name))
        if mode is not None and not stat.S_ISREG(mode):
            raise OutputFolderError(f"{os.path.join(out_dir, name)}: {_kind(mode)}, not a regular file")
    points = os.path.join(out_dir, POINTS_FOLDER)
    mode = status(points)
    if mode is None:
        return
    if not stat.S_ISDIR(mode):
        raise OutputFolderError(f"{points}: {_kind(mode)}, not a folder")
    files = {os.path.basename(p.file) for p in sweep.points}
    with os.scandir(points) as entries:
        for entry in entries:
            if entry.name in files:
                mode = status(entry.path)
                if mode is not None and not stat.S_ISREG(mode):
                    raise OutputFolderError(f"{entry.path}: {_kind(mode)}, not a regular file")


def prepare_output(sweep, out_dir, every=None):
    """Makes the output folder and records which sweep it holds; refuses a
    folder that holds the results of another sweep, and one that holds
    something in place of the sweep's files that is no regular file
    (OutputFolderError)."""
    check_output_folder(sweep, out_dir)
    identity = {"fingerprint": sweep.fingerprint(), "points": len(sweep.points), "steps": sweep.steps}
    if every is not None:
        identity["every"] = every
    path = os.path.join(out_dir, IDENTITY_FILE)
    try:
        with open(path, encoding="utf-8") as handle:
            earlier = json.load(handle)
    except FileNotFoundError:
        earlier = None
    except (OSError, ValueError) as error:
        raise SweepError(f"{path}: cannot be read ({error})") from None
    if earlier is not None and earlier != identity:
        raise SweepError(
            f"{out_dir} holds the results of another sweep (see {path}); choose another folder or empty this one"
        )
    os.makedirs(os.path.join(out_dir, POINTS_FOLDER), exist_ok=True)
    if earlier is None:
        text = json.dumps(identity, indent=2, sort_keys=True) + "\n"
        write_file_atomically(path, text.encode("utf-8"))
    # The identity holds the base record's digest: a folder of this sweep
    # made before base.tgrv was written gets it now; one that has it keeps it.
    base = os.path.join(out_dir, BASE_FILE)
    if not os.path.exists(base):
        write_file_atomically(base, sweep.base_record)


def run_sweep(sweep, out_dir, client, progress_stream=None, every=None):
    """Makes every point of sweep not done yet on the Dask client's cluster
    and writes the results to out_dir; with `every`, each point's series of
    figures too (points/NNNNN.csv). Returns a SweepSummary; raises
    SweepError when a point fails for a reason other than a fault."""
    from dask.distributed import as_completed

    out_dir = os.fspath(out_dir)
    prepare_output(sweep, out_dir, every)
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
    completed = as_completed(submit([[point] for point in first]))
    watch = WorkerWatch(client, prefix, progress_stream)
    # While the next results are fetched; what comes in together is written together.
    writes = WritingThread(writer.add, writer.write_if_due)
    try:
        # Whatever has finished is fetched in one go: one round trip for many
        # small points.
        for batch in completed.batches():
            try:
                results = client.gather(batch)
            except Exception as error:
                failed = next((futures[f] for f in batch if f.status == "error"), futures[batch[0]])
                raise SweepError(f"point {failed[0].number} failed on the cluster: {error!r}") from error
            for future, (made, seconds) in zip(batch, results):
                points = futures.pop(future)
                # The rest go out before this future's release: Dask holds a
                # message back for a while after the one before it.
                if waiting:
                    completed.update(submit(split_runs(waiting, task_sizes(seconds / len(points), len(waiting), workers))))
                    waiting = []
                # The results leave the worker's memory at once: a worker that
                # dies later has nothing of these points to lose.
                future.release()
                for point, (record, outcome, figures, series) in zip(points, made):
                    writes.add(point, record, outcome, figures, series)
                    progress.advance()
        writes.finish()
    finally:
        watch.stop()
        for future in futures:
            future.cancel()
        progress.finish()
        writes.stop()
        try:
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
