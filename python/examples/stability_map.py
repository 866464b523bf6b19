#!/usr/bin/env python3
"""Stability map of the sixty-taon sample scene over the law parameter B and
the time step Dt.

For every pair (B, Dt) of a grid, B set in all three groups, the scene makes
a number of steps with the formula "E"; the map shows the closest distance
between two present taons at the end, and marks the points whose run stopped
at a floating-point fault. The points run as a sweep on a local Dask cluster.

After the build, from the top of the repository:

    PYTHONPATH=build/default/python /usr/bin/python3 python/examples/stability_map.py

writes docs/stability-map.png; the sweep (its file, the point scenes and
results.csv) stays in build/stability-map, and a second run takes it up.
"""

import argparse
import csv
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))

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


def write_sweep(folder, steps):
    """The base scene and a sweep file with one point per (B, Dt)."""
    import orbilume

    orbilume.Scene.sixty().save(os.path.join(folder, "sixty.tgrv"))
    lines = ['base = "sixty.tgrv"', f"steps = {steps}", ""]
    for b in B_VALUES:
        for dt in DT_VALUES:
            lines += ["[[points]]", f"dt = {dt}", f"B1 = {b}", f"B2 = {b}", f"B3 = {b}", ""]
    path = os.path.join(folder, "sweep.toml")
    with open(path, "w") as handle:
        handle.write("\n".join(lines))
    return path


def read_map(results_folder):
    """closest[i, j] for B_VALUES[i], DT_VALUES[j] (NaN where the run faulted) and the fault mask."""
    import orbilume

    closest = np.full((len(B_VALUES), len(DT_VALUES)), np.nan)
    faulted = np.zeros(closest.shape, dtype=bool)
    with open(os.path.join(results_folder, "results.csv"), newline="") as handle:
        for row in csv.DictReader(handle):
            i, j = B_VALUES.index(row["B1"]), DT_VALUES.index(row["dt"])
            if row["outcome"] == "ok":
                scene = orbilume.Scene.open(os.path.join(results_folder, row["file"]))
                closest[i, j] = float(closest_distance(scene))
            else:
                faulted[i, j] = True
    return closest, faulted


def plot(closest, faulted, steps, png):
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
    ax.set_title(f'Sixty-taon sample, formula "E": closest distance after {steps} steps', fontsize=10)
    fig.colorbar(mesh, ax=ax, label="closest distance between two taons")
    fig.tight_layout()
    fig.savefig(png, dpi=100)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--work", default=os.path.join(TOP, "build", "stability-map"), help="the sweep's folder")
    parser.add_argument("--png", default=os.path.join(TOP, "docs", "stability-map.png"), help="the picture")
    parser.add_argument("--steps", type=int, default=300)
    parser.add_argument("--workers", type=int, default=min(8, len(os.sched_getaffinity(0))))
    args = parser.parse_args()

    from orbilume.sweep import main as sweep

    os.makedirs(args.work, exist_ok=True)
    sweep_path = write_sweep(args.work, args.steps)
    results = os.path.join(args.work, "results")
    status = sweep([sweep_path, "--out", results, "--workers", str(args.workers)])
    if status != 0:
        return status
    closest, faulted = read_map(results)
    plot(closest, faulted, args.steps, args.png)
    print(f"wrote {args.png}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
