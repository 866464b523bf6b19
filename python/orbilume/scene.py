"""orbilume.Scene: one scene of sixty taon slots, stepped exactly as the window steps it."""

import os

import numpy as np

from . import _orbilume
from .exact import format_number, to_longdouble, to_longdouble_array
from .files import raise_file_error

__all__ = ["Scene", "FloatFault", "StopEvent", "diverge", "FORMULAS", "MODES"]

TAON_COUNT = _orbilume.TAON_COUNT
RECORD_SIZE = _orbilume.RECORD_SIZE

# The names step() takes, in the order the binding numbers them.
FORMULAS = ("E", "PE", "PES")
MODES = ("gravoscope", "taoscope")
# "(1+6)'", "(2)'" and "(3-:-5)'", the three summands of "PES".
LEAVE_OUT_SUMMANDS = (1, 2, 3)


class FloatFault(ArithmeticError):
    """A step failed with a floating-point fault (an invalid operation, a
    division by zero, an overflow or a non-finite value). The step was
    discarded whole: the scene holds the state after the last good step.

    step: the number of the failed step within the call of Scene.step (1-based).
    steps_done: the steps the call completed before it (step - 1).
    step_count: the scene's step counter after the last good step.
    """

    def __init__(self, step, of, step_count):
        self.step = step
        self.steps_done = step - 1
        self.step_count = step_count
        super().__init__(
            f"step {step} of {of} failed with a floating-point fault (an invalid operation, "
            f"a division by zero, an overflow or a non-finite value); the scene holds the "
            f"state after step {step - 1}"
        )

    def __reduce__(self):
        return (_float_fault, (self.step, self.args[0], self.step_count))


def _float_fault(step, message, step_count):
    fault = FloatFault.__new__(FloatFault)
    fault.step, fault.steps_done, fault.step_count = step, step - 1, step_count
    ArithmeticError.__init__(fault, message)
    return fault


class StopEvent:
    """The event a call of Scene.step(n, until=...) stopped at.

    step: the scene's step counter after the event step; message: "stopped
    at step 41,207: closest 0.0499993 (taons 3 and 7)"; reason: the part
    after the colon; value: the figure that met the condition
    (numpy.longdouble); pair: for closest, the pair (k, j), else None."""

    def __init__(self, step, message, reason, value, k, j):
        self.step = step
        self.message = message
        self.reason = reason
        self.value = value
        self.pair = (k, j) if k else None

    def __repr__(self):
        return f"<orbilume.StopEvent: {self.message}>"

    def __str__(self):
        return self.message


def _choice(value, names, what):
    if not isinstance(value, str):
        raise TypeError(f"{what} must be a str, not {type(value).__name__}")
    for index, name in enumerate(names):
        if value.lower() == name.lower():
            return index
    raise ValueError(f"unknown {what} {value!r} (expected {', '.join(names[:-1])} or {names[-1]})")


# The step counter as the window keeps it, 32 bits with sign; here it never
# goes below 0 or past this.
STEP_COUNT_MAX = 2**31 - 1
# The most threads a step may be asked for (the engine's own cap is lower).
THREADS_MAX = 2**31 - 1
_NO_LEAVE_OUT = (False, False, False)


def _thread_count(threads):
    """The thread count a step takes: None or 0 is automatic (0), else 1 to THREADS_MAX."""
    if threads is None:
        return 0
    if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)):
        raise TypeError("threads must be an int or None")
    if not 0 <= threads <= THREADS_MAX:
        raise ValueError(f"threads must be None or 0 (automatic) or 1 to 2**31 - 1, not {threads}")
    return int(threads)


def _law_flags(formula, cool, leave_out):
    """The formula's number, Cool and the three leave-out flags, checked:
    cool is a bool, and summands are left out of "PES" alone."""
    if cool is not False and cool is not True and not isinstance(cool, np.bool_):
        raise TypeError(f"cool must be a bool, not {type(cool).__name__}")
    index = _choice(formula, FORMULAS, "formula")
    if isinstance(leave_out, tuple) and not leave_out:
        return index, bool(cool), _NO_LEAVE_OUT
    flags = _leave_out_flags(leave_out)
    if index != 2 and any(flags):
        raise ValueError(f'leave_out applies to formula "PES" only, not to {FORMULAS[index]!r}')
    return index, bool(cool), flags


