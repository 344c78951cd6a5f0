#!/usr/bin/env python3
"""Runs every benchmark once and prints one markdown table of its figures against the goals.

Rows: the big-number operations against break_infinity.js (ours / theirs), the micro
benchmarks (reported), the whole-game rows of velmora_bench_game (logic, allocations,
drawing, memory), and start-up from launching the release game to the first presented
frame of the game scene. Every ratio comes from this one run. bench/run builds first and
calls this; it can also be run alone on a built release tree.

    python3 bench/table.py [--cpu N] [--game-only] [--out FILE]
"""

import argparse
import datetime
import json
import math
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "release")
BENCH = os.path.join(BUILD, "bench")
PEER = os.path.join(ROOT, "bench", "peer")

STARTUP_GOAL_S = 1.5
STARTUP_LAUNCHES = 5
STARTUP_LINE = re.compile(r"First game scene frame presented ([0-9.]+) s after launch")


class Row:
    """One line of the table. `better` is "lower" (figure <= goal) or "higher" (>= goal)."""

    def __init__(self, name, figure, unit="", goal=None, better="lower", shown=None, ratio=None):
        self.name = name
        self.figure = figure
        self.unit = unit
        self.goal = goal
        self.better = better
        self.shown = shown  # the figure as text, when more than a number
        self.ratio = ratio  # when not figure / goal (ours / peer)

    def cells(self):
        missing = self.figure is None or (isinstance(self.figure, float) and math.isnan(self.figure))
        figure = "not measured" if missing else self.shown or f"{self.figure:.4g} {self.unit}".strip()
        if self.goal is None:
            return [self.name, figure, "report", "-", ""]
        sign = "<=" if self.better == "lower" else ">="
        unit = "x" if self.ratio is not None else f" {self.unit}".rstrip()
        goal = f"{sign} {self.goal:g}{unit}"
        if missing:
            return [self.name, figure, goal, "-", "NOT MEASURED"]
        if self.ratio is not None:
            ratio = self.ratio
        elif self.goal > 0:
            ratio = self.figure / self.goal
        else:
            ratio = None
        met = self.figure <= self.goal + 1e-12 if self.better == "lower" else (
            (self.ratio if self.ratio is not None else self.figure) >= self.goal)
        return [self.name, figure, goal, "-" if ratio is None else f"{ratio:.2f}",
                "met" if met else "MISSED"]


def pinned(cpu, command):
    return (["taskset", "-c", str(cpu)] if cpu is not None else []) + command


def run(command, **kwargs):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True, **kwargs).stdout


def google_benchmark(cpu, program, *extra):
    """Google Benchmark's JSON report of `program`, entries by name (the median when repeated)."""
    out = run(pinned(cpu, [os.path.join(BENCH, program), "--benchmark_format=json", *extra]),
              stderr=subprocess.DEVNULL)
    entries = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") not in (None, "median"):
            continue
        entries[entry.get("run_name", entry["name"])] = entry
    return entries


def peer_rows(cpu):
    ours = google_benchmark(cpu, "velmora_bench_idlecurrency", "--benchmark_min_time=0.3",
                            "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true")
    rows = []
    theirs = None
    if shutil.which("node") and shutil.which("npm"):
        if not os.path.isdir(os.path.join(PEER, "node_modules")):
            subprocess.run(["npm", "install", "--no-audit", "--no-fund"], cwd=PEER, check=True,
                           stdout=subprocess.DEVNULL)
        theirs = json.loads(run(pinned(cpu, ["node", os.path.join(PEER, "idlecurrency.js"), "--json"])))
    if theirs is None:
        print("bench/table.py: node and npm are needed for the peer; run scripts/deps --bench",
              file=sys.stderr)
        for name, entry in ours.items():
            rows.append(Row(f"big numbers {name} (no peer: node missing)",
                            entry["items_per_second"] / 1e6, "M/s"))
        return rows
    for operation in theirs:
        mine = ours[operation["ours"]]["items_per_second"]
        peer = operation["peer_ops_per_second"]
        rows.append(Row(f"big numbers: {operation['name']}, ours / break_infinity.js",
                        mine, shown=f"{mine / 1e6:.1f} / {peer / 1e6:.1f} M/s",
                        goal=operation["goal"], better="higher", ratio=mine / peer))
    return rows


