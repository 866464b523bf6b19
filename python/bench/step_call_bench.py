"""The cost of one call of Scene.step(1) on the easy square (four taons),
where the argument checks weigh most beside the step itself: prints the
mean time per call in microseconds over N calls (200000 by default).

    PYTHONPATH=build/default/python /usr/bin/python3 python/bench/step_call_bench.py [N]
"""

import sys
import timeit

import orbilume

calls = int(sys.argv[1]) if len(sys.argv) > 1 else 200000
scene = orbilume.Scene.square()
seconds = timeit.timeit(lambda: scene.step(1, threads=1), number=calls)
print(f"{seconds / calls * 1e6:.3f} us per step(1)")
