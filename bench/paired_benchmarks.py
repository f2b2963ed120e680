#!/usr/bin/env python3
"""Paired runs of Google Benchmark programs from two builds: each round runs BEFORE's and AFTER's
program one after the other (the order alternating), so a busy machine slows both alike. Prints
a markdown table: per benchmark the median and spread (min..max) of the time per iteration for
each build and of AFTER/BEFORE taken round by round.

  bench/paired_benchmarks.py BEFORE_DIR AFTER_DIR PROGRAM FILTER [--rounds 5] [--min-time 0.3]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys


def run(directory, program, flt, min_time):
    out = subprocess.run([os.path.join(directory, program), "--benchmark_filter=" + flt,
                          "--benchmark_min_time=%g" % min_time, "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    return {b["name"]: (b["real_time"], b["time_unit"]) for b in json.loads(out)["benchmarks"]
            if b.get("run_type", "iteration") == "iteration"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("program")
    ap.add_argument("filter")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--min-time", type=float, default=0.3)
    a = ap.parse_args()
    got = {"before": [], "after": []}
    for r in range(a.rounds):
        for which in (["before", "after"] if r % 2 == 0 else ["after", "before"]):
            got[which].append(run(getattr(a, which), a.program, a.filter, a.min_time))
        print("round %d done" % (r + 1), file=sys.stderr)
    print("| %s | before | after | after/before |" % a.program)
    print("|---|---|---|---|")
    for name in got["before"][0]:
        unit = got["before"][0][name][1]
        b = [g[name][0] for g in got["before"]]
        f = [g[name][0] for g in got["after"] if name in g]
        if len(f) != len(b):
            continue
        q = [x / y for x, y in zip(f, b)]
        cell = lambda xs: "%.1f (%.1f..%.1f) %s" % (statistics.median(xs), min(xs), max(xs), unit)
        print("| %s | %s | %s | %.2f (%.2f..%.2f) |" % (name, cell(b), cell(f),
                                                      statistics.median(q), min(q), max(q)))


if __name__ == "__main__":
    main()
