#!/usr/bin/env python3
"""Paired many-seed batches: alternates two vaultkeeper-sim binaries, each playing
`bot --seeds A-B --jobs J --days D`, so a busy machine slows both alike. Prints per binary the
median and spread (min..max) of the game time per wall second of the batch and per second of
the games' processor time (user + system of every game, read from the kernel's accounting of
finished children, so it works for binaries that do not report it), and AFTER/BEFORE taken
batch by batch.

  bench/paired_seeds.py BEFORE AFTER [--seeds 1-24] [--jobs 12] [--days 1] [--rounds 3]

Give --jobs 0 to let each binary pick its own.
"""
import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile


def run(binary, seeds, jobs, days):
    with tempfile.TemporaryDirectory() as tmp:
        args = [binary, "bot", "--seeds", seeds, "--days", str(days), "--out", tmp]
        if jobs > 0:
            args += ["--jobs", str(jobs)]
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        with open(os.path.join(tmp, "summary.json")) as f:
            s = json.load(f)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return s["gameSeconds"] / s["wallSeconds"], s["gameSeconds"] / cpu, s["jobs"]


def spread(xs, fmt="%.0f"):
    return (fmt + " (" + fmt + ".." + fmt + ")") % (statistics.median(xs), min(xs), max(xs))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--seeds", default="1-24")
    ap.add_argument("--jobs", type=int, default=12)
    ap.add_argument("--days", type=int, default=1)
    ap.add_argument("--rounds", type=int, default=3)
    a = ap.parse_args()
    results = {"before": [], "after": []}
    for rnd in range(a.rounds):
        order = ["before", "after"] if rnd % 2 == 0 else ["after", "before"]
        for which in order:
            results[which].append(run(getattr(a, which), a.seeds, a.jobs, a.days))
        print("round %d done (load %.1f)" % (rnd + 1, os.getloadavg()[0]), file=sys.stderr)
    print("| | jobs | x real time per wall second | x real time per processor second |")
    print("|---|---|---|---|")
    for which in ("before", "after"):
        r = results[which]
        print("| %s | %s | %s | %s |" % (which, ",".join(sorted({str(x[2]) for x in r})),
                                         spread([x[0] for x in r]), spread([x[1] for x in r])))
    wall = [x[0] / y[0] for x, y in zip(results["after"], results["before"])]
    cpu = [x[1] / y[1] for x, y in zip(results["after"], results["before"])]
    print("| after/before | | %s | %s |" % (spread(wall, "%.2f"), spread(cpu, "%.2f")))


if __name__ == "__main__":
    main()
