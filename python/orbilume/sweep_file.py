"""Reading a sweep file: the base scene, the step count and the points.

A sweep file is TOML::

    base = "start.tgrv"        # a scene file, relative to this file's folder
    steps = 1000
    threads_per_point = 1      # optional; 0 is automatic (the rule of the window and tgrv run)
    [grid]                     # the cartesian product of these lists
    dt = [0.001, 0.002]
    B1 = [1, 2.718]
    formula = ["E", "PES"]
    [[points]]                 # optional: more points, one table each
    dt = 0.0005
    B1 = 3

Numbers go from their decimal text straight to the 80-bit value with the
program's own number reader, as typing the text into a field would: never
through a double.
"""

import hashlib
import itertools
import os
import tomllib
from dataclasses import dataclass

from .exact import parse_number
from .scene import FORMULAS, MODES, Scene

__all__ = ["SweepFileError", "Setting", "Point", "Sweep", "read_sweep", "GRID_KEYS"]

PARAMETER_NAMES = "ABCDF"
PARAMETER_KEYS = tuple(f"{name}{group}" for group in (1, 2, 3) for name in PARAMETER_NAMES)
NUMBER_KEYS = ("dt",) + PARAMETER_KEYS
GRID_KEYS = NUMBER_KEYS + ("formula", "mode", "cool")
TOP_LEVEL_KEYS = ("base", "steps", "threads_per_point", "grid", "points")


class SweepFileError(ValueError):
    """A sweep file that cannot be used; the message names the file and the reason."""


# The most points a sweep may have unless the caller raises it (--max-points).
MAX_POINTS = 10**6
# The largest step count and thread count a point may ask for: a scene's step
# counter and the engine's thread setting are 32 bits with sign.
STEPS_MAX = 2**31 - 1
THREADS_MAX = 2**31 - 1


class _FloatText:
    """A TOML float as written, kept as text until its key is known."""

    __slots__ = ("text",)

    def __init__(self, text):
        self.text = text

    def __repr__(self):
        return self.text


@dataclass(frozen=True)
class Setting:
    """One setting of a point: the key, its value as written in the sweep
    file and the value it stands for (numpy.longdouble, str or bool)."""

    key: str
    text: str
    value: object


@dataclass(frozen=True)
class Point:
    """One point of a sweep, numbered from 1 in the order of the sweep file."""

    number: int
    settings: tuple

    @property
    def file(self):
        """Where the point's final scene goes, relative to the output folder."""
        return f"points/{self.number:05d}.tgrv"

    def text_of(self, key):
        """The value of key as written in the sweep file; "" when the point has no such setting."""
        for setting in self.settings:
            if setting.key == key:
                return setting.text
        return ""

    def values(self):
        """(key, value) pairs: what a worker needs to make the point."""
        return tuple((s.key, s.value) for s in self.settings)


@dataclass(frozen=True)
class Sweep:
    """A sweep file read and checked."""

    path: str
    base_path: str
    base_record: bytes
    steps: int
    threads_per_point: int
    keys: tuple  # the setting keys in their column order
    points: tuple

    def fingerprint(self):
        """A digest of everything that decides the results: the base scene,
        the step count and every point's settings as written."""
        digest = hashlib.sha256()
        digest.update(self.base_record)
        digest.update(f"steps={self.steps}\n".encode())
        for point in self.points:
            digest.update(f"{point.number}".encode())
            for setting in point.settings:
                digest.update(f"\t{setting.key}={setting.text}".encode())
            digest.update(b"\n")
        return digest.hexdigest()


def apply_settings(scene, values):
    """Sets the point's dt and parameters in scene; returns the keyword
    arguments of Scene.step for its formula, mode and cool (the others keep
    step's defaults)."""
    options = {}
    params = None
    for key, value in values:
        if key == "dt":
            scene.dt = value
        elif key in PARAMETER_KEYS:
            if params is None:
                params = scene.params.copy()
            params[int(key[1]) - 1, PARAMETER_NAMES.index(key[0])] = value
        else:
            options[key] = value
    if params is not None:
        scene.params = params
    return options


def _number(key, value, where):
    if isinstance(value, bool) or not isinstance(value, (int, _FloatText)):
        raise SweepFileError(f"{where}: {key} takes numbers, not {_shown(value)}")
    text = str(value) if isinstance(value, int) else value.text
    try:
        # TOML allows underscores between digits; the number reader does not.
        number = parse_number(text.replace("_", ""))
    except ValueError:
        raise SweepFileError(
            f"{where}: {key} = {text} is no number the program reads (a finite number within the 80-bit range)"
        ) from None
    return Setting(key, text, number)


def _name(key, value, names, where):
    if not isinstance(value, str):
        raise SweepFileError(f"{where}: {key} takes one of {', '.join(names)}, not {_shown(value)}")
    for name in names:
        if value.lower() == name.lower():
            return Setting(key, value, name)
    raise SweepFileError(f"{where}: unknown {key} {value!r} (expected {', '.join(names[:-1])} or {names[-1]})")


