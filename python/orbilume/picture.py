"""Pictures and movies of scenes, drawn as the window draws them.

The view keywords, the same for Scene.render and movie:

- angles: (theta, psi, phi), the view angles in radians; phi turns about the
  upright screen axis, theta tilts, psi turns within the screen ((0, 0, 0)).
- zoom: the view's Scale: a unit of length is zoom / 2 pixels (120).
- pan: (x, y), the picture moved x pixels right and y down ((0, 0)).
- fit: choose zoom and pan so that every taon shows, as View > Fit Scene
  does (False).
- numbers: label every taon with its number (False).
- mode: the colours, "gravoscope" by group or "taoscope" by parity
  ("gravoscope").
- point_size: a taon's square is that many pixels wide, 1 to 6 (2).

With none of them a picture is the window's start view, the origin at the
middle of the picture, and the same pixels as `tgrv render` draws.
"""

import os

import numpy as np

from . import _orbilume
from .exact import to_longdouble
from .files import raise_file_error

__all__ = ["movie", "render_view"]

MODES = ("gravoscope", "taoscope")
POINT_SIZES = range(1, 7)


def _pair(value, count, what):
    try:
        items = tuple(value)
    except TypeError:
        raise TypeError(f"{what} takes {count} numbers") from None
    if len(items) != count:
        raise ValueError(f"{what} takes {count} numbers, not {len(items)}")
    result = tuple(to_longdouble(item, what) for item in items)
    if not all(np.isfinite(item) for item in result):
        raise ValueError(f"{what} takes finite numbers")
    return result


def render_view(angles=(0, 0, 0), zoom=120, pan=(0, 0), fit=False, numbers=False, mode="gravoscope", point_size=2):
    """The view keywords checked, as the binding takes them: (view tuple, fit)."""
    theta, psi, phi = _pair(angles, 3, "angles")
    (scale,) = _pair((zoom,), 1, "zoom")
    pan_x, pan_y = _pair(pan, 2, "pan")
    if not isinstance(mode, str) or mode.lower() not in MODES:
        raise ValueError(f"mode is 'gravoscope' or 'taoscope', not {mode!r}")
    if isinstance(point_size, bool) or not isinstance(point_size, (int, np.integer)) or point_size not in POINT_SIZES:
        raise ValueError(f"point_size is a whole number 1 to 6, not {point_size!r}")
    view = (theta, psi, phi, scale, pan_x, pan_y, bool(numbers), MODES.index(mode.lower()), int(point_size))
    return view, bool(fit)


def _size(width, height):
    for name, value in (("width", width), ("height", height)):
        if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
            raise TypeError(f"{name} must be an int")
    return int(width), int(height)


def render(record, width, height, **view):
    """The picture of a scene record, uint8 (height, width, 3)."""
    width, height = _size(width, height)
    return _orbilume.render(record, width, height, *render_view(**view))


def render_png(record, width, height, **view):
    """The same picture as PNG bytes."""
    width, height = _size(width, height)
    return _orbilume.render_png(record, width, height, *render_view(**view))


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
    from .scene import FloatFault, Scene

    if not isinstance(scene, Scene):
        raise TypeError("scene must be an orbilume.Scene")
    for name, value in (("steps", steps), ("every", every), ("fps", fps), ("trails", trails)):
        if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
            raise TypeError(f"{name} must be an int")
    if steps < 0 or every < 1 or trails < 0 or trails == 1:
        raise ValueError("steps is 0 or more, every 1 or more, trails 0 or 2 or more")
    width, height = _size(*_pair_of_ints(size))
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