def _leave_out_flags(leave_out):
    if isinstance(leave_out, (str, bytes)):
        raise TypeError("leave_out takes a collection of the summand numbers 1, 2, 3")
    chosen = set()
    for item in leave_out:
        if isinstance(item, bool) or item not in LEAVE_OUT_SUMMANDS:
            raise ValueError(f"leave_out takes the summand numbers 1, 2 and 3, not {item!r}")
        chosen.add(int(item))
    return tuple(n in chosen for n in LEAVE_OUT_SUMMANDS)


def _read_only(array):
    array.setflags(write=False)
    return array


class Scene:
    """One scene: the time step, the fifteen law parameters and sixty taon
    slots (presence, position, velocity), held as the window holds a scene
    once it is open, with an engine of its own to step it.

    Values are numpy.longdouble, the 80-bit type of the program: nothing is
    rounded on the way in or out. Taon k (1..60) is row k - 1 of `present`,
    `positions` and `velocities`; group g (1..3) is row g - 1 of `params`,
    whose columns are A, B, C, D, F.

    The array properties return read-only copies, so that
    `scene.positions[3, 0] = x` raises instead of changing nothing; change a
    copy and assign it back (`p = scene.positions.copy(); p[3, 0] = x;
    scene.positions = p`). Setting positions or velocities brings every slot's
    next-step and plot values in line, as loading a scene does.

    Scene() is a scene of 3824 zero bytes: no taon present, every value 0.
    """

    __slots__ = ("_core",)

    def __init__(self):
        self._core = _orbilume.SceneCore()

    @classmethod
    def _wrap(cls, core):
        scene = cls.__new__(cls)
        scene._core = core
        return scene

    @classmethod
    def open(cls, path):
        """Reads a scene file (its first 3824 bytes). FileNotFoundError when it
        is missing, another OSError when it cannot be read or is too short."""
        record, failure = _orbilume.read_record(os.fsencode(path))
        if failure is not None:
            raise_file_error(failure, os.fspath(path))
        return cls._wrap(_orbilume.SceneCore.from_record(record))

    @classmethod
    def square(cls):
        """The easy square: four taons, Dt 0.001."""
        return cls._wrap(_orbilume.SceneCore.square())

    @classmethod
    def sixty(cls):
        """The sixty-taon sample scene: every slot present, parameters 1, 2.718,
        5, 10, 20 in every group, Dt 0.001; the same on every call."""
        return cls._wrap(_orbilume.SceneCore.sixty())

    @classmethod
    def sample(cls, name):
        """A sample scene that comes with the program, by its file name without
        ".tgrv" ("bound-pair", ...; samples() lists them), read from the
        installed share/orbilume/samples or, in a build tree, from the source
        tree's samples folder. KeyError for an unknown name."""
        return cls.open(_sample(name)["path"])

    @classmethod
    def from_bytes(cls, data):
        """The scene of a record (its first 3824 bytes); ValueError when shorter."""
        if isinstance(data, str):
            raise TypeError("from_bytes takes bytes, not str")
        return cls._wrap(_orbilume.SceneCore.from_record(bytes(memoryview(data))))

    def to_bytes(self):
        """The 3824-byte record a scene file holds."""
        return self._core.record()

    def save(self, path):
        """Writes the scene file through a temporary file and a rename, so that
        a failed save leaves the old file whole. OSError when it fails."""
        failure = self._core.save(os.fsencode(path))
        if failure is not None:
            raise_file_error(failure, os.fspath(path))

    def copy(self):
        """An independent scene with the same state and step count."""
        return self._wrap(self._core.copy())

    @property
    def dt(self):
        """The time step, a numpy.longdouble."""
        return self._core.dt()

    @dt.setter
    def dt(self, value):
        dt = to_longdouble(value, "dt")
        if dt != dt:
            raise ValueError("dt must be a number, not nan")
        self._core.set_dt(dt)

    @property
    def params(self):
        """The law parameters, 3 x 5: groups 1..3 by A, B, C, D, F."""
        return _read_only(self._core.params())

    @params.setter
    def params(self, value):
        self._core.set_params(to_longdouble_array(value, (3, 5), "params"))

    @property
    def present(self):
        """Which of the 60 slots hold a taon, 60 booleans."""
        return _read_only(self._core.present())

    @present.setter
    def present(self, value):
        array = np.asarray(value)
        if array.dtype.kind not in "biu":
            raise TypeError(f"present takes booleans, not {array.dtype}")
        if array.shape != (TAON_COUNT,):
            raise ValueError(f"present must have the shape ({TAON_COUNT},), not {array.shape}")
        self._core.set_present(array != 0)

    @property
    def positions(self):
        """The positions X, Y, Z of the 60 slots, 60 x 3."""
        return _read_only(self._core.positions())

    @positions.setter
    def positions(self, value):
        self._core.set_positions(to_longdouble_array(value, (TAON_COUNT, 3), "positions"))

    @property
    def velocities(self):
        """The velocities U, V, W of the 60 slots, 60 x 3."""
        return _read_only(self._core.velocities())

    @velocities.setter
    def velocities(self, value):
        self._core.set_velocities(to_longdouble_array(value, (TAON_COUNT, 3), "velocities"))

    @property
    def step_count(self):
        """Steps made since the scene was made or read (the window's "Time:");
        not stored in a scene file. The window counts in 32 bits with sign:
        here the count is 0 to 2**31 - 1, and step refuses to carry it
        further (set it back to 0 to go on)."""
        return self._core.step_count

    @step_count.setter
    def step_count(self, value):
        if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
            raise TypeError("step_count must be an int")
        if not 0 <= value <= STEP_COUNT_MAX:
            raise ValueError(f"step_count must be 0 to 2**31 - 1 (the window's 32-bit counter), not {value}")
        self._core.step_count = int(value)

    @property
    def time(self):
        """The simulated time of the steps counted so far, step_count * dt,
        a numpy.longdouble (the time step taken as it is now)."""
        return np.longdouble(self._core.step_count) * self._core.dt()

    def step(self, n=1, formula="E", mode="gravoscope", cool=False, leave_out=(), threads=None, until=None):
        """Makes n steps exactly as the window's run makes them, with the
        window's settings: the formula ("E", "PE", "PES"), the display mode
        ("gravoscope", "taoscope"), Cool (damping by 1 % per step) and the
        "PES" summands to leave out (1 is "(1+6)'", 2 is "(2)'", 3 is
        "(3-:-5)'"; "PES" only). threads: at most that many threads per step
        (None or 0: automatic, the processors allowed, fewer for few pairs; 1 to
        2**31 - 1 otherwise); the result does not depend on it.

        TypeError for a cool that is no bool; ValueError for a negative n,
        one that would carry step_count past 2**31 - 1, negative threads or
        more than 2**31 - 1, and summands left out of "E" or "PE".

        until: a condition, as tgrv run --until takes it ("closest < 0.05",
        "drift > 1e-6", "kinetic < X", "kinetic > X", "step >= N",
        "taon K.Q < X" / "> X" with Q one of x y z u v w, joined by "or"),
        evaluated on the exact figures after every step; "step" is the
        scene's step counter and the drift is counted from the state the
        call starts with. The call then stops after the first step after
        which it holds, leaves step_count at that step and returns its
        StopEvent; None when it did not hold (or without a condition). A
        malformed condition raises ValueError naming the place.

        Releases the GIL while it steps. Raises FloatFault when a step faults;
        the scene then holds the state after the last good step. Ctrl+C ends
        the call between two steps."""
        if n.__class__ is not int and (isinstance(n, bool) or not isinstance(n, (int, np.integer))):
            raise TypeError("n must be an int")
        if n < 0:
            raise ValueError(f"the number of steps must be 0 or more, not {n}")
        count = self._core.step_count
        if n > STEP_COUNT_MAX - count:
            raise ValueError(
                f"{n} steps would carry step_count past 2**31 - 1 (the window's 32-bit counter, now {count}); "
                "set step_count = 0 to go on"
            )
        threads = _thread_count(threads)
        formula_index, cool, flags = _law_flags(formula, cool, leave_out)
        if until is not None and not isinstance(until, str):
            raise TypeError("until must be a str or None")
        done, faulted, event = self._core.step(
            int(n),
            formula_index,
            _choice(mode, MODES, "mode"),
            cool,
            *flags,
            int(threads),
            until or "",
        )
        if faulted:
            raise FloatFault(done + 1, int(n), self._core.step_count)
        return None if event is None else StopEvent(*event)

    def render(self, width, height, **view):
        """The scene as the window draws it, as a numpy.uint8 array of shape
        (height, width, 3) (red, green, blue): the same pixels as
        `tgrv render FILE --steps 0 --size WIDTHxHEIGHT -o OUT.png` with the
        same view. The view keywords (angles, zoom, pan, fit, numbers, mode,
        point_size) are described in orbilume.picture; with none the picture
        is the window's start view, the origin at its middle."""
        from .picture import render

        return render(self.to_bytes(), width, height, **view)

    def _repr_png_(self):
        """A notebook's picture of the scene: 640 x 360, the start view."""
        from .picture import render_png

        return render_png(self.to_bytes(), 640, 360)

    def diagnostics(self, formula="E", mode="gravoscope", cool=False, leave_out=()):
        """The scene's figures under these settings (as step takes them), as a
        dict: "kinetic", "potential" and "total" energy, "momentum" and
        "centre" (3 values each), "closest_pair" ((k, j) or None with fewer
        than two present taons) and "closest_distance", "conserved" (whether
        this law conserves energy and momentum for this scene: every group
        holding a present taon has the same bits of the parameters the formula
        reads, and Cool is off) with its "reason" when not, "present_taons",
        "present_pairs", "coincident_pairs" and "finite" (every figure is
        finite). Numbers are numpy.longdouble; non-finite values in the scene
        come out as inf or nan, never as an exception."""
        formula_index, cool, flags = _law_flags(formula, cool, leave_out)
        return self._core.diagnostics(formula_index, _choice(mode, MODES, "mode"), cool, *flags)

    def __eq__(self, other):
        """Equal when both would write the same scene file, bit for bit (NaNs
        included); the step count is no part of a scene."""
        if not isinstance(other, Scene):
            return NotImplemented
        return self.to_bytes() == other.to_bytes()

    __hash__ = None  # a scene changes

    def __repr__(self):
        present = int(self.present.sum())
        return (
            f"<orbilume.Scene: {present} of {TAON_COUNT} taons present, "
            f"dt={format_number(self.dt)}, step_count={self.step_count}>"
        )

    def __reduce__(self):
        return (_restore, (self.to_bytes(), self.step_count))


