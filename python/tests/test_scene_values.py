"""Values in and out of a Scene: exact through numpy, files, errors."""

import os
import pickle

import numpy as np
import pytest

import orbilume

RECORD = orbilume.RECORD_SIZE


def ext(significand, exponent, negative=False):
    """The 10-byte scene-file encoding of an x87 value from its fields."""
    sign_exponent = exponent | (0x8000 if negative else 0)
    return significand.to_bytes(8, "little") + sign_exponent.to_bytes(2, "little")


# Every kind of x87 value a scene file can hold.
SPECIAL = [
    ext(0, 0),  # +0
    ext(0, 0, negative=True),  # -0
    ext(1 << 63, 0x7FFF),  # +inf
    ext(1 << 63, 0x7FFF, negative=True),  # -inf
    ext((3 << 62) | 0x123456789A, 0x7FFF),  # quiet NaN with a payload
    ext((3 << 62) | 1, 0x7FFF, negative=True),  # negative quiet NaN
    ext((1 << 63) | 0x2BCDEF0123456789, 0x7FFF),  # signalling NaN with a payload
    ext(1, 0),  # smallest subnormal
    ext((1 << 63) - 1, 0, negative=True),  # largest subnormal
    ext(1 << 63, 1),  # smallest normal
    ext((1 << 64) - 1, 0x7FFE),  # largest finite
    ext(1 << 63, 0x3FFF),  # 1
    bytes.fromhex("3BDF4F8D976E1283F53F"),  # 0.001
]


def special_record():
    """A record with the special values spread over every field and taon."""
    values = [SPECIAL[i % len(SPECIAL)] for i in range(16 + 360)]
    present = bytes(i % 2 for i in range(60))
    return b"".join(values) + present + bytes(4)


def encodings(array):
    """The 10 significant bytes of each longdouble of an array, in order."""
    raw = np.ascontiguousarray(array).reshape(-1).view(np.uint8).reshape(-1, 16)
    return [bytes(row[:10]) for row in raw]


def test_every_value_goes_through_numpy_bit_for_bit():
    record = special_record()
    scene = orbilume.Scene.from_bytes(record)
    assert scene.to_bytes() == record

    # What numpy holds are the file's values themselves.
    assert encodings(np.array(scene.dt)) == [record[0:10]]
    assert encodings(scene.params) == [record[10 + 10 * i : 20 + 10 * i] for i in range(15)]
    xyz = [record[160 + 600 * axis + 10 * k : 170 + 600 * axis + 10 * k] for k in range(60) for axis in range(3)]
    uvw = [record[1960 + 600 * axis + 10 * k : 1970 + 600 * axis + 10 * k] for k in range(60) for axis in range(3)]
    assert encodings(scene.positions) == xyz
    assert encodings(scene.velocities) == uvw
    assert list(scene.present) == [bool(i % 2) for i in range(60)]

    # And they go back in through the setters unchanged.
    rebuilt = orbilume.Scene()
    rebuilt.dt = scene.dt
    rebuilt.params = scene.params
    strided = np.zeros((60, 6), dtype=np.longdouble)
    strided[:, ::2] = scene.positions
    rebuilt.positions = strided[:, ::2]
    rebuilt.velocities = scene.velocities
    rebuilt.present = scene.present
    assert rebuilt.to_bytes() == record
    assert pickle.loads(pickle.dumps(scene)).to_bytes() == record
    assert scene.copy().to_bytes() == record


@pytest.mark.parametrize(
    "value,encoding",
    [
        (0.1, ext(0xCCCCCCCCCCCCD000, 0x3FFB)),  # the double 0.1, widened
        ("0.1", ext(0xCCCCCCCCCCCCCCCD, 0x3FFB)),  # the text 0.1, read to the nearest
        (np.float32(0.1), ext(0xCCCCCD0000000000, 0x3FFB)),
        (2**64 - 1, ext((1 << 64) - 1, 0x403E)),  # integers exactly
        (-(2**63), ext(1 << 63, 0x403E, negative=True)),
        (np.uint64(2**64 - 1), ext((1 << 64) - 1, 0x403E)),
        (-0.0, ext(0, 0, negative=True)),
        (float("inf"), ext(1 << 63, 0x7FFF)),
        ("-4e-4951", ext(1, 0, negative=True)),  # text down to the smallest subnormal
    ],
)
def test_numbers_are_converted_exactly(value, encoding):
    scene = orbilume.Scene()
    scene.dt = value
    assert scene.to_bytes()[0:10] == encoding


