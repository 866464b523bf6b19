"""Movies of runs: a scene stepped and drawn every few steps, as the
window's File > Export Movie does. The view keywords are those of
orbilume.picture."""

import os

import numpy as np

from . import _orbilume
from .files import raise_file_error
from .picture import picture_size, render_view
from .scene import FloatFault, Scene

__all__ = ["movie"]


def movie(
    scene,
    path,
    steps,
    every=1,
    size=(1280, 720),
    fps=30,
    trails=0,
    formula="E",
    mode="gravoscope",
    cool=False,
    leave_out=(),
    threads=None,
    **view,
):
    """Makes `steps` steps of the scene (as Scene.step, with the law
    settings given; the scene is stepped) and draws a picture every `every`
    steps, from the scene as it is (step 0) on: into a movie when path ends
    in ".mp4" (H.264) or ".webm" (VP9), or as numbered PNG pictures
    frame00000.png, ... when path is a folder. size is (width, height) in
    pixels (even numbers for a movie), fps the movie's frame rate, trails the
    number of moves each taon's trail shows (0: none). The view keywords are
    those of Scene.render; mode gives the law's signs and the colours.

    The movie is written through a temporary file and a rename: it appears
    whole once the run is done, and a call that fails or is interrupted
    (Ctrl+C) leaves an older file of that name as it was. Returns the number
    of pictures. A floating-point fault ends the run: the movie ends with the
    state after the last good step, and FloatFault is raised after it was
    written."""
    if not isinstance(scene, Scene):
        raise TypeError("scene must be an orbilume.Scene")
    for name, value in (("steps", steps), ("every", every), ("fps", fps), ("trails", trails)):
        if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
            raise TypeError(f"{name} must be an int")
    if steps < 0 or every < 1 or trails < 0 or trails == 1:
        raise ValueError("steps is 0 or more, every 1 or more, trails 0 or 2 or more")
    width, height = picture_size(*_pair_of_ints(size))
    view_tuple, fit = render_view(mode=mode, **view)
    writer = _orbilume.MovieWriter(width, height, int(fps), int(every), view_tuple, fit, int(trails))
    target = os.fsencode(path)
    failure = writer.open(target, scene.to_bytes())
    if failure is not None:
        raise_file_error(failure, path)
    # One step at a time with trails, which follow every step; else a
    # picture's worth of steps per call.
    stride = 1 if trails else int(every)
    made = 0
    fault = None
    while made < steps:
        n = min(stride, int(steps) - made)
        try:
            scene.step(n, formula=formula, mode=mode, cool=cool, leave_out=leave_out, threads=threads)
        except FloatFault as error:
            made += error.steps_done
            fault = FloatFault(made + 1, int(steps), error.step_count)
            break
        made += n
        failure = writer.step(made, scene.to_bytes())
        if failure is not None:
            raise_file_error(failure, path)
    failure = writer.finish(made, scene.to_bytes(), fault is not None)
    if failure is not None:
        raise_file_error(failure, path)
    if fault is not None:
        raise fault
    return writer.frames


def _pair_of_ints(size):
    try:
        width, height = size
    except (TypeError, ValueError):
        raise TypeError("size is (width, height)") from None
    return width, height
