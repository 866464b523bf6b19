"""The scene figures through the module: what they say of a scene, computed
again here from the scene's own arrays."""

import numpy as np
import pytest

import orbilume


def brute_force_figures(scene):
    """Kinetic energy, momentum, centre and the closest pair, from the arrays."""
    present = np.flatnonzero(scene.present)
    p, v = scene.positions[present], scene.velocities[present]
    kinetic = sum(np.longdouble(0.5) * (u * u + w * w + z * z) for u, w, z in v)
    best = None
    for a in range(len(present)):
        for b in range(a + 1, len(present)):
            d = np.sqrt(np.sum((p[a] - p[b]) ** 2))
            if best is None or d < best[0]:
                best = (d, (int(present[a]) + 1, int(present[b]) + 1))
    return kinetic, v.sum(axis=0), p.mean(axis=0), best


@pytest.mark.parametrize("make", [orbilume.Scene.square, orbilume.Scene.sixty])
def test_figures_match_the_arrays(make):
    scene = make()
    scene.step(25)  # velocities no longer zero
    figures = scene.diagnostics()
    kinetic, momentum, centre, (distance, pair) = brute_force_figures(scene)
    assert figures["kinetic"].dtype == np.longdouble
    np.testing.assert_allclose(figures["kinetic"], kinetic, rtol=1e-15)
    np.testing.assert_allclose(figures["momentum"], momentum, rtol=1e-12, atol=1e-18)
    np.testing.assert_allclose(figures["centre"], centre, rtol=1e-15)
    assert figures["closest_pair"] == pair
    np.testing.assert_allclose(figures["closest_distance"], distance, rtol=1e-15)
    assert figures["total"] == figures["kinetic"] + figures["potential"]
    assert figures["present_taons"] == int(scene.present.sum())


def test_energy_drift_of_a_conserving_scene_falls_with_the_time_step():
    def drift(dt_text, steps):
        scene = orbilume.Scene.square()
        scene.dt = orbilume.parse_number(dt_text)
        start = scene.diagnostics()["total"]
        scene.step(steps)
        assert scene.diagnostics()["conserved"]
        return abs((scene.diagnostics()["total"] - start) / start)

    # The same stretch of simulated time with half the step: the step is of
    # first order, so the drift about halves.
    coarse, fine = drift("0.002", 1000), drift("0.001", 2000)
    assert 0.3 * coarse < fine < 0.7 * coarse


@pytest.mark.parametrize(
    "change, settings, reason_part",
    [
        (None, {"cool": True}, "Cool"),
        ("B", {}, "B"),
        ("C", {"formula": "PES"}, "C"),
    ],
)
def test_verdict_names_what_breaks_conservation(change, settings, reason_part):
    scene = orbilume.Scene.sixty()
    if change is not None:
        params = scene.params.copy()
        params[2, "ABCDF".index(change)] += 1
        scene.params = params
    figures = scene.diagnostics(**settings)
    assert not figures["conserved"]
    assert reason_part in figures["reason"]


def test_a_scene_with_one_taon_or_a_nan_gives_figures_not_errors():
    scene = orbilume.Scene.square()
    present = scene.present.copy()
    present[1:] = False
    scene.present = present
    one = scene.diagnostics()
    assert one["closest_pair"] is None and one["closest_distance"] is None
    assert one["potential"] == 0

    scene = orbilume.Scene.square()
    positions = scene.positions.copy()
    positions[0, 0] = np.longdouble("nan")
    scene.positions = positions
    broken = scene.diagnostics(formula="PES")
    assert not broken["finite"]
    assert np.isnan(broken["potential"])


def test_bad_settings_are_value_errors():
    with pytest.raises(ValueError):
        orbilume.Scene.square().diagnostics(formula="Q")


def test_numpy_reads_the_figures_of_tgrv_run_and_the_plain_table_whole(tgrv, tmp_path):
    scene = orbilume.Scene.square()
    scene.save(tmp_path / "in.tgrv")
    tgrv("run", tmp_path / "in.tgrv", "--steps", "6", "--every", "3", "-o", tmp_path / "out.tgrv",
         "--diagnostics", tmp_path / "d.csv")  # fmt: skip
    rows = np.loadtxt(tmp_path / "d.csv", delimiter=",", skiprows=1, dtype=np.longdouble)
    assert rows.shape == (3, 12)
    scene.step(6)
    figures = scene.diagnostics()
    last = rows[-1]
    assert last[0] == 6 and (int(last[8]), int(last[9])) == figures["closest_pair"] and last[11] == 1
    assert last[3] == figures["total"] and last[10] == figures["closest_distance"]

    table = tgrv("export", tmp_path / "out.tgrv", "--table").stdout
    (tmp_path / "t.csv").write_text(table)
    slots = np.loadtxt(tmp_path / "t.csv", delimiter=",", skiprows=1, dtype=np.longdouble)
    assert slots.shape == (60, 8)
    assert (slots[:, 1] != 0).tolist() == scene.present.tolist()
    assert (slots[:, 2:5] == scene.positions).all() and (slots[:, 5:8] == scene.velocities).all()