def micro_rows(cpu):
    rows = []
    for program in ("velmora_bench_micro", "velmora_bench_render_prep"):
        for name, entry in google_benchmark(cpu, program, "--benchmark_min_time=0.2").items():
            value, unit = entry["real_time"], entry["time_unit"]
            for smaller, larger in (("ns", "us"), ("us", "ms"), ("ms", "s")):
                if unit == smaller and value >= 1000:
                    value, unit = value / 1000, larger
            rows.append(Row(f"micro: {name}", value, unit))
    return rows


def game_rows(cpu):
    rows = []
    notes = []
    for line in run(pinned(cpu, [os.path.join(BENCH, "velmora_bench_game"), "--rows"]),
                    stderr=subprocess.DEVNULL).splitlines():
        fields = line.split("\t")
        if len(fields) != 4:
            if line.strip():
                notes.append(line.strip())
            continue
        name, value, unit, goal = fields
        goal = float(goal)
        # A detail of the row above it comes indented.
        name = "↳ " + name.strip() if name.startswith(" ") else name
        rows.append(Row(name, float(value), unit, None if math.isnan(goal) else goal))
    return rows, notes


def one_launch(data_dir, window):
    """Seconds from launch to the first presented game-scene frame: the game's own figure and
    the runner's (process start to reading the line)."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    # A sound device that opens: the clips load as on a player's machine.
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    command = [os.path.join(BUILD, "velmora"), "--data-dir", data_dir, "--skip-tutorial",
               *(["--window", window] if window else []), "--seconds", "10"]
    start = time.monotonic()
    game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            env=env)
    seen = None
    for line in game.stderr:
        match = STARTUP_LINE.search(line)
        if match:
            seen = (float(match.group(1)), time.monotonic() - start)
            game.send_signal(signal.SIGTERM)  # the game saves and ends
            break
    game.communicate()
    if seen is None:
        raise RuntimeError(f"no start-up line from {' '.join(command)} (exit {game.returncode})")
    return seen


def startup_rows():
    """The game's own window (540x960, the goal) and a phone's 1080x1920 (reported)."""
    rows = []
    for window, goal in ((None, STARTUP_GOAL_S), ("1080x1920", None)):
        fresh, existing = [], []
        with tempfile.TemporaryDirectory(prefix="velmora-startup-") as scratch:
            for i in range(STARTUP_LAUNCHES):
                fresh.append(one_launch(os.path.join(scratch, f"fresh{i}"), window))
            saved = os.path.join(scratch, "fresh0")  # a save the first launch left
            for _ in range(STARTUP_LAUNCHES):
                existing.append(one_launch(saved, window))
        for what, runs in (("fresh data folder", fresh), ("existing save", existing)):
            game = statistics.median(r[0] for r in runs)
            runner = statistics.median(r[1] for r in runs)
            rows.append(Row(f"start-up to the first game-scene frame, {window or 'default window'}, "
                            f"{what}, median of {STARTUP_LAUNCHES} (runner saw {runner:.3f} s)",
                            game, "s", goal))
    return rows


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def commit():
    try:
        return run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], stderr=subprocess.DEVNULL).strip()
    except (subprocess.CalledProcessError, FileNotFoundError):
        return "unknown"


def markdown(rows):
    lines = ["| row | figure | goal | ratio | verdict |", "|---|---|---|---|---|"]
    for row in rows:
        lines.append("| " + " | ".join(cell.replace("|", "/") for cell in row.cells()) + " |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cpu", type=int, default=2, help="the core every benchmark is pinned to")
    parser.add_argument("--game-only", action="store_true", help="only velmora_bench_game's rows")
    parser.add_argument("--out", help="also write the table to this file")
    args = parser.parse_args()

    before = load_average()
    rows = []
    notes = []
    if not args.game_only:
        print("bench/table.py: big numbers against the peer...", file=sys.stderr)
        rows += peer_rows(args.cpu)
    print("bench/table.py: whole-game rows...", file=sys.stderr)
    game, notes = game_rows(args.cpu)
    rows += game
    if not args.game_only:
        print("bench/table.py: start-up...", file=sys.stderr)
        rows += startup_rows()
        print("bench/table.py: micro benchmarks...", file=sys.stderr)
        rows += micro_rows(args.cpu)
    after = load_average()

    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    header = (f"bench/run {when}, commit {commit()}, {os.cpu_count()} cores; every benchmark pinned to "
              f"core {args.cpu}" + ("" if args.game_only else
                                    ", start-up unpinned (its loader thread and the software "
                                    "renderer's threads)") +
              f"; load average {before} before, {after} after")
    text = "\n".join([header, *notes, "", markdown(rows)])
    print(text)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text + "\n")
    return 1 if any(row.cells()[4] in ("MISSED", "NOT MEASURED") for row in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
