"""python3 -m orbilume.sweep SWEEP.toml --out DIR [--scheduler ADDRESS] [--workers N]

Runs every point of a sweep file on Dask: on a local cluster of N worker
processes (one thread each) unless --scheduler names an existing cluster.
Each point's final scene goes to DIR/points/NNNNN.tgrv and its row to
DIR/results.csv. A second run into the same folder makes only the points not
done yet.
"""

import argparse
import os
import sys

from .sweep_file import SweepFileError, read_sweep
from .sweep_run import SweepError, local_cluster, prepare_output, run_sweep

__all__ = ["main"]


def _cores():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def _parser():
    parser = argparse.ArgumentParser(
        prog="python3 -m orbilume.sweep",
        description="Runs a parameter sweep of Orbilume scenes on Dask.",
    )
    parser.add_argument("sweep", metavar="SWEEP.toml", help="the sweep file")
    parser.add_argument("--out", metavar="DIR", required=True, help="the folder for points/ and results.csv")
    parser.add_argument(
        "--scheduler", metavar="ADDRESS", help="an existing Dask scheduler (tcp://HOST:PORT) instead of a local cluster"
    )
    parser.add_argument(
        "--workers",
        metavar="N",
        type=int,
        help=f"worker processes of the local cluster (default: one per core, {_cores()})",
    )
    return parser


def main(argv=None):
    """Runs the command line; returns the exit status (0 done, 1 failed, 2 a bad sweep file or usage)."""
    parser = _parser()
    args = parser.parse_args(argv)
    if args.scheduler and args.workers is not None:
        parser.error("--workers sets up a local cluster; an existing cluster (--scheduler) keeps its workers")
    if args.workers is not None and args.workers < 1:
        parser.error("--workers takes a whole number 1 or more")
    name = "orbilume.sweep"
    try:
        sweep = read_sweep(args.sweep)
    except SweepFileError as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 2
    except OSError as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 1
    try:
        # Before any cluster starts: a folder of another sweep is refused at once.
        prepare_output(sweep, args.out)
    except (SweepError, OSError) as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 1

    from dask.distributed import Client

    try:
        if args.scheduler:
            with Client(args.scheduler) as client:
                summary = run_sweep(sweep, args.out, client, progress_stream=sys.stderr)
        else:
            with local_cluster(args.workers or _cores()) as cluster, Client(cluster) as client:
                summary = run_sweep(sweep, args.out, client, progress_stream=sys.stderr)
    except (SweepError, OSError) as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 1
    print(
        f"{summary.points} points: {summary.made} made, {summary.skipped} already done, "
        f"{summary.faults} with a fault; results in {os.path.join(args.out, 'results.csv')}"
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
