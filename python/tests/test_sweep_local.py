"""A sweep on a local Dask cluster, through the command line."""

import csv
import errno
import io
import os
import stat
import subprocess
import sys
import time

import numpy as np
import pytest

import orbilume
from orbilume.progress import ProgressBar

SWEEP = """
base = "base.tgrv"
steps = 12
[grid]
dt = [0.001, 2.5e-3]
B1 = [2, 2.718]
formula = ["E", "PES"]
[[points]]
B1 = 0
formula = "PES"
[[points]]
mode = "taoscope"
cool = true
"""


def run_sweep(sweep_path, out, *options):
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    return subprocess.run(
        [sys.executable, "-m", "orbilume.sweep", str(sweep_path), "--out", str(out), *options],
        capture_output=True,
        text=True,
        env=env,
        timeout=120,
    )


def outputs(folder):
    """Every file of a sweep's output folder, by its relative path."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            files[os.path.relpath(path, folder)] = open(path, "rb").read()
    return files


def expected_point(base, dt=None, b1=None, **step_options):
    """A point made here, in process, from the texts of the sweep file."""
    scene = base.copy()
    if dt is not None:
        scene.dt = orbilume.parse_number(dt)
    if b1 is not None:
        params = scene.params.copy()
        params[0, 1] = orbilume.parse_number(b1)
        scene.params = params
    try:
        scene.step(12, threads=1, **step_options)
        outcome = "ok"
    except orbilume.FloatFault as fault:
        outcome = f"fault at step {fault.step}"
    return scene.to_bytes(), outcome


def test_sweep_on_a_local_cluster_resumes_and_does_not_depend_on_the_workers(tmp_path):
    base = orbilume.Scene.sixty()
    base.save(tmp_path / "base.tgrv")
    sweep_path = tmp_path / "sweep.toml"
    sweep_path.write_text(SWEEP)

    out = tmp_path / "out"
    done = run_sweep(sweep_path, out, "--workers", "3")
    assert done.returncode == 0, done.stderr
    assert "10 points: 10 made, 0 already done, 1 with a fault" in done.stdout
    assert done.stderr == ""  # no progress bar without a terminal

    with open(out / "results.csv", newline="") as handle:
        rows = list(csv.reader(handle))
    assert rows[0] == ["point", "dt", "B1", "formula", "mode", "cool", "outcome", "file"] + [
        "kinetic", "potential", "total", "closest_pair", "closest_distance", "conserved",
        "kinetic0", "potential0", "total0", "drift", "time", "steps_done"]
    assert rows[1][:8] == ["1", "0.001", "2", "E", "", "", "ok", "points/00001.tgrv"]
    assert rows[7][:8] == ["7", "2.5e-3", "2.718", "E", "", "", "ok", "points/00007.tgrv"]
    assert rows[9][:8] == ["9", "", "0", "PES", "", "", "fault at step 1", "points/00009.tgrv"]
    assert rows[10][:8] == ["10", "", "", "", "taoscope", "true", "ok", "points/00010.tgrv"]
    # The figures are the final scene's under the point's own settings, exact.
    for number, options in [(1, {}), (2, {"formula": "PES"}), (10, {"mode": "taoscope", "cool": True})]:
        final = orbilume.Scene.open(out / "points" / f"{number:05d}.tgrv").diagnostics(**options)
        kinetic, potential, total, pair, distance, conserved = rows[number][8:14]
        assert [np.longdouble(kinetic), np.longdouble(potential), np.longdouble(total)] == [
            final["kinetic"], final["potential"], final["total"]]
        assert pair == "-".join(map(str, final["closest_pair"]))
        assert np.longdouble(distance) == final["closest_distance"]
        assert conserved == ("1" if final["conserved"] else "0")
    assert rows[10][13] == "0"  # Cool does not conserve

    grid = [(dt, b1, f) for dt in ("0.001", "2.5e-3") for b1 in ("2", "2.718") for f in ("E", "PES")]
    expected = [expected_point(base, dt, b1, formula=f) for dt, b1, f in grid]
    expected += [expected_point(base, b1="0", formula="PES"), expected_point(base, mode="taoscope", cool=True)]
    for number, (record, outcome) in enumerate(expected, start=1):
        assert (out / "points" / f"{number:05d}.tgrv").read_bytes() == record
        assert rows[number][6] == outcome
    # The base scene is kept beside the points, byte for byte, to replay any point from its start.
    assert (out / "base.tgrv").read_bytes() == (tmp_path / "base.tgrv").read_bytes()
    # The faulting point keeps the scene as it was before its first step.
    faulted = orbilume.Scene.open(out / "points" / "00009.tgrv")
    assert np.array_equal(faulted.positions, base.positions)

    first = outputs(out)
    again = run_sweep(sweep_path, out, "--workers", "2")
    assert again.returncode == 0 and "0 made, 10 already done" in again.stdout
    assert outputs(out) == first

    # A point whose file went, and one whose row went, are made again.
    os.remove(out / "points" / "00004.tgrv")
    lines = first["results.csv"].decode().splitlines(keepends=True)
    (out / "results.csv").write_text("".join(line for line in lines if not line.startswith("6,")))
    resumed = run_sweep(sweep_path, out, "--workers", "2")
    assert resumed.returncode == 0 and "2 made, 8 already done" in resumed.stdout
    assert outputs(out) == first

    # One worker gives the same bytes as three.
    single = tmp_path / "single"
    assert run_sweep(sweep_path, single, "--workers", "1").returncode == 0
    assert outputs(single) == first


def another_sweeps_folder(tmp_path, dts):
    """A one-step sweep of the square over dts, and an output folder that
    holds the results of another sweep; returns the sweep file and the folder."""
    orbilume.Scene.square().save(tmp_path / "base.tgrv")
    sweep_path = tmp_path / "sweep.toml"
    sweep_path.write_text(f'base = "base.tgrv"\nsteps = 1\n[grid]\ndt = [{", ".join(dts)}]\n')
    out = tmp_path / "out"
    out.mkdir()
    (out / "sweep.json").write_text(f'{{"fingerprint": "another", "points": {len(dts)}, "steps": 1}}\n')
    return sweep_path, out


def test_a_folder_of_another_sweep_is_refused(tmp_path):
    sweep_path, out = another_sweeps_folder(tmp_path, ["0.001"])
    refused = run_sweep(sweep_path, out, "--workers", "1")
    assert refused.returncode == 1 and "holds the results of another sweep" in refused.stderr
    assert os.listdir(out) == ["sweep.json"]

    bad = run_sweep(tmp_path / "missing.toml", out)
    assert bad.returncode == 1 and "missing.toml" in bad.stderr
    usage = run_sweep(sweep_path, out, "--workers", "2", "--scheduler", "tcp://127.0.0.1:1")
    assert usage.returncode == 2 and "--workers" in usage.stderr


def test_sweeps_refused_before_a_cluster_starts(tmp_path):
    orbilume.Scene.square().save(tmp_path / "base.tgrv")
    huge = tmp_path / "huge.toml"
    keys = ["dt", "A1", "B1", "C1", "D1", "F1", "A2", "B2", "C2", "D2"]
    huge.write_text('base = "base.tgrv"\nsteps = 1\n[grid]\n' + "".join(f"{k} = {list(range(1, 11))}\n" for k in keys))
    started = time.monotonic()
    refused = run_sweep(huge, tmp_path / "huge-out", "--workers", "1")
    assert refused.returncode == 2, refused.stderr
    assert refused.stderr == f"orbilume.sweep: {huge}: 10000000000 points, more than the 1000000 a sweep may have " \
        "(raise the bound with --max-points)\n"
    assert time.monotonic() - started < 30 and not (tmp_path / "huge-out").exists()

    # What the output folder holds in place of the sweep's files: refused, never read.
    sweep_path = tmp_path / "sweep.toml"
    sweep_path.write_text('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = [0.001, 0.002]\n')
    specials = [("results.csv", os.mkfifo), ("sweep.json", os.mkfifo), ("base.tgrv", os.mkfifo),
                ("points/00002.tgrv", os.mkfifo)]
    if os.geteuid() == 0:
        specials.append(("results.csv", lambda path: os.mknod(path, 0o600 | stat.S_IFCHR, os.makedev(1, 3))))
    for name, make in specials:
        out = tmp_path / f"out-{len(os.listdir(tmp_path))}"
        (out / "points").mkdir(parents=True)
        make(out / name)
        refused = run_sweep(sweep_path, out, "--workers", "1")
        assert refused.returncode == 2, (name, refused.stderr)
        assert refused.stderr.startswith(f"orbilume.sweep: {out / name}: a ") and "not a regular file" in refused.stderr
        assert sorted(os.listdir(out)) == sorted({"points", name.split("/")[0]})

    usage = run_sweep(sweep_path, tmp_path / "x", "--scheduler", "tcp://127.0.0.1:1", "--host", "0.0.0.0")
    assert usage.returncode == 2 and "--host sets up a local cluster" in usage.stderr


def test_a_full_disk_keeps_every_point_made_and_a_resume_makes_only_what_is_missing(tmp_path, monkeypatch):
    from dask.distributed import Client

    from orbilume import sweep_output, sweep_run
    from orbilume.sweep_file import read_sweep

    orbilume.Scene.square().save(tmp_path / "base.tgrv")
    sweep_path = tmp_path / "sweep.toml"
    sweep_path.write_text('base = "base.tgrv"\nsteps = 30\n[grid]\ndt = [0.001, 0.002, 0.003]\nB1 = '
                          + str(list(range(1, 21))) + "\n")
    sweep = read_sweep(sweep_path)
    real_write = sweep_output.write_file_atomically
    writes = []

    def filling_disk(path, data):
        # The disk fills after a number of writes: every later one fails.
        writes.append(os.path.basename(path))
        if len(writes) > 25:
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC), path)
        real_write(path, data)

    out, clean = tmp_path / "out", tmp_path / "clean"
    with sweep_run.local_cluster(2) as cluster, Client(cluster) as client:
        monkeypatch.setattr(sweep_output, "write_file_atomically", filling_disk)
        with pytest.raises(OSError, match="No space left"):
            sweep_run.run_sweep(sweep, out, client)
        monkeypatch.setattr(sweep_output, "write_file_atomically", real_write)
        on_disk = len(os.listdir(out / "points"))
        assert 0 < on_disk < len(sweep.points)
        resumed = sweep_run.run_sweep(sweep, out, client)
        assert (resumed.made, resumed.skipped) == (len(sweep.points) - on_disk, on_disk)
        sweep_run.run_sweep(sweep, clean, client)
    assert outputs(out) == outputs(clean)


def test_run_sweep_refuses_a_folder_of_another_sweep_before_any_task(tmp_path):
    from dask.distributed import Client

    from orbilume import sweep_run
    from orbilume.sweep_file import read_sweep

    sweep_path, out = another_sweeps_folder(tmp_path, ["0.001", "0.002"])
    with sweep_run.local_cluster(1) as cluster, Client(cluster) as client:
        with pytest.raises(sweep_run.SweepError, match="holds the results of another sweep"):
            sweep_run.run_sweep(read_sweep(sweep_path), out, client)
        # No task of the sweep ever reached the scheduler.
        assert not [step for step in cluster.scheduler.transition_log if "orbilume-point" in str(step[0])]
    assert os.listdir(out) == ["sweep.json"]


class Terminal(io.StringIO):
    def isatty(self):
        return True


def test_progress_bar_only_on_a_terminal():
    terminal, pipe = Terminal(), io.StringIO()
    for stream in (terminal, pipe):
        bar = ProgressBar(4, stream, done=1)
        for _ in range(3):
            bar.advance()
        bar.finish()
    assert pipe.getvalue() == ""
    lines = terminal.getvalue()
    assert lines.endswith("\n") and lines.count("\n") == 1
    assert "\rpoints 4/4 [" + "#" * ProgressBar.WIDTH + "]" in lines


def test_short_points_go_several_to_a_task_in_shrinking_tasks():
    from orbilume.sweep_run import split_runs, task_sizes

    cases = [
        # seconds a point took, points left, workers -> sizes of the tasks in order
        (0.028, 48, 8, [3] * 6 + [2] * 7 + [1] * 16),  # a 16th of what is left, down to one
        (0.028, 2000, 8, [8] * 236 + [7] * 3 + [6] * 2 + [5] * 3 + [4] * 4 + [3] * 6 + [2] * 7 + [1] * 16),  # 8: 0.25 s
        (0.100, 200, 8, [2] * 92 + [1] * 16),  # at most 0.25 s a task
        (1.0, 5, 8, [1] * 5),  # long points: one a task
        (0.0, 40, 2, [10, 8, 6, 4, 3, 3, 2, 1, 1, 1, 1]),  # immeasurably short: still shares
        (0.028, 1, 8, [1]),
    ]
    for seconds, remaining, workers, sizes in cases:
        assert task_sizes(seconds, remaining, workers) == sizes, (seconds, remaining, workers)
        runs = split_runs(list(range(remaining)), sizes)
        assert [p for run in runs for p in run] == list(range(remaining))
        assert [len(run) for run in runs] == sizes


def test_the_writing_thread_keeps_the_order_and_stops_at_the_first_failure():
    from orbilume.writing_thread import WritingThread

    made = []
    writes = WritingThread(made.append)
    for n in range(200):
        writes.add(n)
    writes.finish()
    assert made == list(range(200))

    made = []

    def write(n):
        if n == 3:
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        made.append(n)

    writes = WritingThread(write)
    for n in range(6):
        writes.add(n)
    with pytest.raises(OSError, match="No space left"):
        writes.finish()
    assert made == [0, 1, 2]  # nothing after the failure
    with pytest.raises(OSError):
        writes.add(6)


def test_the_writing_thread_settles_what_came_in_together_once():
    import threading

    from orbilume.writing_thread import WritingThread

    calls, release = [], threading.Event()

    def write(n):
        if n == 0:
            release.wait(timeout=30)  # 1 to 4 come in meanwhile
        calls.append(n)

    writes = WritingThread(write, lambda: calls.append("settle"))
    for n in range(5):
        writes.add(n)
    release.set()
    writes.finish()
    assert calls == [0, 1, 2, 3, 4, "settle"]

    def settle():
        raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))

    calls = []
    writes = WritingThread(calls.append, settle)
    writes.add(0)
    with pytest.raises(OSError, match="No space left"):
        writes.finish()
    assert calls == [0]