def _shown(value):
    """A value as the message shows it: as written for a float, short for a
    list or table (a nested one shows its kind, not its whole depth)."""
    if isinstance(value, _FloatText):
        return value.text
    if isinstance(value, list):
        return "a list" if any(isinstance(v, (list, dict)) for v in value) else repr(value)
    if isinstance(value, dict):
        return "a table"
    if isinstance(value, int) and not isinstance(value, bool) and abs(value) >= 10**30:
        return f"an integer of {len(str(abs(value))) if abs(value) < 10**4000 else 'over 4000'} digits"
    return repr(value)


def _setting(key, value, where):
    if key in NUMBER_KEYS:
        return _number(key, value, where)
    if key == "formula":
        return _name(key, value, FORMULAS, where)
    if key == "mode":
        return _name(key, value, MODES, where)
    if key == "cool":
        if not isinstance(value, bool):
            raise SweepFileError(f"{where}: cool takes true or false, not {_shown(value)}")
        return Setting(key, "true" if value else "false", value)
    raise SweepFileError(f"{where}: unknown setting {key!r} (expected dt, A1 ... F3, formula, mode or cool)")


def _whole_number(table, key, default, largest, where):
    value = table.get(key, default)
    if value is None:
        raise SweepFileError(f"{where}: missing {key}")
    if isinstance(value, bool) or not isinstance(value, int) or not 0 <= value <= largest:
        raise SweepFileError(f"{where}: {key} takes a whole number 0 to {largest}, not {_shown(value)}")
    return value


def _point_count(path, grid, extra, max_points):
    """The number of points, from the list lengths alone, refused above max_points
    before a single point is made."""
    count = len(extra)
    if grid:
        product = 1
        for values in grid.values():
            product *= len(values) if isinstance(values, list) else 1
        count += product
    if count > max_points:
        raise SweepFileError(
            f"{path}: {count} points, more than the {max_points} a sweep may have "
            f"(raise the bound with --max-points)"
        )
    return count


def read_sweep(path, max_points=MAX_POINTS):
    """Reads and checks the sweep file at path and the base scene it names.
    SweepFileError for a file that is no valid sweep or has more than
    max_points points; OSError when the sweep file or the base scene cannot
    be read."""
    path = os.fspath(path)
    with open(path, "rb") as handle:
        text = handle.read()
    try:
        table = tomllib.loads(text.decode("utf-8"), parse_float=_FloatText)
    except (UnicodeDecodeError, tomllib.TOMLDecodeError) as error:
        raise SweepFileError(f"{path}: {error}") from None
    except RecursionError:
        raise SweepFileError(f"{path}: arrays or tables nested too deeply") from None
    except ValueError:  # an integer of more digits than Python converts
        raise SweepFileError(f"{path}: an integer of too many digits (thousands)") from None

    for key in table:
        if key not in TOP_LEVEL_KEYS:
            raise SweepFileError(f"{path}: unknown key {key!r} (expected {', '.join(TOP_LEVEL_KEYS)})")
    base = table.get("base")
    if not isinstance(base, str) or not base:
        raise SweepFileError(f"{path}: base must name a scene file")
    steps = _whole_number(table, "steps", None, STEPS_MAX, path)
    threads = _whole_number(table, "threads_per_point", 1, THREADS_MAX, path)

    grid = table.get("grid")
    extra = table.get("points", [])
    if grid is None and not extra:
        raise SweepFileError(f"{path}: nothing to sweep (no [grid] and no [[points]])")
    if grid is not None and not isinstance(grid, dict):
        raise SweepFileError(f"{path}: grid must be a table")
    if not isinstance(extra, list) or not all(isinstance(p, dict) for p in extra):
        raise SweepFileError(f"{path}: points must be an array of tables ([[points]])")
    _point_count(path, grid, extra, max_points)

    settings_lists = []
    for key, values in (grid or {}).items():
        if not isinstance(values, list) or not values:
            raise SweepFileError(f"{path}: grid {key} takes a non-empty list of values")
        settings_lists.append([_setting(key, v, f"{path}: grid") for v in values])
    combinations = list(itertools.product(*settings_lists)) if grid is not None else []
    for index, point in enumerate(extra, start=1):
        combinations.append(tuple(_setting(k, v, f"{path}: points[{index}]") for k, v in point.items()))

    keys = []
    for combination in combinations:
        for setting in combination:
            if setting.key not in keys:
                keys.append(setting.key)
    points = tuple(Point(number, tuple(c)) for number, c in enumerate(combinations, start=1))

    base_path = os.path.join(os.path.dirname(os.path.abspath(path)), base)
    base_record = Scene.open(base_path).to_bytes()
    return Sweep(path, base_path, base_record, steps, threads, tuple(keys), points)
