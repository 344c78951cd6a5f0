#!/usr/bin/env python3
"""A greedy player through the first hour, to tune the economy's numbers.

Reads assets/scenes/GamePlay.json (prices, factors, levels, both upgrades) and
assets/data/body_layout.json (nodes, neighbours, DNA parts) and plays the game's rules
event by event:

- Each end of a line launches a cell every interval of its own node: its region's
  cellFrequency minus deductionFactor per node level (0..2), one frame more than that
  apart. A launch counts towards the level; the cell arrives after the speed upgrade's
  travel time and pays the earning upgrade's value. A new line grows for 0.3 s before
  its first two cells leave.
- A line costs its length times the truncated integer average of its two regions' price
  per unit and needs a balance strictly above that; parts, node upgrades and the global
  upgrades need a balance at least their price.
- The tutorial gates: nothing but lines until the balance passes the head's first
  node-upgrade price; then the player taps a node (+500) and upgrades it. Only then can
  parts be unlocked, and the speed and earning buttons appear once the first part is.
  Parts 2 and 3 of a region stay locked until that first unlock. While the upgrade hand
  shows, and the part-unlock hand once a part is affordable, nothing else is bought.
- A part is ready when it is reached from an open part through parts whose level has
  come (readiness spreads along ready parts), in an open region. A region opens as soon
  as the DNA and the level allow.

The player buys, whenever anything is affordable, the cheapest of: a line between two
visible nodes of one part or of two bordering parts (at most --lines-per-node from a
node, at most --max-line long), a ready part (DNA parts first), a node upgrade of the
busiest node of a region below level 2, one level of the earning upgrade or of the
speed upgrade. Buying the speed upgrade only shortens a cell's first trip, but the top
bar's per-second figure rises with it, so a player buys it. Growth skills and their
rewards are left out.

Prints a status line every 10 minutes, the longest wait between two purchases per five
minutes (counted in the period the wait began), when each region opens and the level at
10, 30 and 60 minutes:

    python3 tools/body/simulate_economy.py [--minutes 60]
"""
import argparse
import heapq
import itertools
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FRAME = 1.0 / 60  # a generator's launching frame adds no time
LINE_GROWTH = 0.3
TAP_REWARD = 500.0
START_NURON = 500.0


def amount(a):
    return a[0] * 10 ** a[1] if isinstance(a, list) else float(a)


