"""Reading sweep files: the points, their exact values, and what is refused."""

import numpy as np
import pytest

import orbilume
from orbilume.sweep_file import SweepFileError, read_sweep


def sweep_file(tmp_path, text, base="base.tgrv"):
    if base:
        orbilume.Scene.square().save(tmp_path / base)
    path = tmp_path / "sweep.toml"
    path.write_text(text)
    return path


def test_grid_and_points_in_order_with_values_as_written(tmp_path):
    (tmp_path / "scenes").mkdir()
    path = sweep_file(
        tmp_path,
        """
base = "scenes/start.tgrv"
steps = 7
[grid]
dt = [0.001, 1_000.5e-3]
B2 = [3, -0.0]
formula = ["pes", "E"]
[[points]]
cool = true
mode = "Taoscope"
[[points]]
A1 = 18446744073709551615
""",
        base="scenes/start.tgrv",
    )
    sweep = read_sweep(path)
    assert sweep.base_path == str(tmp_path / "scenes" / "start.tgrv")
    assert sweep.base_record == orbilume.Scene.square().to_bytes()
    assert (sweep.steps, sweep.threads_per_point) == (7, 1)
    assert sweep.keys == ("dt", "B2", "formula", "cool", "mode", "A1")
    assert [p.number for p in sweep.points] == list(range(1, 11))
    # The product varies the last key fastest.
    texts = [tuple(p.text_of(k) for k in sweep.keys) for p in sweep.points]
    assert texts[:3] == [
        ("0.001", "3", "pes", "", "", ""),
        ("0.001", "3", "E", "", "", ""),
        ("0.001", "-0.0", "pes", "", "", ""),
    ]
    assert texts[4] == ("1_000.5e-3", "3", "pes", "", "", "")
    assert texts[8:] == [("", "", "", "true", "Taoscope", ""), ("", "", "", "", "", "18446744073709551615")]
    assert sweep.points[0].file == "points/00001.tgrv"

    values = dict(sweep.points[4].values())
    assert values["formula"] == "PES"
    assert dict(sweep.points[8].values()) == {"cool": True, "mode": "taoscope"}


def test_numbers_never_pass_through_a_double(tmp_path):
    text = 'base = "base.tgrv"\nsteps = 1\n[grid]\ndt = [0.001, 0.1]\nA1 = [18446744073709551615]\n'
    path = sweep_file(tmp_path, text)
    points = read_sweep(path).points
    dt = [dict(p.values())["dt"] for p in points]
    # The same value as typing the text into the field, not the double widened.
    assert dt[0] == orbilume.parse_number("0.001") != np.longdouble(0.001)
    assert dt[1] == orbilume.parse_number("0.1") != np.longdouble(0.1)
    a1 = dict(points[0].values())["A1"]
    assert int(a1) == 2**64 - 1


@pytest.mark.parametrize(
    "text,message",
    [
        ('steps = 1\n[grid]\ndt = [1]', "base must name a scene file"),
        ('base = "base.tgrv"\n[grid]\ndt = [1]', "missing steps"),
        ('base = "base.tgrv"\nsteps = -1\n[grid]\ndt = [1]', "steps takes a whole number"),
        ('base = "base.tgrv"\nsteps = 1.5\n[grid]\ndt = [1]', "steps takes a whole number"),
        ('base = "base.tgrv"\nsteps = 1', "nothing to sweep"),
        ('base = "base.tgrv"\nsteps = 1\nthreads = 2\n[grid]\ndt = [1]', "unknown key 'threads'"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\nG1 = [1]', "unknown setting 'G1'"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = []', "non-empty list"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = 0.1', "non-empty list"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = ["0.1"]', "dt takes numbers"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = [true]', "dt takes numbers"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = [inf]', "dt = inf is no number the program reads"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\nB1 = [nan]', "B1 = nan is no number"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\nB1 = [1e5000]', "B1 = 1e5000 is no number"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\nformula = ["EP"]', "unknown formula 'EP'"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\nmode = [1]', "mode takes one of"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ncool = ["yes"]', "cool takes true or false"),
        ('base = "base.tgrv"\nsteps = 1\n[[points]]\nF3 = [1]', r"points\[1\]: F3 takes numbers"),
        ('base = "base.tgrv"\nsteps = 1\n[grid\n', "sweep.toml: "),
        ('base = "base.tgrv"\nsteps = 2147483648\n[grid]\ndt = [1]', "steps takes a whole number 0 to 2147483647"),
        ('base = "base.tgrv"\nsteps = 1\nthreads_per_point = 2147483648\n[grid]\ndt = [1]', "threads_per_point"),
        ('base = "base.tgrv"\nsteps = 1\nthreads_per_point = -1\n[grid]\ndt = [1]', "threads_per_point"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = [[0.001]]', r"dt takes numbers, not \[0.001\]$"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = [[[0.001]]]', "dt takes numbers, not a list$"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = [{a = 0.5}]', "dt takes numbers, not a table$"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\nA1 = [' + "9" * 5000 + "]", "integer of too many digits"),
        ('base = "base.tgrv"\nsteps = ' + "9" * 3000 + "\n[grid]\ndt = [1]", "not an integer of 3000 digits"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = ' + "[" * 5000 + "]" * 5000, "nested too deeply"),
        ('base = "base.tgrv"\nsteps = 1\n[grid]\ndt = [1]\nx = ' + "{a=" * 3000 + "1" + "}" * 3000, "sweep.toml: "),
    ],
)
def test_bad_sweep_files_are_refused_with_the_reason(tmp_path, text, message):
    path = sweep_file(tmp_path, text)
    with pytest.raises(SweepFileError, match=message) as error:
        read_sweep(path)
    assert str(error.value).startswith(f"{path}: ")
    assert " object at 0x" not in str(error.value) and len(str(error.value)) < 5000


def test_points_are_counted_before_they_are_made(tmp_path):
    # Ten keys of ten values: 10**10 points, refused at once by their count.
    keys = ["dt", "A1", "B1", "C1", "D1", "F1", "A2", "B2", "C2", "D2"]
    grid = "".join(f"{key} = [{', '.join(str(v + 1) for v in range(10))}]\n" for key in keys)
    path = sweep_file(tmp_path, f'base = "base.tgrv"\nsteps = 1\n[grid]\n{grid}[[points]]\nB3 = 1\n')
    with pytest.raises(SweepFileError, match=r"10000000001 points, more than the 1000000 .*--max-points"):
        read_sweep(path)
    small = sweep_file(tmp_path, 'base = "base.tgrv"\nsteps = 1\n[grid]\ndt = [1, 2, 3]\nB1 = [1, 2]\n')
    with pytest.raises(SweepFileError, match="6 points, more than the 5"):
        read_sweep(small, max_points=5)
    assert len(read_sweep(small, max_points=6).points) == 6


def test_a_missing_base_scene_is_a_file_error(tmp_path):
    path = sweep_file(tmp_path, 'base = "nowhere.tgrv"\nsteps = 1\n[grid]\ndt = [1]', base=None)
    with pytest.raises(FileNotFoundError) as error:
        read_sweep(path)
    assert error.value.filename == str(tmp_path / "nowhere.tgrv")