def test_arrays_are_converted_exactly():
    scene = orbilume.Scene()
    positions = [[2**64 - 1, 0.1, "0.1"]] + [[0, 0, 0]] * 59  # no trip through one float64 array
    scene.positions = positions
    assert encodings(scene.positions)[:3] == [
        ext((1 << 64) - 1, 0x403E),
        ext(0xCCCCCCCCCCCCD000, 0x3FFB),
        ext(0xCCCCCCCCCCCCCCCD, 0x3FFB),
    ]
    scene.params = (np.arange(15, dtype=np.uint64) << np.uint64(59)).reshape(3, 5) + np.uint64(1)
    assert encodings(scene.params)[14] == ext(((14 << 59) + 1) << 1, 0x403D)  # 63 significant bits, exact
    scene.velocities = np.full((60, 6), 0.1, dtype=np.float64)[:, ::2]  # strided
    assert encodings(scene.velocities)[59 * 3 + 2] == ext(0xCCCCCCCCCCCCD000, 0x3FFB)


def test_parse_number_reads_as_the_fields_read():
    assert encodings(np.array(orbilume.parse_number("0.001")))[0] == bytes.fromhex("3BDF4F8D976E1283F53F")
    assert orbilume.parse_number("2,5", decimal_separator=",") == 2.5
    assert orbilume.format_number(orbilume.parse_number("0.1")) == "0.1"
    for text in ("", ".", ".5e", "1e99999", "inf", "nan", "0x10", " 1", "1_0"):
        with pytest.raises(ValueError, match="is not a valid floating point value"):
            orbilume.parse_number(text)


def test_files_round_trip_and_save_atomically(tmp_path):
    record = special_record()
    path = tmp_path / "scene.tgrv"
    path.write_bytes(b"old")
    orbilume.Scene.from_bytes(record).save(path)
    assert path.read_bytes() == record
    assert os.listdir(tmp_path) == ["scene.tgrv"]  # nothing left beside it
    assert orbilume.Scene.open(path).to_bytes() == record
    assert orbilume.Scene.open(str(path)) == orbilume.Scene.from_bytes(record)

    # A longer file is read from its first record, as the window reads it.
    path.write_bytes(record + b"more")
    assert orbilume.Scene.open(path).to_bytes() == record
    assert orbilume.Scene.from_bytes(bytearray(record + b"x")).to_bytes() == record
    # A presence byte other than 0 or 1 means present and is stored as 1.
    flagged = bytearray(record)
    flagged[3760] = 5
    assert orbilume.Scene.from_bytes(flagged).to_bytes()[3760] == 1


def test_file_errors_are_os_errors_with_the_file(tmp_path):
    short = tmp_path / "short.tgrv"
    short.write_bytes(bytes(RECORD - 1))
    missing_folder = tmp_path / "no-such-folder" / "scene.tgrv"
    cases = [
        (lambda: orbilume.Scene.open(tmp_path / "missing.tgrv"), FileNotFoundError, tmp_path / "missing.tgrv"),
        (lambda: orbilume.Scene.open(tmp_path), IsADirectoryError, tmp_path),
        (lambda: orbilume.Scene.open(short), orbilume.SceneFileError, short),
        (lambda: orbilume.Scene.square().save(missing_folder), FileNotFoundError, missing_folder),
        (lambda: orbilume.Scene.square().save(tmp_path), IsADirectoryError, tmp_path),
    ]
    for call, kind, path in cases:
        with pytest.raises(kind) as error:
            call()
        assert isinstance(error.value, OSError)
        assert error.value.filename == str(path)
        assert str(path) in str(error.value)
    with pytest.raises(OSError, match="Read beyond end of file"):
        orbilume.Scene.open(short)


