#!/usr/bin/python3
# Writes the sample scenes of this folder. Run from the top of the tree after
# `make build`:  PYTHONPATH=build/default/python /usr/bin/python3 samples/make-samples.py
# The scenes are plain values (no randomness), so the files come out the same
# every time; each is checked to move and not fault by tests/tools/SamplesTest.
import math
import os

import numpy as np

from orbilume import Scene

L = np.longdouble
HERE = os.path.dirname(os.path.abspath(__file__))
EQUAL_GROUPS = [[1, 1, 2, 3, 4]] * 3  # every group alike: the law conserves energy


def scene(taons, params=EQUAL_GROUPS, dt="0.001"):
    """taons: {slot: (position, velocity)}, slots counted from 1."""
    s = Scene()
    positions = np.zeros((60, 3), dtype=L)
    velocities = np.zeros((60, 3), dtype=L)
    present = np.zeros(60, dtype=bool)
    for slot, (p, v) in taons.items():
        positions[slot - 1] = [L(str(x)) for x in p]
        velocities[slot - 1] = [L(str(x)) for x in v]
        present[slot - 1] = True
    s.positions = positions
    s.velocities = velocities
    s.present = present
    s.params = np.array(params, dtype=L)
    s.dt = L(dt)
    return s


def rounded(x):
    return round(x, 6)


def bound_pair():
    # Under "E" with A = B = 1 two taons a distance 1 apart attract with
    # exp(-1); 0.85 of the circular speed makes the orbit an ellipse.
    v = rounded(0.85 * math.sqrt(math.exp(-1) / 2))
    return scene({1: ((-0.5, 0, 0), (0, -v, 0)), 31: ((0.5, 0, 0), (0, v, 0))})


def three_taon_orbit():
    # An equilateral triangle of side 1, one taon of each group, turning a
    # little slower than a circle would and tilting out of its plane.
    v = 0.97 * math.sqrt(math.exp(-1))
    r = 1 / math.sqrt(3)
    taons = {}
    for i, slot in enumerate((1, 31, 51)):
        a = 2 * math.pi * i / 3
        taons[slot] = ((rounded(r * math.cos(a)), rounded(r * math.sin(a)), 0),
                       (rounded(-v * math.sin(a)), rounded(v * math.cos(a)), rounded(0.02 * (i - 1))))
    return scene(taons)


def pes_cluster():
    # Twelve taons at rest on a 3 x 2 x 2 grid of spacing 2.1, pushed a
    # little off it: the "PES" shells near r = 1, 2, 3, 4 hold it together
    # and make it breathe.
    jitter = [0.07, -0.05, 0.03, -0.08, 0.06, -0.02, 0.04, -0.06, 0.08, -0.03, 0.05, -0.07]
    taons = {}
    n = 0
    for i in range(3):
        for j in range(2):
            for k in range(2):
                d = jitter[n]
                taons[[1, 2, 3, 4, 31, 32, 33, 34, 51, 52, 53, 54][n]] = (
                    (rounded(2.1 * i - 2.1 + d), rounded(2.1 * j - 1.05 - d / 2), rounded(2.1 * k - 1.05 + d / 3)),
                    (0, 0, 0))
                n += 1
    return scene(taons)


def taoscope_cube():
    # Eight taons on the corners of a cube of side 0.8, odd and even slots on
    # alternate corners: in Taoscope unlike parities attract and like ones
    # repel, so the cube holds together and wobbles.
    corners = [(x, y, z) for x in (0, 1) for y in (0, 1) for z in (0, 1)]
    odd = [c for c in corners if sum(c) % 2 == 1]
    even = [c for c in corners if sum(c) % 2 == 0]
    kick = [(0.03, -0.02, 0.01), (-0.01, 0.04, -0.03), (0.02, 0.01, 0.04), (-0.04, -0.01, 0.02)]
    taons = {}
    for i, (o, e) in enumerate(zip(odd, even)):
        for slot, c, sign in ((2 * i + 1, o, 1), (2 * i + 2, e, -1)):
            taons[slot] = (tuple(rounded(0.8 * (x - 0.5)) for x in c), tuple(sign * x for x in kick[i]))
    return scene(taons)


SAMPLES = {
    "bound-pair": bound_pair,
    "three-taon-orbit": three_taon_orbit,
    "pes-cluster": pes_cluster,
    "taoscope-cube": taoscope_cube,
    "sixty-taons": Scene.sixty,
}

if __name__ == "__main__":
    for name, make in SAMPLES.items():
        make().save(os.path.join(HERE, name + ".tgrv"))
        print("wrote", name + ".tgrv")
