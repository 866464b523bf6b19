"""Exact conversion of Python and numpy numbers to numpy.longdouble.

numpy.longdouble is the x87 80-bit type of a scene. Every value reaches it
without passing through a rounding step it does not need: floats widen
exactly, integers and number text are read with the program's own strict
number reader (the nearest value, exact below 2**64).
"""

import numbers

import numpy as np

from . import _orbilume

__all__ = ["parse_number", "format_number", "to_longdouble", "to_longdouble_array"]


def parse_number(text, decimal_separator="."):
    """Reads number text as the window's fields read it: an optional sign,
    digits, the separator, an optional exponent; the nearest longdouble.
    Raises ValueError ("'x' is not a valid floating point value") otherwise."""
    if not isinstance(text, str):
        raise TypeError(f"parse_number takes a str, not {type(text).__name__}")
    return _orbilume.parse_number(text, decimal_separator)


def format_number(value, decimal_separator="."):
    """Shows a value as the window shows numbers: 15 significant digits,
    fixed or scientific, INF, -INF or NAN."""
    return _orbilume.format_number(to_longdouble(value), decimal_separator)


def to_longdouble(value, what="value"):
    """value as a numpy.longdouble, exactly: numpy floats and Python floats
    widen, integers and str are read by parse_number. TypeError for bool and
    anything that is no real number."""
    if isinstance(value, np.longdouble):
        return value
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{what} must be a number, not a bool")
    if isinstance(value, str):
        return parse_number(value)
    if isinstance(value, (np.floating, float)):
        return np.longdouble(value)  # float16/32/64 widen exactly
    if isinstance(value, (np.integer, numbers.Integral)):
        return parse_number(str(int(value)))
    raise TypeError(f"{what} must be a real number, not {type(value).__name__}")


def to_longdouble_array(value, shape, what):
    """value as a new longdouble array of this shape, every element converted
    exactly (see to_longdouble). ValueError for another shape."""
    if isinstance(value, np.ndarray) and value.dtype.kind in "fiu":
        # Floats widen exactly, and 64-bit integers fit the 64-bit significand.
        array = value.astype(np.longdouble)
    else:
        # Element by element, so that a list mixing large integers and floats
        # is not first rounded to one float64 array.
        objects = np.asarray(value, dtype=object)
        array = np.empty(objects.shape, dtype=np.longdouble)
        for index, element in np.ndenumerate(objects):
            array[index] = to_longdouble(element, what)
    if array.shape != tuple(shape):
        raise ValueError(f"{what} must have the shape {tuple(shape)}, not {array.shape}")
    return array
