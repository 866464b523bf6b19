#!/usr/bin/env python3
"""Stability map of the sixty-taon sample scene over the law parameter B and
the time step Dt.

For every pair (B, Dt) of a grid, B set in all three groups, the scene runs
with the formula "E" for the same simulated time (steps = time / Dt, so that
every point of the map has come equally far); the map shows the closest
distance between two present taons at the end, and marks the points whose
run stopped at a floating-point fault. The points run as sweeps (one per Dt,
as a sweep has one step count) on one local Dask cluster.

After the build:

    PYTHONPATH=build/default/python /usr/bin/python3 python/examples/stability_map.py OUT

writes OUT/stability-map.png (or where --png says); the sweeps (their files,
the point scenes and results.csv) stay in OUT, and a second run takes them up.
"""

import argparse
import csv
import os
import sys
from fractions import Fraction

import numpy as np

# Decimal text, as a user would type it: the sweep reads it exactly.
B_VALUES = ["0.25", "0.35", "0.5", "0.7", "1", "1.4", "2", "2.8", "4", "5.6", "8"]
DT_VALUES = ["0.003", "0.005", "0.01", "0.02", "0.03", "0.05", "0.1", "0.2", "0.3", "0.5", "1"]


def closest_distance(scene):
    """The smallest distance between two present taons, in extended precision."""
    p = scene.positions[scene.present]
    d = p[:, None, :] - p[None, :, :]
    r = np.sqrt((d * d).sum(axis=-1))
    r[np.diag_indices(len(p))] = np.inf
    return r.min()


def steps_for(time, dt):
    """The whole number of steps of Dt that make the simulated time, from the
    decimal texts (exact); ValueError when Dt does not divide it."""
    steps = Fraction(time) / Fraction(dt)
    if steps.denominator != 1 or steps < 1:
        raise ValueError(f"Dt {dt} does not divide the time {time} into whole steps")
    return int(steps)


def write_sweep(folder, dt, steps):
    """The base scene and a sweep file with one point per B at this Dt."""
    import orbilume
    from orbilume.files import write_file_atomically

    os.makedirs(folder, exist_ok=True)
    orbilume.Scene.sixty().save(os.path.join(folder, "sixty.tgrv"))
    lines = ['base = "sixty.tgrv"', f"steps = {steps}", ""]
    for b in B_VALUES:
        lines += ["[[points]]", f"dt = {dt}", f"B1 = {b}", f"B2 = {b}", f"B3 = {b}", ""]
    path = os.path.join(folder, "sweep.toml")
    write_file_atomically(path, "\n".join(lines).encode())
    return path


def read_column(results_folder, closest, faulted, j):
    """Fills column j (one Dt) of closest (NaN where the run faulted) and of the fault mask."""
    import orbilume

    with open(os.path.join(results_folder, "results.csv"), newline="") as handle:
        for row in csv.DictReader(handle):
            i = B_VALUES.index(row["B1"])
            if row["outcome"] == "ok":
                scene = orbilume.Scene.open(os.path.join(results_folder, row["file"]))
                closest[i, j] = float(closest_distance(scene))
            else:
                faulted[i, j] = True


def plot(closest, faulted, time, png):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.colors import LogNorm

    fig, ax = plt.subplots(figsize=(6.4, 4.8), dpi=100)
    mesh = ax.pcolormesh(
        np.arange(len(DT_VALUES) + 1), np.arange(len(B_VALUES) + 1), closest, norm=LogNorm(), cmap="viridis"
    )
    for i, j in zip(*np.nonzero(faulted)):
        ax.text(j + 0.5, i + 0.5, "×", ha="center", va="center", color="red", fontsize=12)
    ax.set_xticks(np.arange(len(DT_VALUES)) + 0.5, DT_VALUES, rotation=45)
    ax.set_yticks(np.arange(len(B_VALUES)) + 0.5, B_VALUES)
    ax.set_xlabel("Dt")
    ax.set_ylabel("B (all three groups)")
    ax.set_title(f'Sixty-taon sample, formula "E": closest distance at time {time}', fontsize=10)
    fig.colorbar(mesh, ax=ax, label="closest distance between two taons")
    fig.tight_layout()
    fig.savefig(png, dpi=100)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out", metavar="OUT", help="the folder for the sweeps and the picture")
    parser.add_argument("--png", help="where the picture goes (default: OUT/stability-map.png)")
    parser.add_argument("--time", default="3", help="the simulated time of every point, as decimal text (3)")
    parser.add_argument("--workers", type=int, default=min(8, len(os.sched_getaffinity(0))))
    args = parser.parse_args()
    png = args.png or os.path.join(args.out, "stability-map.png")
    try:
        steps = [steps_for(args.time, dt) for dt in DT_VALUES]
    except ValueError as error:
        parser.error(str(error))

    from dask.distributed import Client

    from orbilume.sweep_file import read_sweep
    from orbilume.sweep_run import local_cluster, run_sweep

    closest = np.full((len(B_VALUES), len(DT_VALUES)), np.nan)
    faulted = np.zeros(closest.shape, dtype=bool)
    with local_cluster(args.workers) as cluster, Client(cluster) as client:
        for j, (dt, count) in enumerate(zip(DT_VALUES, steps)):
            folder = os.path.join(args.out, f"dt-{dt}")
            sweep = read_sweep(write_sweep(folder, dt, count))
            run_sweep(sweep, os.path.join(folder, "results"), client)
            read_column(os.path.join(folder, "results"), closest, faulted, j)
    plot(closest, faulted, args.time, png)
    print(f"wrote {png}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