def _installed_samples():
    # The package lies in <prefix>/lib/python3/dist-packages/orbilume.
    prefix = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..")
    return os.path.normpath(os.path.join(prefix, "share", "orbilume", "samples"))


def samples():
    """The sample scenes, as dicts: "name", "path", the "formula", "mode" and
    "leave_out" each is meant to be stepped with (Scene.step's arguments),
    and its "title". OSError when their list cannot be read."""
    listed, problem = _orbilume.sample_catalog(os.fsencode(_installed_samples()))
    if problem:
        raise OSError(problem)
    return [
        {"name": name, "path": os.fsdecode(path), "formula": FORMULAS[formula], "mode": MODES[mode],
         "leave_out": leave_out, "title": title}
        for name, path, formula, mode, leave_out, title in listed
    ]


def _sample(name):
    listed = samples()
    for s in listed:
        if s["name"] == name:
            return s
    raise KeyError(f"no sample scene is named {name!r} (there are {', '.join(s['name'] for s in listed)})")


def _restore(record, step_count):
    scene = Scene.from_bytes(record)
    scene.step_count = step_count
    return scene


def diverge(a, b, steps, every=1, formula="E", mode="gravoscope", cool=False, leave_out=(), threads=None):
    """Steps copies of scenes a and b in lockstep under the same law (as
    Scene.step takes it) and records how fast they part, as tgrv diverge
    does: rows for step 0, every `every`-th step and the last step when it is
    not one of those. Returns a dict of numpy arrays, one entry per row:
    "step" (int64), "max_ulp" (Python ints: the largest distance in units in
    the last place over the six values of every taon present in both),
    "taon" and "quantity" where it occurs (0 and "" while they agree),
    "position_distance" and "log10_position_distance" (longdouble), and
    "note" (a taon present in only one scene, a NaN, an infinity; "" when
    there is nothing to say). a and b are left as they are.

    Raises FloatFault when a step of either scene faults; its "rows" holds the
    dict of the rows made and "scene" which scene faulted ("a" or "b")."""
    for name, scene in (("a", a), ("b", b)):
        if not isinstance(scene, Scene):
            raise TypeError(f"{name} must be an orbilume.Scene")
    for name, value in (("steps", steps), ("every", every)):
        if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
            raise TypeError(f"{name} must be an int")
    threads = _thread_count(threads)
    formula_index, cool, flags = _law_flags(formula, cool, leave_out)
    step, max_ulp, taon, quantity, distance, log_distance, note, faulted, done = _orbilume.diverge(
        a._core,
        b._core,
        int(steps),
        int(every),
        formula_index,
        _choice(mode, MODES, "mode"),
        cool,
        *flags,
        int(threads),
    )
    rows = {
        "step": step,
        "max_ulp": np.array([int(t) for t in max_ulp], dtype=object),
        "taon": taon,
        "quantity": np.array(quantity, dtype=str),
        "position_distance": distance,
        "log10_position_distance": log_distance,
        "note": np.array(note, dtype=object),
    }
    if faulted:
        fault = FloatFault(done + 1, int(steps), done)
        fault.rows = rows
        fault.scene = "a" if faulted == 1 else "b"
        raise fault
    return rows
