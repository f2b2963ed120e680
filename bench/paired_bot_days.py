#!/usr/bin/env python3
"""Paired whole-process runs of the bot: alternates two vaultkeeper-sim binaries on the same
seeds, so a busy machine slows both alike, and prints each day's game time over wall time.

  bench/paired_bot_days.py BEFORE AFTER [--days 10] [--seeds 1,2,3] [--rounds 3]

A game day is 13824 frames of 1/60 s. Prints, per binary and for days 1, 5 and 10 (those
played), the median and the spread (min..max) of the ratio over every run, and the whole-run
ratio; AFTER/BEFORE is taken pair by pair (same seed, same round) so the noise cancels.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

FRAME = 1.0 / 60.0


def run(binary, days, seed):
    with tempfile.TemporaryDirectory() as tmp:
        report = os.path.join(tmp, "r.json")
        subprocess.run([binary, "bot", "--days", str(days), "--seed", str(seed), "--quiet",
                        "--report", report], check=True, stdout=subprocess.DEVNULL)
        with open(report) as f:
            r = json.load(f)
    per_day = [d["frames"] * FRAME / d["wallSeconds"] for d in r["days"]]
    return per_day, r["gameSeconds"] / r["wallSeconds"]


def spread(xs):
    return "%.0f (%.0f..%.0f)" % (statistics.median(xs), min(xs), max(xs))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--days", type=int, default=10)
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--rounds", type=int, default=2)
    a = ap.parse_args()
    seeds = [int(s) for s in a.seeds.split(",")]
    results = {"before": [], "after": []}
    for rnd in range(a.rounds):
        for seed in seeds:
            # Alternate which goes first, so neither always meets the same load.
            order = ["before", "after"] if (rnd + seed) % 2 == 0 else ["after", "before"]
            for which in order:
                results[which].append(run(getattr(a, which), a.days, seed))
            print("round %d seed %d done" % (rnd + 1, seed), file=sys.stderr)
    days = [d for d in (1, 5, 10) if d <= a.days]
    print("| | " + " | ".join("day %d" % d for d in days) + " | whole run |")
    print("|---|" + "---|" * (len(days) + 1))
    for which in ("before", "after"):
        cells = [spread([r[0][d - 1] for r in results[which]]) for d in days]
        cells.append(spread([r[1] for r in results[which]]))
        print("| %s x real time | %s |" % (which, " | ".join(cells)))
    ratios = []
    for d in days:
        ratios.append([a_[0][d - 1] / b_[0][d - 1]
                       for a_, b_ in zip(results["after"], results["before"])])
    ratios.append([a_[1] / b_[1] for a_, b_ in zip(results["after"], results["before"])])
    print("| after/before | %s |" % " | ".join(
        "%.2f (%.2f..%.2f)" % (statistics.median(r), min(r), max(r)) for r in ratios))


if __name__ == "__main__":
    main()
