"""The run's columns of results.csv and the series --every K records,
against the same point made in process and against tgrv run --diagnostics."""

import csv
import os
import subprocess
import sys

import numpy as np

import orbilume

SWEEP = """
base = "base.tgrv"
steps = 25
[grid]
formula = ["E", "PE"]
[[points]]
B1 = 0
formula = "PES"
"""


def test_results_carry_the_run_and_every_k_records_the_series_tgrv_records(tmp_path, tgrv):
    base = orbilume.Scene.sixty()
    base.save(tmp_path / "base.tgrv")
    (tmp_path / "sweep.toml").write_text(SWEEP)
    out = tmp_path / "out"
    done = subprocess.run(
        [sys.executable, "-m", "orbilume.sweep", str(tmp_path / "sweep.toml"), "--out", str(out), "--workers", "2",
         "--every", "10"],
        capture_output=True, text=True, env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"), timeout=120,
    )
    assert done.returncode == 0, done.stderr
    with open(out / "results.csv", newline="") as handle:
        rows = list(csv.reader(handle))
    header = rows[0]
    run = {name: header.index(name) for name in ("kinetic0", "potential0", "total0", "drift", "time", "steps_done")}

    for number, formula in ((1, "E"), (2, "PE")):
        start = base.diagnostics(formula=formula)
        final = base.copy()
        final.step(25, formula=formula)
        end = final.diagnostics(formula=formula)
        row = rows[number]
        assert [np.longdouble(row[run[c]]) for c in ("kinetic0", "potential0", "total0")] == [
            start["kinetic"], start["potential"], start["total"]]
        assert np.longdouble(row[run["drift"]]) == (end["total"] - start["total"]) / abs(start["total"])
        assert np.longdouble(row[run["time"]]) == 25 * base.dt
        assert row[run["steps_done"]] == "25"

        # The series holds the figures tgrv records for the same run.
        tgrv("run", tmp_path / "base.tgrv", "--steps", 25, "-o", tmp_path / "t.tgrv", "--formula", formula,
             "--diagnostics", tmp_path / "t.csv", "--every", 10)
        ours = (out / "points" / f"{number:05d}.csv").read_text().splitlines()
        theirs = (tmp_path / "t.csv").read_text().splitlines()
        assert ours[0] == theirs[0]
        assert [line.split(",")[0] for line in ours[1:]] == ["0", "10", "20", "25"]
        for a, b in zip(ours[1:], theirs[1:], strict=True):
            for x, y in zip(a.split(","), b.split(","), strict=True):
                assert np.longdouble(x) == np.longdouble(y) or (x == y)

    # The point that faults at its first step: no steps done, no time.
    fault = rows[3]
    assert fault[header.index("outcome")] == "fault at step 1"
    assert (fault[run["steps_done"]], np.longdouble(fault[run["time"]])) == ("0", 0)
    assert (out / "points" / "00003.csv").read_text().count("\n") == 2  # the header and step 0
