"""Running a sweep on a Dask cluster.

Workers make points; the client alone writes: each point's final scene as
DIR/points/NNNNN.tgrv (atomically) and the rows of DIR/results.csv, sorted by
point. A point's work depends on its arguments alone, so a point lost with a
worker is simply made again, and the output is the same bytes whatever the
number of workers or the order in which they finish.
"""

import csv
import io
import json
import os
import time
from dataclasses import dataclass

import numpy as np

from .files import write_file_atomically
from .progress import ProgressBar
from .scene import FloatFault, Scene
from .sweep_file import apply_settings

__all__ = ["SweepError", "SweepSummary", "run_point", "prepare_output", "run_sweep", "local_cluster"]

RESULTS_FILE = "results.csv"
# The final scene's figures (Scene.diagnostics) that close every row.
FIGURE_COLUMNS = ["kinetic", "potential", "total", "closest_pair", "closest_distance", "conserved"]
IDENTITY_FILE = "sweep.json"
# How often, at most, results.csv is rewritten while points come in.
RESULTS_FLUSH_SECONDS = 1.0


class SweepError(RuntimeError):
    """A sweep that cannot go on: the output folder holds another sweep, or a
    point failed for a reason other than a floating-point fault."""


@dataclass
class SweepSummary:
    """What a run of a sweep did."""

    points: int  # in the sweep
    skipped: int  # already done by an earlier run
    made: int  # made by this run
    faults: int  # of all points, a floating-point fault


def figure_texts(figures):
    """The FIGURE_COLUMNS of a row: numbers as the shortest decimal that reads
    back to the same 80-bit value, the pair as k-j (empty without one), the
    verdict as 1 or 0."""

    def number(value):
        # numpy writes a longdouble as the shortest text that reads back to it.
        return "" if value is None else str(np.longdouble(value))

    pair = figures["closest_pair"]
    return [
        number(figures["kinetic"]),
        number(figures["potential"]),
        number(figures["total"]),
        "" if pair is None else f"{pair[0]}-{pair[1]}",
        number(figures["closest_distance"]),
        "1" if figures["conserved"] else "0",
    ]


def run_point(base_record, values, steps, threads):
    """Makes one point on a worker: the base scene with the point's settings,
    stepped `steps` times. Returns the final record, the outcome ("ok" or
    "fault at step K") and the final scene's figures as row texts. Depends on
    its arguments alone, so it can run anywhere, and again."""
    scene = Scene.from_bytes(base_record)
    options = apply_settings(scene, values)
    try:
        scene.step(steps, threads=threads, **options)
        outcome = "ok"
    except FloatFault as fault:
        outcome = f"fault at step {fault.step}"
    return scene.to_bytes(), outcome, figure_texts(scene.diagnostics(**options))


class ResultsTable:
    """The rows of results.csv: one per point made, written sorted by point."""

    def __init__(self, out_dir, sweep):
        self.path = os.path.join(out_dir, RESULTS_FILE)
        self.out_dir = out_dir
        self.sweep = sweep
        self.header = ["point", *sweep.keys, "outcome", "file", *FIGURE_COLUMNS]
        self.outcome_column = self.header.index("outcome")
        self.rows = {}
        self._last_flush = time.monotonic()

    def expected_row(self, point, outcome, figures):
        return [str(point.number), *(point.text_of(k) for k in self.sweep.keys), outcome, point.file, *figures]

    def load(self):
        """Takes up the rows of an earlier run whose point file exists and
        whose settings are this sweep's."""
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
            outcome, figures = row[self.outcome_column], row[-len(FIGURE_COLUMNS) :]
            expected = self.expected_row(point, outcome, figures)
            if row == expected and os.path.isfile(os.path.join(self.out_dir, point.file)):
                self.rows[point.number] = row

    def add(self, point, outcome, figures):
        self.rows[point.number] = self.expected_row(point, outcome, figures)
        if time.monotonic() - self._last_flush >= RESULTS_FLUSH_SECONDS:
            self.flush()

    def flush(self):
        """Rewrites results.csv atomically with every row so far, sorted by point."""
        text = io.StringIO()
        writer = csv.writer(text, lineterminator="\n")
        writer.writerow(self.header)
        for number in sorted(self.rows):
            writer.writerow(self.rows[number])
        write_file_atomically(self.path, text.getvalue().encode("utf-8"))
        self._last_flush = time.monotonic()


def prepare_output(sweep, out_dir):
    """Makes the output folder and records which sweep it holds; refuses a
    folder that holds the results of another sweep."""
    identity = {"fingerprint": sweep.fingerprint(), "points": len(sweep.points), "steps": sweep.steps}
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
    os.makedirs(os.path.join(out_dir, "points"), exist_ok=True)
    if earlier is None:
        text = json.dumps(identity, indent=2, sort_keys=True) + "\n"
        write_file_atomically(path, text.encode("utf-8"))


def run_sweep(sweep, out_dir, client, progress_stream=None):
    """Makes every point of sweep not done yet on the Dask client's cluster
    and writes the results to out_dir. Returns a SweepSummary; raises
    SweepError when a point fails for a reason other than a fault."""
    from dask.distributed import as_completed

    out_dir = os.fspath(out_dir)
    prepare_output(sweep, out_dir)
    table = ResultsTable(out_dir, sweep)
    table.load()
    todo = [p for p in sweep.points if p.number not in table.rows]
    progress = ProgressBar(len(sweep.points), progress_stream, done=len(table.rows))

    # Keys of their own per sweep and point: a point submitted again (a second
    # client, a retry) is the same task.
    prefix = f"orbilume-point-{sweep.fingerprint()[:16]}"
    futures = {}
    for point in todo:
        future = client.submit(
            run_point,
            sweep.base_record,
            point.values(),
            sweep.steps,
            sweep.threads_per_point,
            key=f"{prefix}-{point.number}",
            pure=False,
        )
        futures[future] = point
    try:
        # Whatever has finished is fetched in one go: one round trip for many
        # small points.
        for batch in as_completed(list(futures)).batches():
            try:
                results = client.gather(batch)
            except Exception as error:
                failed = next((futures[f] for f in batch if f.status == "error"), futures[batch[0]])
                raise SweepError(f"point {failed.number} failed on the cluster: {error!r}") from error
            for future, (record, outcome, figures) in zip(batch, results):
                point = futures.pop(future)
                # The result leaves the worker's memory at once: a worker that
                # dies later has nothing of this point to lose.
                future.release()
                write_file_atomically(os.path.join(out_dir, point.file), record)
                table.add(point, outcome, figures)
                progress.advance()
    finally:
        for future in futures:
            future.cancel()
        table.flush()
        progress.finish()
    faults = sum(1 for row in table.rows.values() if row[table.outcome_column] != "ok")
    return SweepSummary(len(sweep.points), len(sweep.points) - len(todo), len(todo), faults)


def local_cluster(workers):
    """A Dask cluster of `workers` processes with one thread each on this
    machine, without a dashboard; close it (or use it in a with block) when done."""
    import logging

    from dask.distributed import LocalCluster

    # What goes wrong in a point comes back through its future; the cluster's
    # own logs would only add the noise of its shutdown. The scheduler's HTTP
    # server (health and metrics) takes a free port, not the dashboard's 8787.
    return LocalCluster(
        n_workers=workers,
        threads_per_worker=1,
        processes=True,
        dashboard_address=None,
        scheduler_kwargs={"dashboard": False, "dashboard_address": "127.0.0.1:0"},
        silence_logs=logging.CRITICAL,
    )