def test_bad_arguments_raise_and_change_nothing():
    scene = orbilume.Scene.sixty()
    before = scene.to_bytes()

    def set_attribute(name, value):
        return lambda: setattr(scene, name, value)

    def step(**options):
        return lambda: scene.step(**options)

    def unpickle_with_count(count):
        restore, (record, _) = scene.__reduce__()
        return lambda: restore(record, count)

    def write_in_place():
        scene.positions[3, 0] = 1

    cases = [
        (lambda: orbilume.Scene.from_bytes(bytes(RECORD - 1)), ValueError, "3824"),
        (lambda: orbilume.Scene.from_bytes("text"), TypeError, "bytes"),
        (step(formula="EXP"), ValueError, "unknown formula 'EXP'"),
        (step(mode="kaleidoscope"), ValueError, "unknown mode"),
        (step(leave_out=[4]), ValueError, "1, 2 and 3"),
        (step(leave_out="12"), TypeError, "leave_out"),
        (step(n=-1), ValueError, "0 or more"),
        (step(n=2.5), TypeError, "int"),
        (set_attribute("positions", np.zeros((59, 3))), ValueError, r"\(60, 3\)"),
        (set_attribute("velocities", np.zeros((60, 3, 1))), ValueError, r"\(60, 3\)"),
        (set_attribute("params", np.zeros((5, 3))), ValueError, r"\(3, 5\)"),
        (set_attribute("present", np.ones(59, dtype=bool)), ValueError, r"\(60,\)"),
        (set_attribute("present", np.ones(60)), TypeError, "booleans"),
        (set_attribute("positions", np.zeros((60, 3), dtype=complex)), TypeError, "real number"),
        (set_attribute("dt", "abc"), ValueError, "'abc' is not a valid floating point value"),
        (set_attribute("dt", True), TypeError, "bool"),
        (set_attribute("dt", None), TypeError, "real number"),
        (set_attribute("step_count", 2**31), ValueError, "32-bit"),
        (set_attribute("step_count", -1), ValueError, "0 to 2"),
        (set_attribute("dt", float("nan")), ValueError, "nan"),
        (set_attribute("dt", np.longdouble("nan")), ValueError, "nan"),
        (set_attribute("dt", "nan"), ValueError, "not a valid"),
        (step(cool="false"), TypeError, "cool must be a bool"),
        (step(cool=2), TypeError, "cool must be a bool"),
        (step(cool="yes"), TypeError, "cool must be a bool"),
        (lambda: scene.diagnostics(cool=1), TypeError, "cool must be a bool"),
        (step(threads=-1), ValueError, "threads"),
        (step(threads=2**31), ValueError, "threads"),
        (step(threads=2**64), ValueError, "threads"),
        (step(n=2**63), ValueError, "step_count past"),
        (step(n=2**31), ValueError, "step_count past"),
        (step(formula="E", leave_out=(1,)), ValueError, '"PES" only'),
        (step(formula="PE", leave_out=[2, 3]), ValueError, '"PES" only'),
        (lambda: scene.diagnostics(formula="PE", leave_out=(1,)), ValueError, '"PES" only'),
        (unpickle_with_count(-5), ValueError, "0 to 2"),
        (write_in_place, ValueError, "read-only"),
    ]
    for call, kind, text in cases:
        with pytest.raises(kind, match=text):
            call()
    assert scene.to_bytes() == before and scene.step_count == 0


def test_equality_copies_and_repr():
    a = orbilume.Scene.sixty()
    b = a.copy()
    assert a == b and a is not b
    b.step(2)
    assert a != b and a.step_count == 0 and b.step_count == 2
    # Equal when they would write the same file; the count is no part of it.
    assert orbilume.Scene.from_bytes(b.to_bytes()) == b
    nan = orbilume.Scene.from_bytes(special_record())
    assert nan == nan.copy()  # bitwise: NaNs are equal to themselves
    assert a != "scene"
    assert repr(b) == "<orbilume.Scene: 60 of 60 taons present, dt=0.001, step_count=2>"
    assert pickle.loads(pickle.dumps(b)).step_count == 2
    with pytest.raises(TypeError):
        hash(a)


def test_version_and_simulated_time():
    assert orbilume.__version__ and orbilume.__version__[0].isdigit()
    scene = orbilume.Scene.square()
    assert scene.time == 0 and isinstance(scene.time, np.longdouble)
    scene.step(3, cool=np.bool_(True))
    assert scene.time == np.longdouble(3) * scene.dt
