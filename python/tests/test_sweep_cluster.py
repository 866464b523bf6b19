"""A sweep against a real Dask scheduler with two workers, each its own
process on 127.0.0.1; one worker is killed in the middle of the sweep."""

import json
import os
import signal
import subprocess
import sys
import time

import pytest

import orbilume

SWEEP = """
base = "base.tgrv"
steps = 40
[grid]
dt = [0.001, 0.0015, 0.002]
B2 = [1, 2, 2.718, 4]
formula = ["PES"]
cool = [false, true]
"""
POINTS = 24
TIMEOUT = 60

# The client of the test itself is started outside a running event loop.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")


def wait_for(condition, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


class Processes:
    """Child processes that are all stopped at the end, whatever happens."""

    def __init__(self, folder):
        self.folder = folder
        self.children = []
        self.env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")

    def start(self, name, *args):
        with open(self.folder / f"{name}.log", "wb") as log:
            child = subprocess.Popen(
                [sys.executable, *map(str, args)],
                stdout=log,
                stderr=subprocess.STDOUT,
                env=self.env,
                start_new_session=True,
            )
        self.children.append(child)
        return child

    def stop_all(self):
        for child in self.children:
            if child.poll() is None:
                os.killpg(child.pid, signal.SIGTERM)
        for child in self.children:
            try:
                child.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(child.pid, signal.SIGKILL)
                child.wait()


@pytest.fixture
def processes(tmp_path):
    started = Processes(tmp_path)
    try:
        yield started
    finally:
        started.stop_all()


def start_cluster(processes, folder):
    """A scheduler on a free port and two single-thread workers without a
    nanny (so that killing one takes it away); returns its address and the workers."""
    scheduler_file = folder / "scheduler.json"
    processes.start(
        "scheduler",
        "-m", "distributed.cli.dask_scheduler",
        "--host", "127.0.0.1", "--port", "0", "--no-dashboard", "--dashboard-address", "127.0.0.1:0",
        "--scheduler-file", str(scheduler_file),
    )  # fmt: skip
    wait_for(lambda: scheduler_file.exists() and scheduler_file.stat().st_size > 0, "the scheduler file")
    wait_for(lambda: "address" in json.loads(scheduler_file.read_text() or "{}"), "the scheduler address")
    address = json.loads(scheduler_file.read_text())["address"]
    workers = [
        processes.start(
            f"worker{n}",
            "-m", "distributed.cli.dask_worker",
            "--scheduler-file", str(scheduler_file), "--nthreads", "1", "--no-nanny", "--no-dashboard",
            "--name", f"worker{n}", "--local-directory", str(folder / f"worker{n}"),
        )  # fmt: skip
        for n in (1, 2)
    ]

    from dask.distributed import Client

    with Client(address, timeout=TIMEOUT) as client:
        client.wait_for_workers(2, timeout=TIMEOUT)
    return address, workers


def outputs(folder):
    return {
        os.path.relpath(os.path.join(root, name), folder): open(os.path.join(root, name), "rb").read()
        for root, _, names in os.walk(folder)
        for name in names
    }


def test_sweep_survives_a_killed_worker_and_matches_one_worker(tmp_path, processes):
    orbilume.Scene.sixty().save(tmp_path / "base.tgrv")
    sweep_path = tmp_path / "sweep.toml"
    sweep_path.write_text(SWEEP)
    address, workers = start_cluster(processes, tmp_path)

    out = tmp_path / "two"
    sweep = processes.start("sweep-two", "-m", "orbilume.sweep", sweep_path, "--out", out, "--scheduler", address)
    points = out / "points"
    wait_for(lambda: points.is_dir() and len(os.listdir(points)) >= 3, "the first points")
    workers[0].kill()  # a worker dies in the middle of its point
    made_before_the_kill = len(os.listdir(points))
    assert made_before_the_kill < POINTS
    assert sweep.wait(timeout=TIMEOUT) == 0, (tmp_path / "sweep-two.log").read_text()
    assert workers[0].wait(timeout=TIMEOUT) == -signal.SIGKILL

    # Again, on the one worker left, into another folder.
    single = tmp_path / "one"
    again = processes.start("sweep-one", "-m", "orbilume.sweep", sweep_path, "--out", single, "--scheduler", address)
    assert again.wait(timeout=TIMEOUT) == 0, (tmp_path / "sweep-one.log").read_text()

    two, one = outputs(out), outputs(single)
    assert len([name for name in two if name.startswith("points")]) == POINTS
    assert two == one
    log = (tmp_path / "sweep-two.log").read_text()
    assert f"{POINTS} points: {POINTS} made" in log
    # The death is said on the terminal, naming the worker.
    assert "orbilume.sweep: worker tcp://127.0.0.1:" in log and "left the cluster" in log
    assert "left the cluster" not in (tmp_path / "sweep-one.log").read_text()


def test_local_cluster_listens_where_it_is_told():
    import socket

    from dask.distributed import Client

    from orbilume.sweep_run import local_cluster

    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    with local_cluster(1, scheduler_port=port) as cluster, Client(cluster) as client:
        assert cluster.scheduler_address == f"tcp://127.0.0.1:{port}"
        assert client.submit(sum, [1, 2]).result() == 3
        # The scheduler's HTTP server (health, metrics) takes a free port, not the dashboard's.
        assert cluster.scheduler.http_server.port not in (0, 8787)
        assert all(address.startswith("tcp://127.0.0.1:") for address in client.scheduler_info()["workers"])
