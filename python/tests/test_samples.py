"""The sample scenes: Scene.sample gives the file tgrv new --sample writes,
and stepping one with the settings it is meant for moves it."""

import numpy as np
import pytest

import orbilume


def test_every_sample_is_the_file_tgrv_writes_and_moves(tgrv, tmp_path):
    listed = orbilume.samples()
    names = [s["name"] for s in listed]
    for name in ("bound-pair", "three-taon-orbit", "pes-cluster", "taoscope-cube", "sixty-taons"):
        assert name in names
    for s in listed:
        copy = tmp_path / (s["name"] + ".tgrv")
        tgrv("new", copy, "--sample", s["name"])
        scene = orbilume.Scene.sample(s["name"])
        assert scene.to_bytes() == copy.read_bytes()
        before = scene.positions.copy()
        scene.step(300, formula=s["formula"], mode=s["mode"], leave_out=s["leave_out"])
        assert np.any(scene.positions != before)
    pes = listed[names.index("pes-cluster")]
    assert (pes["formula"], pes["mode"], pes["leave_out"]) == ("PES", "gravoscope", ())
    assert listed[names.index("taoscope-cube")]["mode"] == "taoscope"


def test_an_unknown_sample_names_the_known_ones():
    with pytest.raises(KeyError, match="no sample scene is named 'nope' \\(there are bound-pair, "):
        orbilume.Scene.sample("nope")
