"""Pictures of scenes, drawn as the window draws them.

The view keywords, the same for Scene.render and movie (orbilume.movies):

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

import numpy as np

from . import _orbilume
from .exact import to_longdouble

__all__ = ["render", "render_png", "render_view"]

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


def picture_size(width, height):
    """The picture's width and height as ints; TypeError for anything else."""
    for name, value in (("width", width), ("height", height)):
        if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
            raise TypeError(f"{name} must be an int")
    return int(width), int(height)


def render(record, width, height, **view):
    """The picture of a scene record, uint8 (height, width, 3)."""
    width, height = picture_size(width, height)
    return _orbilume.render(record, width, height, *render_view(**view))


def render_png(record, width, height, **view):
    """The same picture as PNG bytes."""
    width, height = picture_size(width, height)
    return _orbilume.render_png(record, width, height, *render_view(**view))