class Game:
    def __init__(self, scene, layout, args):
        comps = {c["type"]: c for o in scene["objects"] for c in o.get("components", [])}
        prog = comps["LockUnlockDataHandler"]
        self.levels = prog["listOfNumberOfCellTolevelUp"]
        unlock = prog["baseUnlockCost"][0]
        self.first_unlock, self.unlock_mult = amount(unlock["firstPartUnlockCost"]), unlock["multiplier"]
        self.earn = prog["earningUpgradeInfo"]
        self.speed = prog["speedUpgradeInfo"]
        body = next(o for o in scene["objects"] if o["name"] == "Body")
        self.ctrl = {r["components"][0]["organType"]: r["components"][0] for r in body["children"]}
        self.names = {r["organType"]: r["name"] for r in layout["regions"]}
        self.args = args

        self.parts = {}
        for region in layout["regions"]:
            for p in region["parts"]:
                self.parts[(region["organType"], p["uniqueId"])] = p
        self.neigh = {k: {(n["organType"], n["uniqueId"]) for n in p["neighbours"]}
                      for k, p in self.parts.items()}
        # A node is (region, x, y): positions are unique across the body.
        self.nodes_of = {k: [(k[0],) + tuple(n) for n in p["nodes"]] for k, p in self.parts.items()}

        self.t = 0.0
        self.nuron, self.dna, self.cells, self.level = START_NURON, 0, 0, 1
        self.region_open = {o: o == 1 for o in self.ctrl}
        self.unlocked = {(1, 0)}
        self.unlocks = 0
        self.node_level = {}
        self.region_upgrades = {o: 0 for o in self.ctrl}
        self.connected = set()
        self.degree = {}
        self.lines = 0
        self.earn_level, self.speed_level = 1, 1
        self.tap_done = self.upgrade_done = self.part_tuto_done = False
        self.opened = {1: 0.0}

        self.events = []  # (time, seq, kind, payload)
        self.seq = itertools.count()
        self.gens = []  # [node, version, time of the last launch]
        self.gens_of = {}
        self.last_action, self.longest = 0.0, {}
        self.options = None

    # --- values of the moment -----------------------------------------------------
    def earn_value(self):
        return self.earn["baseUpgradeValue"] * self.earn["upgradeValueMultiplier"] ** (self.earn_level - 1)

    def travel_time(self):
        return self.speed["baseUpgradeValue"] - self.speed["upgradeValueDeductor"] * (self.speed_level - 1)

    def interval(self, node):
        c = self.ctrl[node[0]]
        return c["cellFrequency"] - c["deductionFactor"] * self.node_level.get(node, 0)

    def part_price(self):
        return self.first_unlock * self.unlock_mult ** self.unlocks

    def node_price(self, organ):
        c = self.ctrl[organ]
        return amount(c["node_firstUpgradeCost"]) * c["node_upgradeCostMultiplier"] ** self.region_upgrades[organ]

    def rate(self):
        """Nuron per second of the running network, steady state."""
        return sum(1.0 / (self.interval(g[0]) + FRAME) for g in self.gens) * self.earn_value()

    # --- what the player may do -----------------------------------------------------
    def ready_parts(self):
        if not self.upgrade_done:
            return []
        ready, frontier = set(), list(self.unlocked)
        while frontier:
            key = frontier.pop()
            for k in self.neigh[key]:
                if k in self.unlocked or k in ready or not self.region_open[k[0]]:
                    continue
                if self.parts[k]["levelToUnlock"] > self.level:
                    continue
                if not self.part_tuto_done and k[1] in (2, 3):
                    continue
                ready.add(k)
                frontier.append(k)
        return sorted(ready, key=lambda k: (not self.parts[k]["carriesDna"],
                                            self.parts[k]["levelToUnlock"], k))

    def candidate_lines(self):
        visible = [(k, n) for k in self.unlocked if self.region_open[k[0]] for n in self.nodes_of[k]]
        out = []
        for (ka, a), (kb, b) in itertools.combinations(visible, 2):
            if (a, b) in self.connected or (b, a) in self.connected:
                continue
            if max(self.degree.get(a, 0), self.degree.get(b, 0)) >= self.args.lines_per_node:
                continue
            if ka != kb and kb not in self.neigh[ka]:
                continue
            length = math.dist(a[1:], b[1:])
            if length > self.args.max_line:
                continue
            per_unit = (self.ctrl[a[0]]["connectionCostPerUnit"] + self.ctrl[b[0]]["connectionCostPerUnit"]) // 2
            out.append((length * per_unit, "line", (a, b)))
        return out

    def compute_options(self):
        """Every purchase open now, cheapest first (lines need strictly more)."""
        opts = self.candidate_lines()
        if not self.tap_done:
            return sorted(opts, key=lambda o: o[0])
        ready = self.ready_parts()
        if ready:
            opts.append((self.part_price(), "part", ready[0]))
        for organ in self.ctrl:
            if not self.region_open[organ]:
                continue
            busy = [n for k in self.unlocked if k[0] == organ for n in self.nodes_of[k]
                    if self.node_level.get(n, 0) < 2 and n in self.gens_of]
            if busy:
                node = max(busy, key=lambda n: (len(self.gens_of[n]), -self.node_level.get(n, 0)))
                opts.append((self.node_price(organ), "node", node))
        if not self.upgrade_done:
            # The node-upgrade hand holds the popup open until the first upgrade.
            return sorted((o for o in opts if o[1] == "node"), key=lambda o: o[0])
        if self.part_tuto_done:
            e, s = self.earn, self.speed
            opts.append((e["baseUpgradeCost"] * e["upgradeCostMultiplier"] ** (self.earn_level - 1), "earning", None))
            if self.travel_time() - s["upgradeValueDeductor"] + 1e-6 >= max(s["minUpgradeValue"], 0.1):
                opts.append((s["baseUpgradeCost"] * s["upgradeCostMultiplier"] ** (self.speed_level - 1), "speed", None))
        return sorted(opts, key=lambda o: o[0])

    # --- the game's reactions -------------------------------------------------------
    def push(self, time, kind, payload):
        heapq.heappush(self.events, (time, next(self.seq), kind, payload))

    def start_generator(self, node, target, at):
        index = len(self.gens)
        self.gens.append([node, 0, at])
        self.gens_of.setdefault(node, []).append(index)
        self.push(at, "launch", (index, 0))

    def add_cells(self, n):
        self.cells += n
        while self.level < len(self.levels) - 1 and self.cells >= self.levels[self.level - 1]:
            self.level += 1
            self.options = None

    def balance_changed(self):
        # The tap-on-node step starts the first time the balance passes the head's
        # first node-upgrade price; the player taps a node and upgrades it at once.
        if not self.tap_done and self.nuron > amount(self.ctrl[1]["node_firstUpgradeCost"]):
            self.tap_done = True
            self.nuron += TAP_REWARD
            self.record_action("tap on node +500")
            self.options = None

    def record_action(self, what=""):
        if self.t < self.args.trace * 60:
            print(f"  {self.t:7.1f} s  {what:<28} balance {self.nuron:9.0f}, level {self.level}")
        bucket = int(self.last_action // 300)
        self.longest[bucket] = max(self.longest.get(bucket, 0.0), self.t - self.last_action)
        self.last_action = self.t

    def buy(self, price, kind, what):
        self.nuron -= price
        if kind == "line":
            a, b = what
            self.connected.add((a, b))
            for n in (a, b):
                self.degree[n] = self.degree.get(n, 0) + 1
            self.lines += 1
            self.push(self.t + LINE_GROWTH, "grown", (a, b))
        elif kind == "part":
            self.unlocked.add(what)
            self.unlocks += 1
            self.part_tuto_done = True
            if self.parts[what]["carriesDna"]:
                self.dna += 1
                self.open_regions()
        elif kind == "node":
            organ = what[0]
            self.region_upgrades[organ] += 1
            self.node_level[what] = self.node_level.get(what, 0) + 1
            self.upgrade_done = True
            # A new interval counts from the last launch: push the next launches again.
            for index in self.gens_of.get(what, []):
                gen = self.gens[index]
                gen[1] += 1
                self.push(max(self.t, gen[2] + self.interval(what) + FRAME), "launch", (index, gen[1]))
        elif kind == "earning":
            self.earn_level += 1
        elif kind == "speed":
            self.speed_level += 1
        self.record_action(f"{kind} {price:.0f}" + (f" {self.names[what[0]]} {what[1]}" if kind == "part" else ""))
        self.options = None

    def open_regions(self):
        for organ, c in sorted(self.ctrl.items()):
            if not self.region_open[organ] and self.dna >= c["organUnlockCost_DNA"] \
                    and self.level >= c["levelNumberToUnlock"]:
                self.region_open[organ] = True
                self.dna -= c["organUnlockCost_DNA"]
                self.opened[organ] = self.t
                self.options = None

    def play_purchases(self):
        while True:
            if self.options is None:
                self.open_regions()
                self.options = self.compute_options()
            if not self.part_tuto_done:
                # Once a part is affordable its hand blocks line drawing until the unlock.
                first = next((o for o in self.options if o[1] == "part" and o[0] <= self.nuron), None)
                if first:
                    self.buy(*first)
                    continue
            for price, kind, what in self.options:
                if price > self.nuron:
                    return
                if kind != "line" or self.nuron > price:
                    self.buy(price, kind, what)
                    break
            else:
                return

    def handle(self, kind, payload):
        if kind == "grown":
            a, b = payload
            self.start_generator(a, b, self.t)
            self.start_generator(b, a, self.t)
            self.options = None
        elif kind == "launch":
            index, version = payload
            gen = self.gens[index]
            if version != gen[1]:
                return
            gen[2] = self.t
            self.add_cells(1)
            self.push(self.t + self.travel_time(), "arrive", self.earn_value())
            self.push(self.t + self.interval(gen[0]) + FRAME, "launch", (index, version))
        elif kind == "arrive":
            self.nuron += payload
            self.balance_changed()

    def run(self, minutes, report):
        end = minutes * 60.0
        next_report = 600.0
        self.balance_changed()  # the game checks the starting balance too
        self.play_purchases()
        while self.events and self.events[0][0] <= end:
            time, _, kind, payload = heapq.heappop(self.events)
            while time >= next_report:
                self.t = next_report
                report(self)
                next_report += 600.0
            self.t = time
            self.handle(kind, payload)
            self.play_purchases()
        while next_report <= end:
            self.t = next_report
            report(self)
            next_report += 600.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--minutes", type=float, default=60)
    ap.add_argument("--lines-per-node", type=int, default=3,
                    help="how many lines a player draws from one node at most")
    ap.add_argument("--max-line", type=float, default=1.6,
                    help="the longest line a player drags, in world units")
    ap.add_argument("--trace", type=float, default=0,
                    help="print every purchase of the first this many minutes")
    ap.add_argument("--scene", default=os.path.join(ROOT, "assets/scenes/GamePlay.json"))
    args = ap.parse_args()
    scene = json.load(open(args.scene, encoding="utf-8"))
    layout = json.load(open(os.path.join(ROOT, "assets/data/body_layout.json"), encoding="utf-8"))
    game = Game(scene, layout, args)
    at_level = {}

    def report(g):
        at_level[round(g.t / 60)] = g.level
        print(f"{g.t / 60:5.0f} min: level {g.level:2d}, {len(g.unlocked):2d} parts, {g.lines:3d} lines, "
              f"{g.nuron:12.0f} nuron, {g.dna} DNA, {g.rate():10.1f} nuron/s")

    game.run(args.minutes, report)
    print("longest wait between purchases, per 5 minutes:")
    periods = int(math.ceil(args.minutes / 5))
    waits = [f"{k * 5}-{k * 5 + 5}: {game.longest.get(k, 0):.0f} s" for k in range(periods)]
    for i in range(0, len(waits), 6):
        print("  " + ", ".join(waits[i:i + 6]))
    print("regions opened: " + ", ".join(
        f"{game.names[o]} at {t / 60:.1f} min" for o, t in sorted(game.opened.items(), key=lambda x: x[1])))
    marks = [f"{m} min: {at_level[m]}" for m in (10, 30, 60) if m in at_level]
    if marks:
        print("level at " + ", ".join(marks))


if __name__ == "__main__":
    main()
