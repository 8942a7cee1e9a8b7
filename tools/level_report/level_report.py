#!/usr/bin/env python3
"""Plays the level sequence with the autoplay bot, headless, once per seed (seeds 1..N, several
processes at a time, each on a fresh profile) and prints a table per level: wins/attempts, the
seeds in which the level was won, the median and worst game-seconds of a winning attempt, the worst
game-seconds from the level's first attempt to its win (the attempts lost or stalled before it
included), losses and stalls. An attempt's seconds run from the scene load that starts it to the
reward screen: the menu, the first tap and the one-second win sequence are in them.

    tools/level_report/level_report.py --seeds 10             # the whole sequence, seeds 1..10
    tools/level_report/level_report.py --seeds 5 --level 17   # level 17 only, from a fresh start

A run ends when the last level of the sequence has been won once (or only the given level, with
--level), or after --frames frames. Needs the release build (./play builds it).
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RESULT = re.compile(r"autoplay: level (\d+) (won|lost|stalled) after ([0-9.]+) s")
SUMMARY = re.compile(r"autoplay: (\d+) won, (\d+) lost")


def level_names():
    folder = os.path.join(ROOT, "content", "levels")
    with open(os.path.join(folder, "order.json")) as f:
        files = json.load(f)["levels"]
    names = []
    for name in files:
        with open(os.path.join(folder, name)) as f:
            names.append(json.load(f).get("name", name))
    return names


def play(binary, seed, frames, level, last):
    """One headless run; returns (seed, [(level, result, seconds)], summary line, exit code)."""
    with tempfile.TemporaryDirectory(prefix="tf_report_") as profile:
        cmd = [binary, "--headless", "--autoplay", "--seed", str(seed), "--profile", profile,
               "--frames", str(frames)]
        if level:
            cmd += ["--level", str(level)]
        results, summary = [], ""
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        for line in proc.stdout:
            m = RESULT.search(line)
            if m:
                n, result, seconds = int(m.group(1)), m.group(2), float(m.group(3))
                results.append((n, result, seconds))
                done = (level and n == level and result == "won") or (not level and n == last and result == "won")
                if done:
                    proc.terminate()
            s = SUMMARY.search(line)
            if s:
                summary = s.group(0)
        code = proc.wait()
        return seed, results, summary, code


def until_won(results, n):
    """Game-seconds from the first attempt at level n to its win, for each time the run won it:
    the lost and stalled attempts in a row before the win are added in."""
    totals, running = [], 0.0
    for level, result, seconds in results:
        if level != n:
            running = 0.0
            continue
        running += seconds
        if result == "won":
            totals.append(running)
            running = 0.0
    return totals


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seeds", type=int, default=10, help="play seeds 1..N (default 10)")
    ap.add_argument("--level", type=int, default=0, help="play only this level (1-based), from a fresh start")
    ap.add_argument("--frames", type=int, default=300000, help="frames per run at most (default 300000)")
    ap.add_argument("--jobs", type=int, default=6, help="processes at a time (default 6)")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "tumblefist"))
    args = ap.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("level_report: %s is missing; build it first (./play --help builds build/release)" % args.binary)
    names = level_names()
    if args.level and not 1 <= args.level <= len(names):
        sys.exit("level_report: --level must be from 1 to %d" % len(names))

    with ThreadPoolExecutor(max_workers=max(1, min(args.jobs, 6))) as pool:
        runs = list(pool.map(lambda s: play(args.binary, s, args.frames, args.level, len(names)),
                             range(1, args.seeds + 1)))

    levels = [args.level] if args.level else list(range(1, len(names) + 1))
    print("| level | name | wins/attempts | seeds won | median s to win | worst s to win | worst s incl. retries "
          "| losses | stalls |")
    print("|---:|---|---:|---:|---:|---:|---:|---:|---:|")
    everywhere = True
    for n in levels:
        wins, losses, stalls, seeds, totals = [], 0, 0, 0, []
        for _, results, _, _ in runs:
            mine = [r for r in results if r[0] == n]
            totals += until_won(results, n)
            wins += [s for _, r, s in mine if r == "won"]
            losses += sum(1 for _, r, _ in mine if r == "lost")
            stalls += sum(1 for _, r, _ in mine if r == "stalled")
            seeds += any(r == "won" for _, r, _ in mine)
        attempts = len(wins) + losses + stalls
        median = "%.1f" % statistics.median(wins) if wins else "-"
        worst = "%.1f" % max(wins) if wins else "-"
        retries = "%.1f" % max(totals) if totals else "-"
        everywhere = everywhere and seeds == len(runs)
        print("| %d | %s | %d/%d | %d/%d | %s | %s | %s | %d | %d |" % (n, names[n - 1], len(wins), attempts, seeds,
                                                                   len(runs), median, worst, retries, losses,
                                                                   stalls))
    print()
    for seed, results, summary, code in runs:
        won = sum(1 for r in results if r[1] == "won")
        stalled = sum(1 for r in results if r[1] == "stalled")
        print("seed %d: %d won, %d lost (%d of them stalled)" % (seed, won, len(results) - won, stalled))
    return 0 if everywhere else 1


if __name__ == "__main__":
    sys.exit(main())
