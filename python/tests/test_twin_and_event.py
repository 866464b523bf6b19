"""Scene.step(until=...) and orbilume.diverge against tgrv run --until and
tgrv diverge, which the C++ tests check against the literal law."""

import numpy as np
import pytest

import orbilume


def test_step_until_stops_at_the_event_tgrv_run_stops_at(tgrv, tmp_path):
    scene = orbilume.Scene.sixty()
    probe = scene.copy()
    probe.step(30, formula="PE")
    bound = orbilume.format_number(probe.diagnostics(formula="PE")["closest_distance"] * 1.0000001)
    condition = f"kinetic < -1 or closest < {bound.replace(',', '.')}"
    scene.save(tmp_path / "in.tgrv")
    run = tgrv("run", tmp_path / "in.tgrv", "--steps", 60, "-o", tmp_path / "out.tgrv", "--formula", "PE",
               "--until", condition)
    assert "stopped at step" in run.stderr

    scene.step_count = 0
    event = scene.step(60, formula="PE", until=condition)
    assert isinstance(event, orbilume.StopEvent)
    assert scene.step_count == event.step <= 30
    assert scene.to_bytes() == (tmp_path / "out.tgrv").read_bytes()
    assert run.stderr == f"tgrv run: {event.message}\n"
    assert event.reason.startswith("closest ") and event.pair is not None
    assert event.value == scene.diagnostics(formula="PE")["closest_distance"]
    # A condition that never holds makes every step and returns None.
    assert scene.step(3, until="step >= 1000000") is None
    assert scene.step_count == event.step + 3


def test_step_counts_the_scene_counter_and_refuses_a_malformed_condition():
    scene = orbilume.Scene.square()
    scene.step_count = 100
    event = scene.step(50, until="step >= 105")
    assert (event.step, scene.step_count, event.message) == (105, 105, "stopped at step 105: step >= 105")
    with pytest.raises(ValueError, match=r"at character 11 \('0,5'\): X must be a decimal number"):
        scene.step(5, until="closest < 0,5")
    assert scene.step_count == 105
    with pytest.raises(TypeError):
        scene.step(5, until=3)


def test_diverge_gives_the_columns_tgrv_diverge_writes(tgrv, tmp_path):
    a = orbilume.Scene.sixty()
    a.save(tmp_path / "a.tgrv")
    tgrv("perturb", tmp_path / "a.tgrv", "--taon", 7, "--quantity", "z", "--ulps", -40, "-o", tmp_path / "b.tgrv")
    b = orbilume.Scene.open(tmp_path / "b.tgrv")
    before = (a.to_bytes(), b.to_bytes())
    tgrv("diverge", tmp_path / "a.tgrv", tmp_path / "b.tgrv", "--steps", 45, "--every", 20, "--mode", "taoscope",
         "-o", tmp_path / "d.csv")
    rows = orbilume.diverge(a, b, 45, every=20, mode="taoscope", threads=2)
    assert (a.to_bytes(), b.to_bytes()) == before, "diverge steps copies"

    lines = (tmp_path / "d.csv").read_text().splitlines()
    header = lines[0].split(",")
    assert header == ["step", "max_ulp", "taon", "quantity", "position_distance", "log10_position_distance", "note"]
    assert list(rows) == header
    fields = [line.split(",") for line in lines[1:]]
    assert [int(f[0]) for f in fields] == list(rows["step"]) == [0, 20, 40, 45]
    assert [int(f[1]) for f in fields] == list(rows["max_ulp"])
    assert rows["max_ulp"][0] == 40 and rows["taon"][0] == 7 and rows["quantity"][0] == "z"
    assert [int(f[2]) for f in fields] == list(rows["taon"])
    assert [f[3] for f in fields] == list(rows["quantity"])
    for column, index in (("position_distance", 4), ("log10_position_distance", 5)):
        assert rows[column].dtype == np.longdouble
        assert [orbilume.parse_number(f[index]) if f[index] != "-inf" else -np.inf for f in fields] == list(
            rows[column]
        )
    assert list(rows["note"]) == [""] * 4


def test_diverge_notes_a_taon_present_in_one_scene_only():
    a = orbilume.Scene.square()
    b = a.copy()
    present = b.present.copy()
    present[2] = False
    b.present = present
    rows = orbilume.diverge(a, b, 1)
    assert list(rows["note"]) == ["taon 3 present only in A"] * 2
