"""Scene.step against tgrv run: the same scene and settings give the same
bytes, and a fault leaves the same last good state."""

import signal
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import orbilume


def mixed_scene():
    """The sixty-taon sample with other parameters in groups 2 and 3 and a few
    slots absent, so that groups, parity and presence all matter."""
    scene = orbilume.Scene.sixty()
    params = scene.params.copy()
    params[1] = [orbilume.parse_number(t) for t in ("0.5", "1.5", "3", "6", "12")]
    params[2] = [orbilume.parse_number(t) for t in ("2", "3.25", "4", "8", "16")]
    scene.params = params
    present = scene.present.copy()
    present[[4, 16, 29, 30, 49, 50, 59]] = False
    scene.present = present
    return scene


SCENES = {"sixty": orbilume.Scene.sixty, "square": orbilume.Scene.square, "mixed": mixed_scene}

# (scene, formula, mode, cool, leave_out)
CASES = [
    ("mixed", "E", "gravoscope", False, ()),
    ("mixed", "E", "taoscope", True, ()),
    ("mixed", "PE", "gravoscope", False, ()),
    ("mixed", "PE", "taoscope", True, ()),
    ("mixed", "PES", "gravoscope", False, ()),
    ("mixed", "PES", "taoscope", False, (1,)),
    ("mixed", "PES", "gravoscope", True, (2, 3)),
    ("mixed", "PES", "taoscope", False, (1, 2, 3)),
    ("sixty", "PES", "taoscope", True, (3,)),
    ("sixty", "E", "gravoscope", False, ()),
    ("square", "PE", "taoscope", False, ()),
    ("square", "PES", "gravoscope", True, ()),
]

STEPS = 20


def tgrv_run(tgrv, tmp_path, scene, steps, formula, mode, cool, leave_out, extra=()):
    source, result = tmp_path / "in.tgrv", tmp_path / "out.tgrv"
    scene.save(source)
    args = ["run", source, "--steps", steps, "-o", result, "--formula", formula, "--mode", mode]
    if cool:
        args.append("--cool")
    if leave_out:
        args += ["--leave-out", ",".join(map(str, leave_out))]
    process = tgrv(*args, *extra, check=False)
    return process, (result.read_bytes() if result.exists() else None)


@pytest.mark.parametrize("name,formula,mode,cool,leave_out", CASES)
def test_steps_are_those_of_tgrv_run(tgrv, tmp_path, name, formula, mode, cool, leave_out):
    scene = SCENES[name]()
    process, expected = tgrv_run(tgrv, tmp_path, scene, STEPS, formula, mode, cool, leave_out)
    assert process.returncode == 0, process.stderr

    # In two calls, on one thread and then on the automatic count.
    scene.step(7, formula=formula, mode=mode, cool=cool, leave_out=leave_out, threads=1)
    scene.step(STEPS - 7, formula=formula, mode=mode, cool=cool, leave_out=leave_out)
    assert scene.step_count == STEPS
    assert scene.to_bytes() == expected
    assert scene != SCENES[name]()


def test_edited_scene_steps_as_its_saved_file(tgrv, tmp_path):
    # Setting positions and velocities must bring the next-step values along,
    # or the scene in memory would step otherwise than its own file.
    scene = mixed_scene()
    scene.step(3)
    positions = scene.positions.copy()
    positions[7] = [orbilume.parse_number(t) for t in ("0.25", "-1.125", "0.75")]
    positions[41, 2] = orbilume.parse_number("1.4")
    scene.positions = positions
    velocities = scene.velocities.copy()
    velocities[7] = [0.01, -0.02, 0.03]
    scene.velocities = velocities
    present = scene.present.copy()
    present[4] = True  # an absent slot comes back with the values it kept
    scene.present = present
    scene.dt = "0.0005"

    process, expected = tgrv_run(tgrv, tmp_path, scene, 10, "PES", "taoscope", False, ())
    assert process.returncode == 0, process.stderr
    scene.step(10, formula="PES", mode="taoscope")
    assert scene.to_bytes() == expected


def test_scenes_step_on_threads_of_their_own(tgrv, tmp_path):
    process, expected = tgrv_run(tgrv, tmp_path, mixed_scene(), 30, "PE", "gravoscope", True, ())
    assert process.returncode == 0, process.stderr
    scenes = [mixed_scene() for _ in range(3)]
    workers = [
        threading.Thread(target=s.step, args=(30,), kwargs={"formula": "PE", "cool": True, "threads": t})
        for s, t in zip(scenes, (1, 2, None))
    ]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    assert [s.to_bytes() for s in scenes] == [expected] * 3


def test_fault_keeps_the_last_good_step_as_tgrv_does(tgrv, tmp_path, collision_scene):
    process, expected = tgrv_run(
        tgrv, tmp_path, collision_scene, 10, "E", "gravoscope", False, (), extra=("--keep-last-good",)
    )
    assert process.returncode == 1 and "step 5 of 10" in process.stderr

    with pytest.raises(orbilume.FloatFault) as fault:
        collision_scene.step(10)
    assert (fault.value.step, fault.value.steps_done, fault.value.step_count) == (5, 4, 4)
    assert "step 5 of 10" in str(fault.value)
    assert collision_scene.step_count == 4
    assert collision_scene.to_bytes() == expected
    assert collision_scene.positions[0, 0] == collision_scene.positions[1, 0] == 0.5


