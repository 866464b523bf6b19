"""The output folder of a sweep: which sweep it holds, the table of results
(DIR/results.csv, sorted by point) and each point's final scene
(DIR/points/NNNNN.tgrv), all written atomically. Points are put on disk in
batches as they come in: first the table with the rows of the batch, then
the batch's point files. A row counts only with its file, so whatever stops
a run (a full disk, a kill) leaves every point either whole on disk or
remade by the next run, never made and lost.
"""

import csv
import io
import json
import os
import stat
import time
from concurrent.futures import ThreadPoolExecutor

from .files import write_file_atomically

__all__ = [
    "SweepError",
    "OutputFolderError",
    "ResultsTable",
    "PointWriter",
    "check_output_folder",
    "check_output",
    "record_output",
    "prepare_output",
    "series_file",
]

RESULTS_FILE = "results.csv"
# The final scene's figures (Scene.diagnostics) that close every row.
FIGURE_COLUMNS = ["kinetic", "potential", "total", "closest_pair", "closest_distance", "conserved"]
# Then the run's own: the energy before the first step, the total's drift
# relative to it, the simulated time of the steps made and their number.
RUN_COLUMNS = ["kinetic0", "potential0", "total0", "drift", "time", "steps_done"]
RESULT_COLUMNS = FIGURE_COLUMNS + RUN_COLUMNS
IDENTITY_FILE = "sweep.json"
# The base scene's record, once: every point's start is it with the point's
# settings, so a point can be replayed from its start.
BASE_FILE = "base.tgrv"
POINTS_FOLDER = "points"
# results.csv is rewritten after a batch of points unless the last rewrite
# took longer than this share of the time since: a large table is then
# rewritten less often, with larger batches.
RESULTS_FLUSH_SHARE = 0.5


class SweepError(RuntimeError):
    """A sweep that cannot go on: the output folder holds another sweep, or a
    point failed for a reason other than a floating-point fault."""


class OutputFolderError(SweepError):
    """The output folder holds something in place of a file or folder of the
    sweep that is not one (a FIFO, a device): refused before any work."""


def _csv_line(row):
    """The row as a line of results.csv."""
    text = io.StringIO()
    csv.writer(text, lineterminator="\n").writerow(row)
    return text.getvalue()


class ResultsTable:
    """The rows of results.csv: one per point made, written sorted by point."""

    def __init__(self, out_dir, sweep):
        self.path = os.path.join(out_dir, RESULTS_FILE)
        self.out_dir = out_dir
        self.sweep = sweep
        self.header = ["point", *sweep.keys, "outcome", "file", *RESULT_COLUMNS]
        self.outcome_column = self.header.index("outcome")
        self.rows = {}
        # Each row's line of the file, made once: a rewrite only joins them.
        self._lines = {}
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
                self._keep(point.number, row)

    def add(self, point, outcome, figures):
        self._keep(point.number, self.expected_row(point, outcome, figures))
        self.changed = True

    def _keep(self, number, row):
        self.rows[number] = row
        self._lines[number] = _csv_line(row)

    def due(self):
        """Whether the time since the last rewrite is long beside its cost."""
        return time.monotonic() - self._flushed_at >= self._flush_took / RESULTS_FLUSH_SHARE

    def flush(self):
        """Rewrites results.csv atomically with every row so far, sorted by point."""
        started = time.monotonic()
        text = "".join([_csv_line(self.header), *(self._lines[number] for number in sorted(self._lines))])
        write_file_atomically(self.path, text.encode("utf-8"))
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

    def add_all(self, entries):
        """add for each (point, record, outcome, figures, series) of entries."""
        for entry in entries:
            self.add(*entry)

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


def check_output(sweep, out_dir, every=None):
    """Refuses a folder that holds the results of another sweep, and one that
    holds something in place of the sweep's files that is no regular file
    (OutputFolderError), writing nothing. Returns the record of which sweep
    the folder holds for record_output to write, or None when it is there."""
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
    return json.dumps(identity, indent=2, sort_keys=True) + "\n" if earlier is None else None


def record_output(sweep, out_dir, identity):
    """Makes the output folder, writes the identity check_output returned
    (when not None) and base.tgrv when it is missing."""
    os.makedirs(os.path.join(out_dir, POINTS_FOLDER), exist_ok=True)
    if identity is not None:
        write_file_atomically(os.path.join(out_dir, IDENTITY_FILE), identity.encode("utf-8"))
    # The identity holds the base record's digest: a folder of this sweep
    # made before base.tgrv was written gets it now; one that has it keeps it.
    base = os.path.join(out_dir, BASE_FILE)
    if not os.path.exists(base):
        write_file_atomically(base, sweep.base_record)


def prepare_output(sweep, out_dir, every=None):
    """Makes the output folder and records which sweep it holds, after
    check_output's refusals."""
    record_output(sweep, out_dir, check_output(sweep, out_dir, every))
