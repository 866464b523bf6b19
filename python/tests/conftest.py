"""Shared helpers of the module's tests: the tgrv tool and small scenes."""

import os
import subprocess

import numpy as np
import pytest

import orbilume


@pytest.fixture(scope="session")
def tgrv():
    """Runs the tgrv tool of the same build (its path comes from CMake in
    ORB_TGRV); returns the completed process."""
    path = os.environ.get("ORB_TGRV")
    if not path or not os.access(path, os.X_OK):
        pytest.fail("ORB_TGRV must name the tgrv executable of the build (ctest sets it)")

    def run(*args, check=True):
        result = subprocess.run([path, *map(str, args)], capture_output=True, text=True)
        if check and result.returncode != 0:
            raise AssertionError(f"tgrv {' '.join(map(str, args))} failed: {result.stderr}")
        return result

    return run


@pytest.fixture(autouse=True)
def dask_temporary_directory(tmp_path, monkeypatch):
    """Keeps Dask's worker folders inside the test's temporary folder."""
    import dask

    with dask.config.set({"temporary-directory": str(tmp_path / "dask")}):
        yield


@pytest.fixture
def collision_scene():
    """Taons 1 and 2 head for each other along x without forces (A = 0) and
    meet exactly at x = 0.5 after four steps of dt = 0.125: step 5 faults."""
    scene = orbilume.Scene()
    scene.dt = 0.125
    scene.params = np.array([[0, 1, 1, 1, 1]] * 3)
    present = np.zeros(60, dtype=bool)
    present[:2] = True
    scene.present = present
    positions = np.zeros((60, 3), dtype=np.longdouble)
    positions[1, 0] = 1
    scene.positions = positions
    velocities = np.zeros((60, 3), dtype=np.longdouble)
    velocities[0, 0], velocities[1, 0] = 1, -1
    scene.velocities = velocities
    return scene
