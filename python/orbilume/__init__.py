"""Orbilume's exact core as a Python module.

Scenes of sixty taon slots in 80-bit extended precision (numpy.longdouble),
read and written as the program's 3824-byte scene files and stepped exactly
as the window steps them. Parameter sweeps over a Dask cluster:
``python3 -m orbilume.sweep SWEEP.toml --out DIR``.
"""

from ._orbilume import RECORD_SIZE, TAON_COUNT
from ._orbilume import __version__
from .exact import format_number, parse_number
from .files import SceneFileError
from .movies import movie
from .scene import FORMULAS, MODES, FloatFault, Scene, StopEvent, diverge, samples

__all__ = [
    "__version__",
    "Scene",
    "samples",
    "FloatFault",
    "StopEvent",
    "diverge",
    "movie",
    "SceneFileError",
    "parse_number",
    "format_number",
    "FORMULAS",
    "MODES",
    "RECORD_SIZE",
    "TAON_COUNT",
]