def test_fault_is_numbered_within_its_call(collision_scene):
    collision_scene.step(3)
    before = collision_scene.to_bytes()
    with pytest.raises(orbilume.FloatFault) as fault:
        collision_scene.step(4)
    assert (fault.value.step, fault.value.step_count) == (2, 4)
    # At one position the very next step faults and changes nothing.
    again = collision_scene.to_bytes()
    with pytest.raises(orbilume.FloatFault) as fault:
        collision_scene.step()
    assert fault.value.step == 1 and collision_scene.to_bytes() == again != before


def test_zero_steps_change_nothing():
    scene = mixed_scene()
    scene.step(0, formula="PES")
    assert scene == mixed_scene() and scene.step_count == 0


def test_step_count_stops_at_the_windows_32_bit_limit_instead_of_wrapping():
    scene = orbilume.Scene.square()
    scene.step_count = 2**31 - 3
    with pytest.raises(ValueError, match="step_count past 2"):
        scene.step(3)
    assert scene.step_count == 2**31 - 3 and scene == orbilume.Scene.square()
    scene.step(2)
    assert scene.step_count == 2**31 - 1
    with pytest.raises(ValueError, match="set step_count = 0"):
        scene.step(1)
    scene.step(0)
    scene.step_count = 0
    scene.step(1)
    assert scene.step_count == 1


def test_sample_scenes_are_the_programs(tgrv, tmp_path):
    tgrv("new", tmp_path / "square.tgrv", "--square")
    assert orbilume.Scene.square().to_bytes() == (tmp_path / "square.tgrv").read_bytes()
    sixty = orbilume.Scene.sixty()
    assert sixty.present.all() and sixty.dt == orbilume.parse_number("0.001")
    assert (sixty.params == np.array([[orbilume.parse_number(t) for t in ("1", "2.718", "5", "10", "20")]] * 3)).all()


def test_ctrl_c_ends_a_long_call_between_two_steps():
    script = """
import orbilume
scene = orbilume.Scene.sixty()
print("stepping", flush=True)
try:
    scene.step(10**9, threads=1)
except KeyboardInterrupt:
    replay = orbilume.Scene.sixty()
    replay.step(scene.step_count, threads=1)
    print(scene.step_count, replay == scene)
"""
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "stepping\n"
        time.sleep(0.3)
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=30)
    finally:
        child.kill()
        child.wait()
    count, same = out.split()
    assert int(count) > 0 and same == "True"


# Zero shell parameters: (name, formula, leave_out, zeroed (group, column) pairs, faults).
# A step fails only where the chosen law divides by the parameter (a "PES"
# summand in use, for a group that exerts a force); tgrv runs the same table
# against the written law.
B, C, D, F = 1, 2, 3, 4
ALL_SHELLS = [(g, p) for g in range(3) for p in (B, C, D, F)]
ZERO_CASES = [
    ("E", (), ALL_SHELLS, False),
    ("PE", (), ALL_SHELLS, False),
    ("PES", (2, 3), ALL_SHELLS, False),
    ("PES", (2,), [(0, B), (1, B), (2, B)], False),
    ("PES", (3,), [(0, C), (1, D), (2, F)], False),
    ("PES", (), [(1, B)], True),
    ("PES", (2,), [(2, F)], True),
    ("PES", (1, 3), [(0, B)], True),
]


@pytest.mark.parametrize("formula,leave_out,zeroed,faults", ZERO_CASES)
def test_zero_shell_parameters_fail_only_where_the_law_divides_by_them(tgrv, tmp_path, formula, leave_out, zeroed,
                                                                       faults):
    scene = orbilume.Scene.sixty()
    params = scene.params.copy()
    for group, column in zeroed:
        params[group, column] = 0
    scene.params = params
    process, expected = tgrv_run(tgrv, tmp_path, scene, 3, formula, "gravoscope", False, leave_out)
    before = scene.to_bytes()
    if faults:
        assert process.returncode == 1 and "step 1 of 3" in process.stderr
        with pytest.raises(orbilume.FloatFault) as fault:
            scene.step(3, formula=formula, leave_out=leave_out)
        assert fault.value.step == 1 and scene.to_bytes() == before
    else:
        assert process.returncode == 0, process.stderr
        scene.step(3, formula=formula, leave_out=leave_out)
        assert scene.to_bytes() == expected


@pytest.mark.parametrize("array,slot,axis,value", [
    ("positions", 32, 0, np.nan),
    ("velocities", 57, 2, np.nan),
    ("positions", 1, 1, -np.inf),
])
def test_a_non_finite_value_in_a_present_taon_fails_the_first_step(tgrv, tmp_path, array, slot, axis, value):
    scene = orbilume.Scene.sixty()
    values = getattr(scene, array).copy()
    values[slot, axis] = value
    setattr(scene, array, values)
    process, _ = tgrv_run(tgrv, tmp_path, scene, 2, "E", "gravoscope", False, ())
    assert process.returncode == 1 and "step 1 of 2" in process.stderr
    before = scene.to_bytes()
    with pytest.raises(orbilume.FloatFault) as fault:
        scene.step(2)
    assert (fault.value.step, fault.value.steps_done, scene.step_count) == (1, 0, 0)
    assert scene.to_bytes() == before
