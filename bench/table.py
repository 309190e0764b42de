"""Tabulates Google Benchmark JSON files of operation/mode/library runs.

For each operation and mode: the median of every library (with the min and
max over the repetitions as the noise), and our median over the fastest
peer's. For the vector transform the peer's figure includes one malloc/free
pair, since ours allocates its temporary through the float-vector module.
"""
import json
import statistics
import sys
from collections import defaultdict

# Ours over the fastest peer built with the same flags, per operation/mode;
# -march=native runs (second argument "native") compare batches with cglm's
# AVX + FMA inline kernel, hence their own batch target.
TARGETS = {"multiply": 1.00, "multiplyInv": 1.00, "inverse": 1.00,
           "multiplyVector": 0.60, "fileWrite": 0.15, "fileRead": 0.40, "sinCos": 1.00,
           ("multiply", "throughput"): 0.65, ("multiplyInv", "throughput"): 0.65,
           "rotationSet": 1.00, "quaternionSet": 1.00, "eulerSet": 1.00,
           # The array calls (arrays_bench.cpp, numpy_points.py): mode is the size.
           "points": 1.00, "pointsOutOfCache": 1.10, "many": 0.80, "each": 0.80}
NATIVE_TARGETS = {("multiply", "throughput"): 1.00, ("multiplyInv", "throughput"): 1.00}
NOT_PEERS = {"matrix3D", "mallocFree", "floatVector"}


def main(paths, native=False):
    runs = []
    for path in paths:
        with open(path) as f:
            runs += json.load(f)["benchmarks"]
    times = defaultdict(list)
    for run in runs:
        if run.get("run_type") != "iteration":
            continue
        op, mode, lib = run["run_name"].split("/")[:3]  # then the argument, if any
        # ns per item: time per iteration over items per iteration
        items_per_iteration = run["items_per_second"] * run["real_time"] * 1e-9
        times[(op, mode, lib)].append(run["real_time"] / items_per_iteration)

    groups = defaultdict(dict)
    for (op, mode, lib), values in times.items():
        groups[(op, mode)][lib] = (statistics.median(values), min(values), max(values))

    print(f"{'operation':<18}{'mode':<12}{'library':<18}{'median ns':>11}{'min':>9}{'max':>9}")
    verdicts = []
    order = ["multiply", "multiplyInv", "multiplyVector", "inverse", "fileWrite", "fileRead",
             "sinCos", "rotationSet", "quaternionSet", "eulerSet", "points", "pointsOutOfCache",
             "many", "each"]
    # Repetitions run interleaved: print in a fixed order, not the run's.
    for (op, mode), libs in sorted(groups.items(), key=lambda g: (
            order.index(g[0][0]) if g[0][0] in order else len(order), g[0][0],
            int(g[0][1]) if g[0][1].isdigit() else g[0][1])):
        for lib, (med, lo, hi) in sorted(libs.items(), key=lambda kv: kv[1][0]):
            print(f"{op:<18}{mode:<12}{lib:<18}{med:>11.2f}{lo:>9.2f}{hi:>9.2f}")
        peers = {lib: v[0] for lib, v in libs.items() if lib not in NOT_PEERS}
        if "matrix3D" not in libs or not peers:
            continue
        best = min(peers, key=peers.get)
        reference = peers[best]
        label = best
        if op == "multiplyVector" and "mallocFree" in libs:
            reference += libs["mallocFree"][0]
            label = best + "+malloc/free"
        ratio = libs["matrix3D"][0] / reference
        target = TARGETS.get((op, mode), TARGETS.get(op))
        if native:
            target = NATIVE_TARGETS.get((op, mode), target)
        ok = "ok" if target is None or ratio <= target else "OVER"
        verdicts.append(f"{op:<18}{mode:<12}{ratio:>6.3f}  vs {label:<24} target {target}  {ok}")
        if op == "multiplyVector" and "floatVector" in libs:
            # The same with the module's own call layer counted as allocation.
            arithmetic = (libs["matrix3D"][0] - libs["floatVector"][0]) / peers[best]
            verdicts.append(f"{'':<18}{'':<12}{arithmetic:>6.3f}  arithmetic beyond floatVectorInit/Free vs {best}")
    print()
    print("ratio ours / fastest peer")
    for line in verdicts:
        print(line)


if __name__ == "__main__":
    # table.py RESULTS.json... [default|native]
    args = sys.argv[1:]
    kind = args.pop() if args and args[-1] in ("default", "native") else "default"
    main(args, kind == "native")
