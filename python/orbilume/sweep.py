"""python3 -m orbilume.sweep SWEEP.toml --out DIR [--scheduler ADDRESS] [--workers N] [options]

Runs every point of a sweep file on Dask: on a local cluster of N worker
processes (one thread each, the scheduler on --host and --scheduler-port,
no dashboard unless --dashboard-address) unless --scheduler names an
existing cluster. A sweep of more than --max-points points is refused before
anything starts.
Each point's final scene goes to DIR/points/NNNNN.tgrv and its row to
DIR/results.csv: its settings, the outcome, the final scene's figures, and
the run's (kinetic0, potential0, total0 before the first step, the drift of
the total relative to total0, the simulated time and the steps done). With
--every K each point's figures at step 0, every K-th step and the last go to
DIR/points/NNNNN.csv as well. A second run into the same folder makes only
the points not done yet.
"""

import argparse
import os
import sys

from .sweep_file import MAX_POINTS, SweepFileError, read_sweep
from .sweep_run import OutputFolderError, SweepError, local_cluster, prepare_output, run_sweep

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
    parser.add_argument(
        "--host", metavar="HOST", help="the address the local cluster listens on (default: 127.0.0.1, this machine alone)"
    )
    parser.add_argument(
        "--scheduler-port", metavar="PORT", type=int, help="the local cluster's scheduler port (default: a free one)"
    )
    parser.add_argument(
        "--dashboard-address",
        metavar="HOST:PORT",
        help="serve the local cluster's dashboard there (default: no dashboard; needs Bokeh)",
    )
    parser.add_argument(
        "--every",
        metavar="K",
        type=int,
        help="also record each point's scene figures at step 0, every K-th step and the last in points/NNNNN.csv "
        "(the columns of tgrv run --diagnostics)",
    )
    parser.add_argument(
        "--max-points",
        metavar="N",
        type=int,
        default=MAX_POINTS,
        help=f"refuse a sweep of more points than this (default: {MAX_POINTS})",
    )
    return parser


_LOCAL_OPTIONS = ("--workers", "--host", "--scheduler-port", "--dashboard-address")


def main(argv=None):
    """Runs the command line; returns the exit status (0 done, 1 failed, 2 a bad sweep file or usage)."""
    parser = _parser()
    args = parser.parse_args(argv)
    local = [option for option in _LOCAL_OPTIONS if getattr(args, option[2:].replace("-", "_")) is not None]
    if args.scheduler and local:
        parser.error(f"{local[0]} sets up a local cluster; an existing cluster (--scheduler) keeps its own")
    if args.workers is not None and args.workers < 1:
        parser.error("--workers takes a whole number 1 or more")
    if args.scheduler_port is not None and not 0 <= args.scheduler_port <= 65535:
        parser.error("--scheduler-port takes a port number 0 to 65535")
    if args.every is not None and args.every < 1:
        parser.error("--every takes a whole number 1 or more")
    if args.max_points < 1:
        parser.error("--max-points takes a whole number 1 or more")
    name = "orbilume.sweep"
    try:
        sweep = read_sweep(args.sweep, max_points=args.max_points)
    except SweepFileError as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 2
    except OSError as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 1
    try:
        # Before any cluster starts: a folder of another sweep is refused at
        # once, and so is one with a FIFO or device in place of its files.
        prepare_output(sweep, args.out, args.every)
    except OutputFolderError as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 2
    except (SweepError, OSError) as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 1

    from dask.distributed import Client

    try:
        if args.scheduler:
            with Client(args.scheduler) as client:
                summary = run_sweep(sweep, args.out, client, progress_stream=sys.stderr, every=args.every)
        else:
            cluster = local_cluster(
                args.workers or _cores(),
                host=args.host or "127.0.0.1",
                scheduler_port=args.scheduler_port or 0,
                dashboard_address=args.dashboard_address,
            )
            with cluster, Client(cluster) as client:
                summary = run_sweep(sweep, args.out, client, progress_stream=sys.stderr, every=args.every)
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
