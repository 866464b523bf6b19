"""Pictures and movies of scenes: the pixels of tgrv render, a notebook's
picture, and runs made into movies and numbered pictures."""

import io
import os

import matplotlib.image
import numpy as np
import pytest

import orbilume


def read_png(data_or_path):
    """A PNG's pixels as uint8 rows of red, green, blue."""
    source = io.BytesIO(data_or_path) if isinstance(data_or_path, bytes) else data_or_path
    pixels = matplotlib.image.imread(source, format="png")
    return np.round(pixels[:, :, :3] * 255).astype(np.uint8)


@pytest.mark.parametrize(
    "view, options",
    [
        ({}, []),
        (
            {"angles": (0.25, -1, 3), "zoom": 75, "pan": (-12.5, 30), "numbers": True, "point_size": 3,
             "mode": "taoscope"},
            ["--angles", "0.25,-1,3", "--zoom", "75", "--pan", "-12.5,30", "--numbers", "--point-size", "3",
             "--mode", "taoscope"],
        ),
        ({"fit": True, "angles": (0, 0, 0.5)}, ["--fit", "--angles", "0,0,0.5"]),
    ],
)
def test_render_has_the_pixels_of_tgrv_render(tmp_path, tgrv, view, options):
    scene = orbilume.Scene.sixty()
    scene.step(5)
    scene.save(tmp_path / "in.tgrv")
    tgrv("render", tmp_path / "in.tgrv", "--steps", "0", "--size", "321x203", *options, "-o", tmp_path / "out.png")
    picture = scene.render(321, 203, **view)
    assert picture.dtype == np.uint8 and picture.shape == (203, 321, 3)
    assert np.array_equal(picture, read_png(str(tmp_path / "out.png")))
    assert (picture.sum(axis=2) > 0).sum() >= 60 * 4 * 0.9  # most squares are in sight


def test_a_notebook_shows_the_start_view():
    scene = orbilume.Scene.square()
    shown = read_png(scene._repr_png_())
    assert np.array_equal(shown, scene.render(640, 360))
    lit = np.argwhere(shown.sum(axis=2) > 0)
    # The easy square's four 2 x 2 squares, 60 pixels per unit about (320, 180).
    assert len(lit) == 16
    assert set(map(tuple, shown[tuple(lit.T)])) == {(0, 255, 0)}


def test_views_that_are_not_views_are_refused():
    scene = orbilume.Scene.square()
    for bad, error in [
        ({"angles": (1, 2)}, ValueError),
        ({"zoom": float("nan")}, ValueError),
        ({"point_size": 7}, ValueError),
        ({"mode": "sepia"}, ValueError),
        ({"colour": "red"}, TypeError),
    ]:
        with pytest.raises(error):
            scene.render(64, 48, **bad)
    with pytest.raises(ValueError):
        scene.render(0, 48)


def test_movie_pictures_are_the_states_of_every_kth_step(tmp_path):
    scene = orbilume.Scene.sixty()
    reference = scene.copy()
    frames = tmp_path / "frames"
    frames.mkdir()
    assert orbilume.movie(scene, frames, 10, every=4, size=(160, 100), zoom=50, numbers=True) == 3
    assert scene.step_count == 10
    names = sorted(os.listdir(frames))
    assert names == ["frame00000.png", "frame00001.png", "frame00002.png"]
    for n, name in enumerate(names):
        if n:
            reference.step(4)
        assert np.array_equal(read_png(str(frames / name)), reference.render(160, 100, zoom=50, numbers=True)), name


def test_a_movie_ends_at_the_last_good_step_and_failures_keep_the_old_file(tmp_path, collision_scene):
    target = tmp_path / "run.mp4"
    with pytest.raises(orbilume.FloatFault) as fault:
        orbilume.movie(collision_scene, target, 10, every=3, size=(64, 48))
    assert fault.value.step == 5 and collision_scene.step_count == 4
    data = target.read_bytes()
    assert data[4:8] == b"ftyp"  # an MP4 file, put in place

    (tmp_path / "old.mp4").write_bytes(b"old")
    with pytest.raises(OSError, match="even"):
        orbilume.movie(orbilume.Scene.square(), tmp_path / "old.mp4", 5, size=(65, 48))
    assert (tmp_path / "old.mp4").read_bytes() == b"old"
    assert sorted(os.listdir(tmp_path)) == ["old.mp4", "run.mp4"]
