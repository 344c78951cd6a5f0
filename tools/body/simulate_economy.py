#!/usr/bin/env python3
"""A rough player through the first hours, to tune the economy's numbers.

Reads assets/scenes/GamePlay.json (prices, factors, levels) and
assets/data/body_layout.json (nodes, neighbours) and plays greedily: whenever anything
is affordable it buys the cheapest useful thing (a line, a part, a node upgrade, an
earning upgrade, a region), drawing at most a few lines from each node. A line joins two nodes of open parts, at the price of its
length times the region's price per unit; each line runs two cell generators, each
releasing a cell every interval of its node's level; each arriving cell pays the
earning upgrade's value and counts toward the level. Prints the longest wait for the
next affordable action per period and when each region opens.

    python3 tools/body/simulate_economy.py [--minutes 90]
"""
import argparse
import itertools
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def amount(a):
    return a[0] * 10 ** a[1] if isinstance(a, list) else float(a)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--minutes", type=float, default=90)
    ap.add_argument("--lines-per-node", type=int, default=3,
                    help="how many lines a player draws from one node at most")
    args = ap.parse_args()
    scene = json.load(open(os.path.join(ROOT, "assets/scenes/GamePlay.json"), encoding="utf-8"))
    layout = json.load(open(os.path.join(ROOT, "assets/data/body_layout.json"), encoding="utf-8"))
    comps = {c["type"]: c for o in scene["objects"] for c in o.get("components", [])}
    prog = comps["LockUnlockDataHandler"]
    levels = prog["listOfNumberOfCellTolevelUp"]
    unlock = prog["baseUnlockCost"][0]
    first_unlock, unlock_mult = amount(unlock["firstPartUnlockCost"]), unlock["multiplier"]
    earn = prog["earningUpgradeInfo"]
    body = next(o for o in scene["objects"] if o["name"] == "Body")
    ctrl = {r["components"][0]["organType"]: r["components"][0] for r in body["children"]}

    parts = {}
    for region in layout["regions"]:
        for p in region["parts"]:
            parts[(region["organType"], p["uniqueId"])] = p
    region_open = {o: o == 1 for o in ctrl}
    unlocked = {(1, 0)}
    nodes_of = {k: [tuple(n) for n in p["nodes"]] for k, p in parts.items()}
    node_level = {}
    lines = []  # (region of the line's price, node a, node b)
    connected = set()
    degree = {}

    nuron, dna, cells, level, unlocks = 500.0, 0, 0.0, 1, 0
    earn_level, node_upgrades = 1, {o: 0 for o in ctrl}
    t, dt = 0.0, 0.25
    last_action, longest = 0.0, {}
    opened = {1: 0.0}
    tutorial_bonus = True  # the tap-on-node step pays 500 once

    def ready_parts():
        out = []
        for key in unlocked:
            for n in parts[key]["neighbours"]:
                k = (n["organType"], n["uniqueId"])
                if k not in unlocked and parts[k]["levelToUnlock"] <= level and region_open[k[0]]:
                    out.append(k)
        return sorted(set(out))

    def candidate_lines():
        open_nodes = [(k, n) for k in unlocked for n in nodes_of[k]]
        best = []
        for (ka, a), (kb, b) in itertools.combinations(open_nodes, 2):
            if (a, b) in connected or (b, a) in connected:
                continue
            if degree.get(a, 0) >= args.lines_per_node or degree.get(b, 0) >= args.lines_per_node:
                continue
            if ka != kb and not any((n["organType"], n["uniqueId"]) == kb
                                    for n in parts[ka]["neighbours"]):
                continue
            length = math.dist(a, b)
            if length > 1.6:
                continue
            price = length * max(ctrl[ka[0]]["connectionCostPerUnit"],
                                 ctrl[kb[0]]["connectionCostPerUnit"])
            best.append((price, a, b, ka[0]))
        best.sort()
        return best[:3]

    period = 300.0
    while t < args.minutes * 60:
        bought = True
        while bought:
            bought = False
            earn_value = earn["baseUpgradeValue"] * earn["upgradeValueMultiplier"] ** (earn_level - 1)
            options = []
            for price, a, b, organ in candidate_lines():
                options.append((price, "line", (a, b, organ)))
            for k in ready_parts():
                options.append((first_unlock * unlock_mult ** unlocks, "part", k))
            options.append((earn["baseUpgradeCost"] * earn["upgradeCostMultiplier"] ** (earn_level - 1),
                            "earning", None))
            for organ, c in ctrl.items():
                if region_open[organ]:
                    tops = [n for k in unlocked if k[0] == organ for n in nodes_of[k]
                            if node_level.get(n, 0) < 2 and any(n in l[:2] for l in lines)]
                    if tops:
                        price = amount(c["node_firstUpgradeCost"]) * c["node_upgradeCostMultiplier"] ** node_upgrades[organ]
                        options.append((price, "node", (organ, tops[0])))
                elif dna >= c["organUnlockCost_DNA"] and level >= c["levelNumberToUnlock"]:
                    options.append((0, "region", organ))
            options.sort(key=lambda o: o[0])
            for price, kind, what in options:
                if price > nuron:
                    break
                nuron -= price
                if kind == "line":
                    a, b, organ = what
                    connected.add((a, b))
                    degree[a] = degree.get(a, 0) + 1
                    degree[b] = degree.get(b, 0) + 1
                    lines.append((a, b, organ))
                elif kind == "part":
                    unlocked.add(what)
                    unlocks += 1
                    if parts[what]["carriesDna"]:
                        dna += 1
                elif kind == "earning":
                    earn_level += 1
                elif kind == "node":
                    organ, n = what
                    node_level[n] = node_level.get(n, 0) + 1
                    node_upgrades[organ] += 1
                    if tutorial_bonus:
                        nuron += 500
                        tutorial_bonus = False
                elif kind == "region":
                    region_open[what] = True
                    dna -= ctrl[what]["organUnlockCost_DNA"]
                    opened[what] = t
                bucket = int(last_action // period)
                longest[bucket] = max(longest.get(bucket, 0), t - last_action)
                last_action = t
                bought = True
                break
        rate_cells = 0.0
        for a, b, organ in lines:
            for n in (a, b):
                c = ctrl[organ]
                rate_cells += 1.0 / (c["cellFrequency"] - c["deductionFactor"] * node_level.get(n, 0))
        earn_value = earn["baseUpgradeValue"] * earn["upgradeValueMultiplier"] ** (earn_level - 1)
        nuron += rate_cells * dt * earn_value
        cells += rate_cells * dt
        while level < len(levels) - 1 and cells >= levels[level - 1]:
            level += 1
        t += dt
        if int(t) % 600 == 0 and abs(t - round(t)) < 1e-9:
            print(f"{t/60:5.0f} min: level {level:2d}, {len(unlocked):2d} parts, {len(lines):3d} lines, "
                  f"{nuron:12.0f} nuron, {dna} DNA, {rate_cells * earn_value:10.1f} nuron/s")
    print("longest wait for the next affordable action, per 5 minutes:")
    print("  " + ", ".join(f"{k*5}-{k*5+5} min: {v:.0f} s" for k, v in sorted(longest.items())[:12]))
    names = {r["organType"]: r["name"] for r in layout["regions"]}
    print("regions opened: " + ", ".join(f"{names[o]} at {t/60:.0f} min" for o, t in sorted(opened.items(), key=lambda x: x[1])))


if __name__ == "__main__":
    main()
