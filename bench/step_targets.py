#!/usr/bin/env python3
"""The step's speed targets as ratios of one benchmark run.

Reads the JSON that orbilume_bench writes (--benchmark_out=FILE
--benchmark_out_format=json, with --benchmark_repetitions and random
interleaving) and prints, from the medians of the repetitions, every ratio
the targets are stated in, with the figures it is made of.

    python3 bench/step_targets.py steps.json
"""

import json
import re
import sys


def medians(path):
    """Benchmark name (without /real_time) -> median record."""
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/(real|manual)_time.*$", "", b.get("run_name", b["name"]))
        if b.get("run_type") == "aggregate" or name not in out:
            out[name] = b
    return data.get("context", {}), out


def rate(runs, name):
    return runs[name]["items_per_second"] if name in runs else None


def line(label, value, target, above=True, detail=""):
    if value is None:
        print(f"  {label:58s}    n/a")
        return
    met = value >= target if above else value <= target
    sign = ">=" if above else "<="
    print(f"  {label:58s} {value:6.2f}  (target {sign} {target}: {'met' if met else 'NOT met'}){detail}")


def main():
    context, runs = medians(sys.argv[1])
    print(f"load average at start: {context.get('load_avg', '?')}")
    counts = sorted({int(m.group(1)) for n in runs for m in [re.search(r"/threads:(\d+)$", n)] if m})
    loads = sorted({int(m.group(1)) for n in runs for m in [re.search(r"/load:(\d+)$", n)] if m})
    cpus = max(counts) if counts else 0

    one = rate(runs, "MachineCeiling/threads:1")
    if one:
        ceiling = ", ".join(f"{n}: {rate(runs, f'MachineCeiling/threads:{n}') / one:.1f}x"
                            for n in counts if rate(runs, f"MachineCeiling/threads:{n}"))
        print(f"machine ceiling (independent exponentials, summed rate): {ceiling}")

    for f in ("E", "PE", "PES"):
        base = f"StepScene/{f}"
        print(f'"{f}"')
        fixed = {n: rate(runs, f"{base}/threads:{n}") for n in counts}
        fixed = {n: r for n, r in fixed.items() if r}
        auto = rate(runs, f"{base}/auto")
        if fixed and auto:
            best = max(fixed, key=fixed.get)
            line(f"auto / best fixed count (threads:{best})", auto / fixed[best], 0.9)
        if 1 in fixed:
            want = 9 if f in ("E", "PE") else 12
            if cpus in fixed:
                line(f"threads:{cpus} / threads:1", fixed[cpus] / fixed[1], want)
            if 8 in fixed:
                print(f"  {'threads:8 / threads:1':58s} {fixed[8] / fixed[1]:6.2f}")
            old = rate(runs, f"StepSceneBaseline/{f}")
            if old:
                line("threads:1 / the one-thread step before the speed work", fixed[1] / old, 1.3)
        tool, window = rate(runs, f"ToolRun/{f}"), rate(runs, f"WindowRun/{f}/size:1920x1080/listing:0")
        if tool and window:
            line("WindowRun/size:1920x1080/listing:0 / ToolRun", window / tool, 0.9 if f == "E" else 0)
        for load in loads:
            suffix = f"/load:{load}"
            a = runs.get(f"{base}/auto{suffix}")
            one_thread = runs.get(f"{base}/threads:1{suffix}")
            loaded = {n: rate(runs, f"{base}/threads:{n}{suffix}") for n in counts}
            loaded = {n: r for n, r in loaded.items() if r}
            if not a or not one_thread:
                continue
            line(f"load {load}: auto / threads:1", a["items_per_second"] / one_thread["items_per_second"], 1.0,
                 detail=f"  [auto used {a.get('threads', 0):.1f} threads]")
            if loaded:
                best = max(loaded, key=loaded.get)
                print(f"  {f'load {load}: auto / best fixed count (threads:{best})':58s} "
                      f"{a['items_per_second'] / loaded[best]:6.2f}")


if __name__ == "__main__":
    main()
