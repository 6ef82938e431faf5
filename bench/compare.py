#!/usr/bin/env python3
"""Runs two builds of BrimtoneBench alternately, each pinned to one CPU, and prints the median
"realtime" (times faster than real time) of every case, their ratio and the spread of the
repetitions. Alternating keeps slow drifts of the machine's load out of the ratio.

usage: bench/compare.py BEFORE_BENCH AFTER_BENCH FILTER [REPETITIONS [CPU [MIN_TIME]]]
"""
import collections
import json
import statistics
import subprocess
import sys


def run(binary, case_filter, cpu, min_time):
    output = subprocess.run(["taskset", "-c", cpu, binary, "--benchmark_filter=" + case_filter,
                             "--benchmark_min_time=" + min_time, "--benchmark_format=json"],
                            capture_output=True, text=True, check=True).stdout
    return {b["name"]: b["realtime"] for b in json.loads(output)["benchmarks"] if "realtime" in b}


def main():
    before, after, case_filter = sys.argv[1:4]
    repetitions = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    cpu = sys.argv[5] if len(sys.argv) > 5 else "3"
    min_time = sys.argv[6] if len(sys.argv) > 6 else "0.2"

    results = {"before": collections.defaultdict(list), "after": collections.defaultdict(list)}
    for _ in range(repetitions):
        for name, binary in (("before", before), ("after", after)):
            for case, realtime in run(binary, case_filter, cpu, min_time).items():
                results[name][case].append(realtime)

    print(f"{'case':70s} {'before':>8s} {'after':>8s} {'ratio':>6s}   spread before / after")
    for case, b in results["before"].items():
        a = results["after"][case]
        mb, ma = statistics.median(b), statistics.median(a)
        print(f"{case:70s} {mb:8.1f} {ma:8.1f} {ma / mb:6.2f}   "
              f"{min(b):.0f}..{max(b):.0f} / {min(a):.0f}..{max(a):.0f}")


if __name__ == "__main__":
    main()
