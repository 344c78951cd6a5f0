#!/usr/bin/env python3
"""A greedy player through the first hour, to tune the economy's numbers.

Reads assets/scenes/GamePlay.json (prices, factors, levels, both upgrades, the nodes and
the tutorial's targets), assets/data/body_layout.json (parts, nodes, neighbours, DNA parts),
assets/data/growth/*.json (skills and their milestones) and the few timings that live in
the game's code (the opening zoom, a line's growth, the message line, the tutorial's tap
reward), and plays the game's rules event by event:

- Each end of a line launches a cell every interval of its own node: its region's
  cellFrequency minus deductionFactor per node level (0..2). The headless game's frame
  timers run until their single-precision sum of 1/60 s frames reaches the interval and act
  a frame later, so launches are one or two frames more than the interval apart (a cell's
  trip likewise). A launch counts towards the level; the cell arrives after the travel time
  of its launch and pays the earning upgrade's value of its arrival. A new line grows for
  0.3 s (and two frames) before its first two cells leave.
- A line costs its length times the truncated integer average of its two regions' price
  per unit and needs a balance strictly above that; parts, node upgrades and the global
  upgrades need a balance at least their price. A node's new level comes 0.2 s after the
  frame its upgrade button lifts in, after that frame's updates, or at the store's flush
  (once a second) if that comes first.
- The tutorial: nothing happens during the opening zoom. Lines come first; the first time
  the balance passes the head's first node-upgrade price the tap-on-node hand blocks
  everything until the player taps the tutorial's node (+500), whose popup then holds until
  that node is upgraded. Only then can parts be unlocked; parts 2 and 3 of a region stay
  locked until the first unlock, and once a part is affordable its hand blocks everything
  but the tutorial's part. The speed and earning buttons appear with that first unlock.
- Skills: every head node carries the skill of its id; cells arriving at the node fill the
  skill's four milestones. Its messages (start, 25 %, 50 %, 75 %) take the one message line
  for 5 s each, shown at a cell's arrival while the line is free and the skill has got that
  far; the skill is ready when 100 % is reached after the fourth. The first skill ready
  after the first part unlock starts the claim step: for its five taps nothing else can be
  bought. A claim pays 100 s of the top bar's per-second figure (two
  cells per line per travel time, times the earning value).
- The level-up popup covers the body until its button is tapped, and a node's open upgrade
  popup too: the player closes it first.
- A part is ready when it is reached from an open part through parts whose level has
  come (readiness spreads along ready parts), in an open region. A region can be opened
  once the DNA and the level allow.

The player moves one finger as a touch script would (a drag takes 0.5 s, the next touch
comes 0.5 s later, a growth-panel step 1 s; a tutorial hand is read for 1 s, the level-up
popup for 2 s). It answers what a frame shows in the next frame; a button acts when the
finger lifts, a frame after it lands. Whenever anything is affordable it opens a region it
can, claims every ready skill (scrolling the growth panel, a slow 0.6 s drag, until the row
or the button lies in the middle 80 % of the view), or buys the cheapest of (ties in the
game's order of regions, parts and nodes; lengths in single precision, as the game measures
them): a line between two visible nodes of one part or of two bordering parts (at most
--lines-per-node from a node, at most --max-line long, not through a third node, which the
drag would collect), a ready part (DNA parts first), a node upgrade of the busiest node of
a region below level 2, one level of the earning upgrade or of the speed upgrade. A line
over the unlock display of a locked region is not made; the player does not try it again
until another part opens. One that starts on a node under the display pans the camera
instead; whenever it waits for the next purchase the player brings the whole body back into
view (a 0.5 s drag, and a wheel step first to undo the tutorial's zoom). Buying the speed upgrade only shortens a cell's first trip, but the
top bar's per-second figure and so the skill rewards rise with it, so a player buys it.

Prints a status line every 10 minutes, the longest wait between two actions (purchases,
tutorial taps, claims, region openings) per five minutes (counted in the period the wait
began), when each region opens and a checkpoint table:

    python3 tools/body/simulate_economy.py [--minutes 60] [--markdown]

With --script FILE it plays a touch script of the game's command line instead of the
greedy player (drags between nodes, taps on nodes, parts, regions and the upgrade, HUD,
level-up and claim buttons) and prints the figures at its quit, to compare with a headless
run of the game on the same script; --emit-script FILE writes the greedy player's touches
as such a script.
"""
import argparse
import glob
import heapq
import itertools
import json
import math
import os
import re
import struct
from functools import lru_cache

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FRAME = 1.0 / 60  # the headless game's frame
CHECKPOINTS = (3, 5, 10, 15, 20, 30)
# A greedy player's balance is a saw: it climbs to the next price and drops at the purchase,
# so the balance of one moment says more about the moment than about the economy. The
# checkpoints give its peak over this many seconds before the minute instead.
PEAK_SECONDS = 10
# The player's finger, as a touch script moves it (seconds).
DRAG = 0.5  # a drag from node to node; the line is bought at the release
GAP = 0.5  # from one touch to the next
PANEL = 1.0  # a growth-panel touch waits for the panel's tween and the tutorial's hands
TUTO_READ = 1.0  # a tutorial hand is looked at before it is followed
LEVELUP_READ = 2.0  # the level-up popup is read before its button is tapped
ROW = "GrowthPanel/InfoPanel/Window/Viewport/Content/GrowthSection/SubOrganRoot/SubOrgan"
# A scroll of the growth panel: a slow drag inside the view that rests at its end, so the
# content follows the finger and does not glide on; the next touch comes when it is done.
SCROLL = 0.6
SCROLL_WAIT = SCROLL + 2 * FRAME
CAMERA_DRAG = 0.5  # the drag that brings the camera back
SCREEN = (540, 960)  # the headless game's window (pixels)


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


@lru_cache(maxsize=None)
def f32_distance(a, b):
    """The distance of two nodes as the game measures it, in single precision: equal
    lengths of a symmetric body come out a rounding apart, which decides between them."""
    dx, dy = f32(f32(b[1]) - f32(a[1])), f32(f32(b[2]) - f32(a[2]))
    return f32(math.sqrt(f32(f32(dx * dx) + f32(dy * dy))))


@lru_cache(maxsize=None)
def timer_seconds(duration):
    """How long a frame timer of `duration` runs: it adds the frame's single-precision time
    until it reaches the duration, and acts in the frame after, so a timer usually runs one
    frame or two longer than its duration."""
    dt, limit, elapsed, frames = f32(FRAME), f32(duration), 0.0, 0
    while not elapsed >= limit:
        elapsed = f32(elapsed + dt)
        frames += 1
    return (frames + 1) * FRAME


def frame_ceil(t):
    """The first frame at or after t: touches and their effects land on frames."""
    return math.ceil(t / FRAME - 1e-6) * FRAME


def amount(a):
    return a[0] * 10 ** a[1] if isinstance(a, list) else float(a)


def code_number(path, pattern):
    """A timing or amount the game keeps in its code; a missing one stops the run."""
    text = open(os.path.join(ROOT, path), encoding="utf-8").read()
    found = re.search(pattern, text)
    if not found:
        raise SystemExit(f"{path}: no match for {pattern!r}; update simulate_economy.py")
    groups = [float(g) for g in found.groups()]
    return groups[0] * 10 ** groups[1] if len(groups) == 2 else groups[0]


def constant(path, name):
    return code_number(path, r"\b" + name + r"\s*=\s*([0-9.]+)f?;")


class CodeRules:
    def __init__(self):
        self.zoom = constant("src/tutorial/TutorialHandler.h", "kZoomDelay") + \
            constant("src/tutorial/TutorialHandler.h", "kZoomSeconds")
        self.part_camera = constant("src/tutorial/TutorialHandler.h", "kPartCameraSeconds")
        self.line_growth = constant("src/network/Node.h", "kLineGrowSeconds") + 2 * FRAME
        self.level_raise = constant("src/ui/NodeUpgradeUI.h", "kLevelRaiseDelay")
        self.max_node_level = int(constant("src/network/NodedataToSave.h", "kMaxUpgradeLevel"))
        self.reward_seconds = constant("src/growth/SkillInfo.h", "kRewardSeconds")
        self.row_gap = constant("src/growth/OrganInfoPanel.cpp", "kRowGap")
        self.flush_interval = code_number("src/app/GameSession.cpp",
                                          r"\bkFlushInterval\s*=\s*([0-9.]+);")
        self.scroll_elasticity = constant("src/platform/ui/ScrollRect.h", "elasticity")
        self.scroll_deceleration = constant("src/platform/ui/ScrollRect.h", "decelerationRate")
        self.resting_speed = constant("src/platform/ui/ScrollRect.cpp", "kRestingSpeed")
        self.message_seconds = constant("src/ui/MessageDisplayHandler.h", "kMessageSeconds")
        self.pop_seconds = constant("src/network/Node.h", "kNuronHoldSeconds")
        self.burst = constant("src/network/Cell.h", "confettieTime")  # grows, then fades, each
        self.start_nuron = code_number("src/core/GameCurrencyHandler.cpp",
                                       r"kStartingNuron\{([0-9.]+),\s*([0-9]+)\}")
        self.tap_reward = code_number("src/tutorial/TutorialHandler.cpp",
                                      r"UpdateNuronCurrency\(IdleCurrency\(([0-9.]+),\s*([0-9]+)\)")
        self.cells_per_line = code_number("src/progression/LockUnlockDataHandler.cpp",
                                          r"lines \* IdleCurrency\(([0-9.]+),\s*([0-9]+)\)")


def walk(obj, path=""):
    path = f"{path}/{obj['name']}"
    yield path, obj
    for child in obj.get("children", []):
        yield from walk(child, path)


class Game:
    def __init__(self, scene, layout, growth, rules, args):
        self.rules, self.args = rules, args
        objects = dict(p for o in scene["objects"] for p in walk(o))
        comps = {c["type"]: c for o in objects.values() for c in o.get("components", [])}
        prog = comps["LockUnlockDataHandler"]
        self.levels = prog["listOfNumberOfCellTolevelUp"]
        unlock = prog["baseUnlockCost"][0]
        self.first_unlock, self.unlock_mult = amount(unlock["firstPartUnlockCost"]), unlock["multiplier"]
        self.earn = prog["earningUpgradeInfo"]
        self.speed = prog["speedUpgradeInfo"]
        self.ctrl = {c["organType"]: c for o in objects.values() for c in o.get("components", [])
                     if "organUnlockCost_DNA" in c}
        self.names = {r["organType"]: r["name"] for r in layout["regions"]}

        self.parts = {}
        for region in layout["regions"]:
            for p in region["parts"]:
                self.parts[(region["organType"], p["uniqueId"])] = p
        self.neigh = {k: {(n["organType"], n["uniqueId"]) for n in p["neighbours"]}
                      for k, p in self.parts.items()}
        # A node is (region, x, y): positions are unique across the body.
        self.nodes_of = {k: [(k[0],) + tuple(n) for n in p["nodes"]] for k, p in self.parts.items()}
        self.part_of = {n: k for k, nodes in self.nodes_of.items() for n in nodes}

        # The scene names nodes by id; ids follow the scene, whatever their numbering.
        self.node_by_id, self.node_path = {}, {}
        self.node_radius = 0.0
        for path, obj in objects.items():
            for c in obj.get("components", []):
                if c["type"] == "CircleCollider2D" and obj.get("tag") == "Unit":
                    self.node_radius = max(self.node_radius, c["radius"])
                if c["type"] == "Node":
                    at = obj.get("transform", {}).get("position", [0, 0])
                    node = self.nearest_node(c["nodePlace"], at[0], at[1])
                    self.node_by_id[(c["nodePlace"], c["uniqueId"])] = node
                    self.node_path[path] = node
        # A part lists its nodes in the scene's order, as the game does.
        scene_order = {node: i for i, node in enumerate(self.node_path.values())}
        for nodes in self.nodes_of.values():
            nodes.sort(key=lambda n: scene_order.get(n, len(scene_order)))
        tuto = comps["TutorialHandler"]
        self.tuto_node = self.node_path[tuto["node1"]]
        part_path = tuto["partToUnlock"]
        while part_path and not any(c["type"] == "BodyPart" for c in objects[part_path].get("components", [])):
            part_path = part_path.rsplit("/", 1)[0]
        bp = next(c for c in objects[part_path]["components"] if c["type"] == "BodyPart")
        self.tuto_part = (bp["partplace"], bp["uniqueId"])

        # Only the head's skills are shown in the growth panel, each on the node of its id.
        self.skills = {}
        for sub in growth[1]["subOrgandataList"]:
            for skill in sub["skillList"]:
                node = self.node_by_id.get((1, skill["uniqueId"]))
                if node:
                    self.skills[node] = [m["numberOfCellToHit"] for m in skill["skillProgress"]][:4]

        self.crossed, self.visible = {}, set()
        # A locked region shows its unlock display, a button a dragged line may not touch:
        # a line over it stays red and is not made (nor is one ending on a node under it).
        template = json.load(open(os.path.join(ROOT, "assets", comps["BodyPartResources"]["orgenLockedUITemplate"]),
                                  encoding="utf-8"))
        box = next(c for c in template["objects"][0]["components"] if c["type"] == "BoxCollider2D")
        self.locked_box = {}
        for path, obj in objects.items():
            for c in obj.get("components", []):
                if "templateRoot" in c and c.get("organType") in self.ctrl:
                    at = objects[c["templateRoot"]].get("transform", {}).get("position", [0, 0])
                    offset = box.get("offset", [0, 0])
                    self.locked_box[c["organType"]] = (at[0] + offset[0], at[1] + offset[1],
                                                       box["size"][0] / 2, box["size"][1] / 2)
        self.refused = set()  # lines tried and not made, not tried again until a part opens
        self.t = 0.0
        self.nuron, self.dna, self.cells, self.level = rules.start_nuron, 0, 0, 1
        self.region_open = {o: o == 1 for o in self.ctrl}
        self.unlocked = {(1, 0)}
        self.unlocks = 0
        self.node_level = {}
        self.region_upgrades = {o: 0 for o in self.ctrl}
        self.connected = set()
        self.degree = {}
        self.lines = self.lines_grown = 0
        self.earn_level, self.speed_level = 1, 1
        # The tutorial's steps: tap hand shown, tapped, node upgraded, part unlocked, claimed.
        self.tap_shown = self.tap_done = self.upgrade_done = self.part_tuto_done = False
        self.claim_tuto = "waiting"  # then "running" until the hint's button, then "done"
        self.part_hand = False
        self.opened = {1: 0.0}
        self.hits = {}
        self.message = {n: 0 for n in self.skills}
        self.message_busy = False
        self.ready_skills, self.claimed = [], set()
        self.claims = 0
        self.popup = None  # the node whose upgrade popup is open (script mode)

        self.events = []  # (time, seq, kind, payload)
        self.seq = itertools.count()
        self.gens = []  # see start_generator
        self.gens_of = {}
        # The cell pool: slots handed out so far, slots free (the last returned on top), and
        # until when each node's pop holds (the last frame it shows).
        self.slots, self.free_slots, self.pop_until = 0, [], {}
        self.last_action, self.longest = 0.0, {}
        self.peak = None  # the highest balance since the peak window began (None: not watched)
        self.options = None
        # The line hand shows once the opening zoom is over; nothing can be done before.
        self.busy_until = rules.zoom + TUTO_READ
        self.wake_at = None
        self.levelup_popup, self.levelup_at = False, 0.0
        self.tap_shown_at = self.claim_shown_at = 0.0
        self.claim_started, self.claim_tuto_node = False, None
        self.touches = []  # (time, script line) of every touch of the greedy player
        self.expanded = set()  # growth rows shown open
        self.panel_steps = []  # (touch, skill to claim or call, wait after) still to make
        self.popup_node = None  # a node whose upgrade popup is open, its button not yet tapped
        # The camera: "zoomed" as the tutorial leaves it, "moved" by a drag that panned it,
        # None while it shows the whole body.
        self.camera = "zoomed"
        self.id_of = {n: key for key, n in self.node_by_id.items()}
        self.panel = PanelLayout(scene, growth[1], rules)
        # The panel's scroll view, frame by frame.
        self.view = ScrollView(self.panel, rules, self.panel.row_top(len(self.panel.skills_of), set()))
        self.row_of = {skill["uniqueId"]: sub["uniqueId"] for sub in growth[1]["subOrgandataList"]
                       for skill in sub["skillList"]}

    def nearest_node(self, organ, x, y):
        best = min((n for k, ns in self.nodes_of.items() if k[0] == organ for n in ns),
                   key=lambda n: math.dist(n[1:], (x, y)))
        if math.dist(best[1:], (x, y)) > 1e-3:
            raise SystemExit(f"GamePlay.json: a node of region {organ} at ({x}, {y}) is not in body_layout.json")
        return best

    # --- values of the moment -----------------------------------------------------
    def earn_value(self):
        return self.earn["baseUpgradeValue"] * self.earn["upgradeValueMultiplier"] ** (self.earn_level - 1)

    def travel_time(self):
        return self.speed["baseUpgradeValue"] - f32(self.speed["upgradeValueDeductor"]) * (self.speed_level - 1)

    def trip(self):
        return timer_seconds(f32(self.travel_time()))

    def interval(self, node):
        """Seconds from one launch of the node's generators to the next."""
        c = self.ctrl[node[0]]
        return timer_seconds(f32(f32(c["cellFrequency"]) - f32(f32(c["deductionFactor"]) * self.node_level.get(node, 0))))

    def part_price(self):
        return self.first_unlock * self.unlock_mult ** self.unlocks

    def node_price(self, organ):
        c = self.ctrl[organ]
        return amount(c["node_firstUpgradeCost"]) * c["node_upgradeCostMultiplier"] ** self.region_upgrades[organ]

    def upgrade_price(self, info, level):
        return info["baseUpgradeCost"] * info["upgradeCostMultiplier"] ** (level - 1)

    @staticmethod
    def below_top(info, level):
        top = int(info["MaxLevel"]) if 1 <= info["MaxLevel"] < 10000 else 10000
        return level < top

    def speed_allowed(self):
        s = self.speed
        return self.below_top(s, self.speed_level) and \
            self.travel_time() - s["upgradeValueDeductor"] + 1e-6 >= max(s["minUpgradeValue"], 0.1)

    def rate(self):
        """Nuron per second of the running network, steady state."""
        return sum(1.0 / self.interval(g[0]) for g in self.gens) * self.earn_value()

    def per_second_shown(self):
        return self.lines_grown * self.rules.cells_per_line / self.travel_time() * self.earn_value()

    def blocked(self):
        """A tutorial hand that lets nothing but its own step through."""
        return (self.tap_shown and not self.upgrade_done) or self.part_hand or self.claim_tuto == "running"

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

    def line_price(self, a, b):
        per_unit = (self.ctrl[a[0]]["connectionCostPerUnit"] + self.ctrl[b[0]]["connectionCostPerUnit"]) // 2
        return f32_distance(a, b) * per_unit

    def nodes_on(self, a, b):
        """Nodes a drag from a to b runs through: it collects them into the line."""
        key = (a, b)
        if key not in self.crossed:
            self.crossed[key] = [n for n in self.part_of if n not in (a, b) and n[0] in (a[0], b[0])
                                 and segment_distance(n[1:], a[1:], b[1:]) < self.node_radius]
        return self.crossed[key]

    def candidate_lines(self):
        # In the game's order: regions, their parts, each part's nodes.
        visible = [(k, n) for k in sorted(self.unlocked) if self.region_open[k[0]] for n in self.nodes_of[k]]
        self.visible = {n for _, n in visible}
        out = []
        for (ka, a), (kb, b) in itertools.combinations(visible, 2):
            if (a, b) in self.connected or (b, a) in self.connected:
                continue
            if max(self.degree.get(a, 0), self.degree.get(b, 0)) >= self.args.lines_per_node:
                continue
            if ka != kb and kb not in self.neigh[ka]:
                continue
            if math.dist(a[1:], b[1:]) > self.args.max_line:
                continue
            if any(n in self.visible for n in self.nodes_on(a, b)) or (a, b) in self.refused:
                continue
            out.append((self.line_price(a, b), "line", (a, b)))
        return out

    def compute_options(self):
        """Every purchase open now, cheapest first (lines need strictly more)."""
        if self.tap_shown and not self.upgrade_done:
            # The tap hand, then the popup's upgrade hand, on the tutorial's node.
            return [(self.node_price(self.tuto_node[0]), "node", self.tuto_node)] if self.tap_done else []
        opts = self.candidate_lines()
        if not self.upgrade_done:
            return sorted(opts, key=lambda o: o[0])
        for organ in sorted(self.ctrl):
            if not self.region_open[organ]:
                continue
            busy = [n for k in sorted(self.unlocked) if k[0] == organ for n in self.nodes_of[k]
                    if self.node_level.get(n, 0) < self.rules.max_node_level and n in self.gens_of]
            if busy:
                node = max(busy, key=lambda n: (len(self.gens_of[n]), -self.node_level.get(n, 0)))
                opts.append((self.node_price(organ), "node", node))
        ready = self.ready_parts()
        if ready:
            opts.append((self.part_price(), "part", ready[0]))
        if self.part_tuto_done:
            if self.below_top(self.earn, self.earn_level):
                opts.append((self.upgrade_price(self.earn, self.earn_level), "earning", None))
            if self.speed_allowed():
                opts.append((self.upgrade_price(self.speed, self.speed_level), "speed", None))
        return sorted(opts, key=lambda o: o[0])

    # --- the game's reactions -------------------------------------------------------
    # Within a frame the game runs the player's touches, the generators' updates (in the
    # order they were made), the cells in the order of their pool slots (arrivals, and
    # bursts ending), delayed calls, then routines (a line's growth). A launch here stands
    # for the launch of the next frame's updates, whose cell the game steps in that frame
    # already (launch and trip are each a frame off, their sum is right), so it sorts after
    # everything else of its frame, and the cell counts towards the level in the next
    # frame's updates; a new line's first launch comes from its routine and counts there.
    PHASE = {"act": 0, "wake": 0, "count": 1, "arrive": 2, "cell_free": 2, "raise": 3,
             "message_done": 3, "grown": 4, "launch": 4}

    def push(self, time, kind, payload, order=0):
        # On the frame grid, so what happens in one frame keeps the game's order; within a
        # phase, `order` (a generator's index, a cell's slot), then the order of scheduling.
        at = round(time / FRAME) * FRAME
        heapq.heappush(self.events, (at, self.PHASE[kind], order, next(self.seq), kind, payload))

    def take_slot(self):
        """The pool hands out the cell returned last, or makes a new one (a slot more)."""
        if self.free_slots:
            return self.free_slots.pop()
        self.slots += 1
        return self.slots - 1

    def arrive(self, node, slot):
        # A cell reaching a node whose pop still shows goes back to the pool at once;
        # otherwise its burst grows and fades first, each a frame timer of its own.
        if self.t <= self.pop_until.get(node, -1.0) + FRAME / 2:
            self.free_slots.append(slot)
        else:
            self.push(self.t + 2 * (timer_seconds(self.rules.burst) - FRAME), "cell_free", slot, slot)
            self.pop_until[node] = self.t + round(self.rules.pop_seconds / FRAME) * FRAME

    def start_generator(self, node, target, at):
        index = len(self.gens)
        # [node, version, when its timer last started, target, first launch still to come]
        self.gens.append([node, 0, at, target, True])
        self.gens_of.setdefault(node, []).append(index)
        # The first launch comes from the line's routine, in this frame: before the launches
        # that stand for the next frame's updates, in the order the generators were made.
        self.push(at, "launch", (index, 0), index - 10 ** 9)

    def add_cells(self, n):
        self.cells += n
        while self.level < len(self.levels) - 1 and self.cells >= self.levels[self.level - 1]:
            self.level += 1
            self.options = None
            # The level-up popup covers the body until the player taps its button.
            if not self.levelup_popup:
                self.levelup_popup, self.levelup_at = True, self.t

    def balance_changed(self):
        # The tap-on-node step starts the first time the balance passes the head's first
        # node-upgrade price.
        if not self.tap_shown and self.nuron > amount(self.ctrl[1]["node_firstUpgradeCost"]):
            self.tap_shown, self.tap_shown_at = True, self.t
            self.options = None
        self.check_part_hand()

    def check_part_hand(self):
        if self.upgrade_done and not self.part_tuto_done and not self.part_hand \
                and self.tuto_part in self.ready_parts() and self.part_price() <= self.nuron:
            self.part_hand = True
            # The camera moves to the part before the hand shows.
            self.busy_until = max(self.busy_until, self.t + self.rules.part_camera)
            self.options = None

    def record_action(self, what=""):
        if self.t < self.args.trace * 60:
            print(f"  {self.t:7.1f} s  {what:<28} balance {self.nuron:9.0f}, level {self.level}, cells {self.cells}")
        bucket = int(self.last_action // 300)
        self.longest[bucket] = max(self.longest.get(bucket, 0.0), self.t - self.last_action)
        self.last_action = self.t

    def tap_tutorial_node(self):
        self.tap_done = True
        self.nuron += self.rules.tap_reward
        self.record_action(f"tap on node +{self.rules.tap_reward:.0f}")
        self.options = None

    def buy(self, price, kind, what):
        self.nuron -= price
        if kind == "line":
            a, b = what
            self.connected.add((a, b))
            for n in (a, b):
                self.degree[n] = self.degree.get(n, 0) + 1
            self.lines += 1
            self.push(self.t + self.rules.line_growth, "grown", (a, b), -1)
        elif kind == "part":
            self.unlocked.add(what)
            self.unlocks += 1
            self.refused.clear()
            if not self.part_tuto_done:
                self.part_tuto_done, self.part_hand = True, False
            if self.parts[what]["carriesDna"]:
                self.dna += 1
        elif kind == "node":
            organ = what[0]
            self.region_upgrades[organ] += 1
            self.upgrade_done = True
            # The button acts when the finger lifts, a frame after the touch; the node's new
            # level comes a while after that, or at the store's next flush if that comes
            # first (a flush saves the node with its level).
            lifted = self.t + FRAME
            self.push(min(lifted + self.rules.level_raise, self.next_flush(lifted)), "raise", what)
        elif kind == "earning":
            self.earn_level += 1
        elif kind == "speed":
            self.speed_level += 1
        self.record_action(f"{kind} {price:.0f}" + (f" {self.names[what[0]]} {what[1]}" if kind == "part" else ""))
        self.options = None
        self.balance_changed()

    def raise_node(self, node):
        self.node_level[node] = self.node_level.get(node, 0) + 1
        # A new interval counts from the last launch: push the next launches again.
        for index in self.gens_of.get(node, []):
            gen = self.gens[index]
            gen[1] += 1
            # The new level comes after this frame's updates: the generators see it in the
            # next frame's, whose launches are the ones at this time.
            self.push(max(self.t, gen[2] + self.interval(node)), "launch", (index, gen[1]), index)

    def next_flush(self, t):
        """The first frame at or after t at whose end the game flushes its store: every
        interval of frame time, counted from the first frame."""
        every = round(self.rules.flush_interval / FRAME)
        frame = round(t / FRAME)
        return (frame + (-(frame + 1)) % every) * FRAME

    def region_to_open(self):
        for organ, c in sorted(self.ctrl.items()):
            if not self.region_open[organ] and self.dna >= c["organUnlockCost_DNA"] \
                    and self.level >= c["levelNumberToUnlock"]:
                return organ
        return None

    def open_region(self, organ):
        self.region_open[organ] = True
        self.dna -= self.ctrl[organ]["organUnlockCost_DNA"]
        self.opened[organ] = self.t
        self.record_action(f"region {self.names[organ]}")
        self.options = None

    def claim(self, node):
        self.ready_skills.remove(node)
        self.claimed.add(node)
        self.claims += 1
        self.nuron += self.per_second_shown() * self.rules.reward_seconds
        self.record_action("claim")
        self.options = None
        self.balance_changed()

    def skill_hit(self, node):
        if node not in self.skills:
            return
        self.hits[node] = self.hits.get(node, 0) + 1
        step = self.message[node]
        if step > 4 or skill_percentage(self.skills[node], self.hits[node]) < 25 * step:
            return
        if not self.message_busy:
            self.message_busy = True
            # Delayed calls run after the frame's updates: arrivals of that frame find the
            # line still taken.
            self.push(self.t + self.rules.message_seconds, "message_done", node)
        if step < 4 or node in self.ready_skills or node in self.claimed:
            return
        # The 100 % message readies the skill whether or not the line took it.
        self.ready_skills.append(node)
        if self.part_tuto_done and self.claim_tuto == "waiting":
            self.claim_tuto, self.claim_shown_at, self.claim_tuto_node = "running", self.t, node
            self.options = None
            if self.t < self.args.trace * 60:
                print(f"  {self.t:7.1f} s  claim step starts")

    # --- the greedy player ------------------------------------------------------------
    def touch(self, at, text):
        self.touches.append((at, text))

    def later(self, at, action):
        self.push(at, "act", action)

    def wait_until(self, at):
        at = frame_ceil(at)
        self.busy_until = at
        if self.wake_at != at:
            self.wake_at = at
            self.push(at, "wake", None)

    def node_name(self, n):
        organ, i = self.id_of[n]
        return f"node {self.names[organ]} {i}"

    def under_locked_display(self, node):
        for organ, (cx, cy, hw, hh) in self.locked_box.items():
            if not self.region_open[organ] and abs(node[1] - cx) <= hw and abs(node[2] - cy) <= hh:
                return True
        return False

    def over_locked_region(self, a, b):
        """Whether the segment a-b touches the unlock display of a region still locked."""
        for organ, (cx, cy, hw, hh) in self.locked_box.items():
            if self.region_open[organ]:
                continue
            # Clipped against the box's two slabs.
            lo, hi = 0.0, 1.0
            for p, d, c, h in ((a[1], b[1] - a[1], cx, hw), (a[2], b[2] - a[2], cy, hh)):
                if abs(d) < 1e-12:
                    if abs(p - c) > h:
                        lo, hi = 1.0, 0.0
                    continue
                t1, t2 = sorted(((c - h - p) / d, (c + h - p) / d))
                lo, hi = max(lo, t1), min(hi, t2)
            if lo <= hi:
                return True
        return False

    def release_line(self, a, b):
        if self.over_locked_region(a, b):
            self.refused.add((a, b))
            self.options = None
            return
        price = self.line_price(a, b)
        if not self.blocked() and (a, b) not in self.connected and (b, a) not in self.connected \
                and self.nuron > price:
            self.buy(price, "line", (a, b))

    def upgrade_popup_node(self, node):
        price = self.node_price(node[0])
        if self.node_level.get(node, 0) < self.rules.max_node_level and price <= self.nuron:
            self.buy(price, "node", node)

    def claim_if_ready(self, node):
        if node in self.ready_skills:
            self.claim(node)

    def claim_taps(self, nodes, tutorial):
        """The growth panel opened, the rows expanded, the skills claimed, the panel closed:
        touches the finger makes one at a time, the level-up popup going first."""
        # (touch, skill to claim or call, wait after, where in the panel: a row to expand
        # or a skill's button, which the finger first scrolls into view; the tutorial's hand
        # shows the first row's, which are in view)
        steps = [("tap ui GrowthButton/Root/Button", None, PANEL, None)]
        expanded = set(self.expanded)
        for n in nodes:
            row, skill = self.row_of[self.id_of[n][1]], self.id_of[n][1]
            if row not in expanded:
                expanded.add(row)
                steps.append((f"tap ui {ROW}{row}/Expand", lambda row=row: self.expanded.add(row),
                              PANEL if tutorial else GAP, None if tutorial else ("row", row)))
            # A skill not ready has no button to tap: the finger only passes over it.
            steps.append((f"tap ui {ROW}{row}/SkillRoot/Skill{skill}/ClaimButton",
                          n, PANEL if tutorial else GAP, None if tutorial else ("claim", skill)))
        steps.append(("tap ui GrowthPanel/InfoPanel/Window/Close", None, PANEL, None))
        if tutorial:
            steps.append(("tap ui AsManyConnection/Button", self.end_claim_step, GAP, None))
        self.panel_steps = steps

    def scroll_to(self, t, where):
        """Scrolls the panel towards `where` if it is not in the middle of the view; true
        if it did (the finger's drag then takes its time)."""
        frame = round(t / FRAME)
        # What the last frame shows: the content may still glide or spring back.
        seen = self.view.content_at(frame - 1)
        move = self.panel.scroll_for(seen, self.expanded, *where)
        if move is None:
            return False
        # The finger moves up as far as the content is to move up, and rests there.
        x, y = SCREEN[0] / 2, self.panel.view_middle
        to = y + move * self.panel.scale
        self.touch(t, f"drag screen {x:g} {y:g} screen {x:g} {to:g} screen {x:g} {to:g} over {SCROLL}")
        self.view.drag(frame, move)
        self.wait_until(t + SCROLL_WAIT)
        return True

    def panel_step(self, t):
        text, what, wait, where = self.panel_steps[0]
        if where and self.scroll_to(t, where):
            return
        self.panel_steps.pop(0)
        frame = round(t / FRAME)
        if what in self.skills:
            if what in self.ready_skills:
                self.touch(t, text)
                self.view.tap(frame)
                self.claim(what)
        else:
            self.touch(t, text)
            if what:
                what()
            if text.endswith("GrowthButton/Root/Button"):
                self.view.show(frame + 1, True)
            elif text.endswith("/Window/Close"):
                # The panel shrinks away and goes; the content stays where it stopped.
                self.view.show(frame + 1 + round(self.panel.tween / FRAME), False)
            elif text.endswith("/Expand"):
                self.view.tap(frame)
                # The row opens at the click, when the finger lifts: the content grows.
                self.view.resize(frame + 1, self.panel.row_top(len(self.panel.skills_of), self.expanded))
        self.wait_until(t + wait)

    def end_claim_step(self):
        self.claim_tuto = "done"
        self.options = None

    # --- the greedy player ------------------------------------------------------------
    def play_purchases(self):
        """One finger, as a touch script moves it: each touch takes its time."""
        while self.t >= self.busy_until:
            t = self.t
            if self.levelup_popup:
                if t < self.levelup_at + LEVELUP_READ:
                    return self.wait_until(self.levelup_at + LEVELUP_READ)
                self.touch(t, "tap ui LevelUp/Popup/Panel/OkButton")
                self.levelup_popup = False
                self.wait_until(t + GAP)
                continue
            if self.popup_node:
                # The node's popup button, once no level-up popup lies over it.
                node, self.popup_node = self.popup_node, None
                self.touch(t, "tap ui NodeUpgrade/Popup/Bg")
                self.later(t, lambda: self.upgrade_popup_node(node))
                self.wait_until(t + GAP)
                continue
            if self.panel_steps:
                self.panel_step(t)
                continue
            if self.claim_tuto == "done" and self.ready_skills:
                self.claim_taps(sorted(self.ready_skills, key=lambda n: self.id_of[n]), False)
                continue
            if self.tap_shown and not self.tap_done:
                if t < self.tap_shown_at + TUTO_READ:
                    return self.wait_until(self.tap_shown_at + TUTO_READ)
                self.touch(t, f"tap {self.node_name(self.tuto_node)}")
                self.tap_tutorial_node()
                self.wait_until(t + GAP)
                continue
            if self.options is None:
                self.options = self.compute_options()
            organ = self.region_to_open()
            if organ:
                self.touch(t, f"tap region {self.names[organ]}")
                self.open_region(organ)
                self.wait_until(t + GAP)
                continue
            if self.part_hand:
                price = self.part_price()
                if self.tuto_part in self.unlocked or price > self.nuron:
                    return
                self.touch(t, f"tap part {self.names[self.tuto_part[0]]} {self.tuto_part[1]}")
                self.buy(price, "part", self.tuto_part)
                self.wait_until(t + GAP)
                continue
            if self.claim_tuto == "running":
                if t < self.claim_shown_at + TUTO_READ:
                    return self.wait_until(self.claim_shown_at + TUTO_READ)
                if not self.claim_started:
                    self.claim_started = True
                    # The hand opens the first row; its skills that are ready are claimed.
                    row = self.row_of[self.id_of[self.claim_tuto_node][1]]
                    nodes = [n for n in self.skills if self.row_of[self.id_of[n][1]] == row]
                    self.claim_taps(sorted(nodes, key=lambda n: self.id_of[n]), True)
                    continue
                return
            choice = next(((p, k, w) for p, k, w in self.options
                           if p <= self.nuron and (k != "line" or self.nuron > p)), None)
            if not choice or (self.options and self.options[0][0] > self.nuron):
                # The cheapest first: a dearer option never jumps ahead of one still unaffordable.
                if self.options and self.camera and self.claim_tuto == "done":
                    # While it waits, the finger brings the whole body back into view: the
                    # wheel undoes the tutorial's zoom, a drag moves the camera back.
                    wheel = FRAME if self.camera == "zoomed" else 0.0
                    self.camera = None
                    return self.wait_until(t + wheel + CAMERA_DRAG + 2 * FRAME)
                return
            price, kind, what = choice
            if kind == "line":
                a, b = what
                self.touch(t, f"drag {self.node_name(a)} {self.node_name(b)} over {DRAG}")
                if self.under_locked_display(a):
                    # The finger lands on the display, not on the node: the drag pans the camera.
                    self.camera = self.camera or "moved"
                self.later(t + DRAG, lambda a=a, b=b: self.release_line(a, b))
                self.wait_until(t + DRAG + GAP)
            elif kind == "node":
                if self.tap_done and self.upgrade_done:
                    # The node opens its popup; its button comes next.
                    self.touch(t, f"tap {self.node_name(what)}")
                    self.popup_node = what
                else:
                    self.touch(t, "tap ui NodeUpgrade/Popup/Bg")
                    self.later(t, lambda n=what: self.upgrade_popup_node(n))
                self.wait_until(t + GAP)
            else:
                if kind == "part":
                    self.touch(t, f"tap part {self.names[what[0]]} {what[1]}")
                else:
                    self.touch(t, f"tap ui BottomHUD/{kind.capitalize()}ButtonRoot/Button")
                if kind == "earning":
                    # The button acts when the finger lifts, a frame later: the cells of
                    # this frame still arrive at the old value.
                    self.later(t + FRAME, lambda: self.buy(price, kind, what))
                else:
                    self.buy(price, kind, what)
                self.wait_until(t + GAP)
            return

    def handle(self, kind, payload):
        if kind == "grown":
            a, b = payload
            self.lines_grown += 1
            self.start_generator(a, b, self.t)
            self.start_generator(b, a, self.t)
            self.options = None
        elif kind == "launch":
            index, version = payload
            gen = self.gens[index]
            if version != gen[1]:
                return
            # A launching frame adds no time to the timer, but the first launch comes from the
            # generator's start, before the frame's updates, which then add the frame: the
            # second launch comes a frame early.
            if gen[4]:
                self.add_cells(1)
            else:
                self.push(self.t + FRAME, "count", None)
            gen[2] = self.t - FRAME if gen[4] else self.t
            gen[4] = False
            slot = self.take_slot()
            self.push(self.t + self.trip(), "arrive", (gen[3], slot), slot)
            self.push(gen[2] + self.interval(gen[0]), "launch", (index, version), index)
        elif kind == "arrive":
            node, slot = payload
            self.arrive(node, slot)
            self.nuron += self.earn_value()
            self.balance_changed()
            self.skill_hit(node)
        elif kind == "count":
            self.add_cells(1)
        elif kind == "cell_free":
            self.free_slots.append(payload)
        elif kind == "raise":
            self.raise_node(payload)
            self.options = None
        elif kind == "message_done":
            self.message[payload] += 1
            self.message_busy = False
        elif kind == "act":
            payload()

    def advance(self, until, on_time=None):
        """Runs the game's events up to `until`; on_time(t) is told every event time."""
        while self.events and self.events[0][0] <= until:
            time, _, _, _, kind, payload = heapq.heappop(self.events)
            if on_time:
                on_time(time)
            self.t = time
            self.handle(kind, payload)
            self.watch_peak()
            if not self.args.script and self.t >= self.busy_until:
                if kind == "wake":
                    # Whatever the rest of this frame brings is answered in the next one.
                    self.wake_at = None
                    self.play_purchases()
                    self.watch_peak()
                elif self.wake_at is None or self.wake_at < self.t:
                    # The player answers what this frame shows in the next one.
                    self.wait_until(self.t + FRAME)
        self.t = until

    def watch_peak(self):
        if self.peak is not None:
            self.peak = max(self.peak, self.nuron)

    def run(self, minutes, report):
        end = minutes * 60.0
        marks = sorted(set([m * 60.0 for m in CHECKPOINTS] + [600.0 * k for k in range(1, int(minutes // 10) + 1)]))
        self.balance_changed()  # the game checks the starting balance too
        self.wait_until(self.busy_until)
        checkpoints = {m * 60.0 for m in CHECKPOINTS}
        for mark in sorted(set(m for m in marks + [end] if m <= end)):
            if mark in checkpoints:
                self.advance(max(self.t, mark - PEAK_SECONDS))
                self.peak = self.nuron
            self.advance(mark)
            report(self)
            self.peak = None

    def state(self):
        return {"minute": self.t / 60, "level": self.level, "nuron": self.nuron,
                "peak": self.nuron if self.peak is None else self.peak, "dna": self.dna,
                "parts": len(self.unlocked), "regions": sum(self.region_open.values()),
                "lines": self.lines, "cells": self.cells, "claims": self.claims}


class ScrollView:
    """The growth panel's scroll view as the game runs it each frame: the content follows a
    dragging finger (stretching past an end with a growing resistance), and, let go, glides
    on with the finger's smoothed speed or springs back within its ends. Only while the
    panel shows. `y` is how far the content is scrolled up (canvas units)."""

    def __init__(self, panel, rules, height):
        self.panel, self.view = panel, panel.view
        self.elasticity = rules.scroll_elasticity
        self.keep = rules.scroll_deceleration ** FRAME  # of the glide's speed a frame
        self.resting = rules.resting_speed
        self.threshold = constant("src/platform/input/UiPointer.h", "kDragThreshold")  # pixels
        self.y, self.speed, self.height = 0.0, 0.0, height
        self.dragging, self.previous, self.shown = False, None, False
        self.frame = 0  # the last frame run
        self.inputs = {}  # frame: [what the finger or the panel does in it]

    def at(self, frame, what):
        self.inputs.setdefault(frame, []).append(what)

    def tap(self, frame):
        self.at(frame, ("down",))  # a finger landing in the view stops the glide

    def show(self, frame, shown):
        self.at(frame, ("show", shown))

    def resize(self, frame, height):
        self.at(frame, ("height", height))

    def drag(self, frame, move):
        """A slow drag from the view's middle: the finger moves the content `move` in the
        first half of SCROLL, rests for the second half, and lifts in the frame after."""
        legs = round(SCROLL / 2 / FRAME)
        self.at(frame, ("down",))
        for k in range(1, legs + 1):
            self.at(frame + k, ("move", move * k / legs))
        self.at(frame + 2 * legs + 1, ("up",))

    def offset(self, y):
        """How far the content at y must move to be within its ends (0 when it is)."""
        top = max(0.0, self.height - self.view)
        return -y if y < 0 else (top - y if y > top else 0.0)

    def spring(self, current, target):
        # Critically damped, settling in about `elasticity` seconds, never passing the target.
        omega = 2 / max(self.elasticity, 1e-4)
        x = omega * FRAME
        decay = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x)
        change = current - target
        pull = (self.speed + omega * change) * FRAME
        self.speed = (self.speed - omega * pull) * decay
        after = target + (change + pull) * decay
        if (target - current > 0) == (after > target):
            after, self.speed = target, 0.0
        return after

    def run(self, frame):
        for what in self.inputs.pop(frame, []):
            if what[0] == "down":
                self.speed = 0.0
            elif what[0] == "move":
                if not self.dragging and abs(what[1]) * self.panel.scale >= self.threshold:
                    # The content keeps to the finger from where it went down.
                    self.dragging, self.previous, self.speed, self.start = True, None, 0.0, self.y
                if self.dragging:
                    y = self.start + what[1]
                    off = self.offset(y)
                    if off:
                        y += off - math.copysign((1 - 1 / (abs(off) * 0.55 / self.view + 1)) * self.view, off)
                    self.y = y
            elif what[0] == "up":
                self.dragging = False
            elif what[0] == "show":
                self.shown = what[1]
            elif what[0] == "height":
                self.height = what[1]
        if not self.shown:
            return
        if self.dragging:
            if self.previous is not None:
                self.speed += ((self.y - self.previous) / FRAME - self.speed) * min(1.0, FRAME * 10)
            self.previous = self.y
            return
        self.previous = None
        off = self.offset(self.y)
        if off:
            self.y = self.spring(self.y, self.y + off)
            if abs(self.offset(self.y)) < 0.01:
                self.y += self.offset(self.y)
                self.speed = 0.0
        elif self.speed:
            self.speed *= self.keep
            if abs(self.speed) < self.resting:
                self.speed = 0.0
            self.y += self.speed * FRAME

    def content_at(self, frame):
        """Where the content stands after `frame`."""
        while self.frame < frame:
            self.frame += 1
            self.run(self.frame)
        return self.y


class PanelLayout:
    """The growth panel's head section as the game lays it out (canvas units, down from
    the content's top): a title, then each row, its skills below it while expanded, rows a
    gap apart; the view shows its height of it."""

    def __init__(self, scene, growth, rules):
        def rect(path):
            data = json.load(open(os.path.join(ROOT, path), encoding="utf-8"))
            return next(c for c in data["objects"][0]["components"] if c["type"] == "RectTransform")

        def child(path, name):
            data = json.load(open(os.path.join(ROOT, path), encoding="utf-8"))
            obj = next(o for o in data["objects"][0]["children"] if o["name"] == name)
            return next(c for c in obj["components"] if c["type"] == "RectTransform")

        objects = dict(p for o in scene["objects"] for p in walk(o))
        size = lambda path: next(c for c in objects[path]["components"] if c["type"] == "RectTransform")
        canvas = next(c for o in scene["objects"] if o["name"] == "Canvas" for c in o["components"]
                      if c["type"] == "Canvas")
        # The canvas scales the reference resolution to the window, between matching its
        # width and its height; the window and its view stretch over the canvas's height.
        m = canvas.get("matchWidthOrHeight", 0)
        ref_w, ref_h = canvas["referenceResolution"]
        self.scale = (SCREEN[0] / ref_w) ** (1 - m) * (SCREEN[1] / ref_h) ** m
        window = size("/Canvas/GrowthPanel/InfoPanel/Window")
        viewport = size("/Canvas/GrowthPanel/InfoPanel/Window/Viewport")
        tall = SCREEN[1] / self.scale
        self.view = tall + window["sizeDelta"][1] + viewport["sizeDelta"][1]
        self.view_middle = (tall / 2 + window.get("anchoredPosition", [0, 0])[1] +
                            viewport.get("anchoredPosition", [0, 0])[1]) * self.scale  # screen, up
        self.title = -child("assets/scenes/templates/GrowthSection.json", "SubOrganRoot")["anchoredPosition"][1]
        self.row = rect("assets/scenes/templates/GrowthSubOrgan.json")["sizeDelta"][1]
        self.skill = rect("assets/scenes/templates/GrowthSkill.json")["sizeDelta"][1]
        button = child("assets/scenes/templates/GrowthSkill.json", "ClaimButton")["anchoredPosition"][1]
        self.button = self.skill / 2 - button  # the claim button's middle below a skill's top
        self.gap = rules.row_gap
        self.tween = constant("src/growth/OrganInfoPanel.h", "kTweenSeconds")
        self.skills_of = [[s["uniqueId"] for s in sub["skillList"]] for sub in growth["subOrgandataList"]]

    def height(self, row, expanded):
        return self.row + (self.skill * len(self.skills_of[row]) if row in expanded else 0)

    def row_top(self, row, expanded):
        return self.title + sum(self.height(r, expanded) + self.gap for r in range(row))

    def clamp(self, scroll, expanded):
        content = self.row_top(len(self.skills_of), expanded)
        return min(max(scroll, 0.0), max(0.0, content - self.view))

    def scroll_for(self, scroll, expanded, kind, what):
        """How far the finger scrolls the content up to bring a row's expand button or a
        skill's claim button to the view's middle, at most 0.4 of the view a drag; None when
        it already lies within the middle 80 % of the view."""
        if kind == "row":
            middle = self.row_top(what, expanded) + self.row / 2
        else:
            row = next(r for r, ids in enumerate(self.skills_of) if what in ids)
            middle = self.row_top(row, expanded) + self.row + \
                self.skill * self.skills_of[row].index(what) + self.button
        at = middle - scroll
        if 0.1 * self.view < at < 0.9 * self.view:
            return None
        reach = 0.4 * self.view
        return min(max(at - self.view / 2, -reach), reach)


def segment_distance(p, a, b):
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    u = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / (dx * dx + dy * dy)))
    return math.dist(p, (ax + u * dx, ay + u * dy))


def skill_percentage(milestones, cells):
    """The growth row's percentage: whole quarters of each milestone, as the game counts."""
    total, before = 0, 0
    for n in milestones:
        a = (cells - before) / n if cells > before and n > 0 else (1.0 if cells > before else 0.0)
        fill = min(max(a, 0.0), 1.0)
        total += 25 if a >= 1 else int(fill * 100) // 4
        before += n
    return total


# --- a touch script instead of the greedy player --------------------------------------
def play_script(game, path):
    """Plays the game's touch-script lines the economy sees; prints the state at quit."""
    commands = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        words = line.split("#")[0].split()
        if not words:
            continue
        if words[0] != "at":
            raise SystemExit(f"{path}:{number}: a line starts with 'at'")
        commands.append((float(words[1]), number, words[2], words[3:]))
    region = {v: k for k, v in game.names.items()}
    game.balance_changed()
    end = None
    for time, number, verb, rest in sorted(commands, key=lambda c: (c[0], c[1])):
        time = frame_ceil(time)
        game.advance(time)
        if verb == "quit":
            end = time
            break
        did = script_action(game, region, verb, rest)
        if game.args.trace:
            print(f"  {time:7.1f} s  line {number}: {verb} {' '.join(rest)} -> {did}")
    return end


def script_action(game, region, verb, rest):
    if verb == "drag" and rest[0] == "node" and rest[3] == "node":
        a = game.node_by_id[(region[rest[1]], int(rest[2]))]
        b = game.node_by_id[(region[rest[4]], int(rest[5]))]
        if game.levelup_popup:
            return "refused"
        over = float(rest[rest.index("over") + 1]) if "over" in rest else 0.0
        game.later(game.t + over, lambda: game.release_line(a, b))
        return f"drag, {game.line_price(a, b):.1f} at the release"
    if verb != "tap":
        return "ignored"
    if rest[0] == "node":
        node = game.node_by_id[(region[rest[1]], int(rest[2]))]
        if game.levelup_popup:
            return "refused"
        if game.tap_shown and not game.tap_done:
            game.tap_tutorial_node()
        elif not game.tap_shown or game.blocked():
            return "refused"
        game.popup = node
        return "popup"
    if rest[0] == "part":
        key = (region[rest[1]], int(rest[2]))
        if key not in game.ready_parts() or game.part_price() > game.nuron or game.claim_tuto == "running":
            return "refused"
        game.buy(game.part_price(), "part", key)
        return "unlocked"
    if rest[0] == "region":
        if game.region_to_open() != region[rest[1]]:
            return "refused"
        game.open_region(region[rest[1]])
        return "opened"
    target = rest[1] if len(rest) > 1 else ""
    if target.startswith("LevelUp/"):
        game.levelup_popup = False
        return "closed"
    if target.startswith("NodeUpgrade/"):
        node = game.popup
        if node is None or game.node_level.get(node, 0) >= game.rules.max_node_level \
                or game.node_price(node[0]) > game.nuron:
            return "refused"
        game.buy(game.node_price(node[0]), "node", node)
        game.popup = None
        return "upgraded"
    if target.startswith("BottomHUD/"):
        kind = "speed" if "Speed" in target else "earning"
        if not game.part_tuto_done or game.claim_tuto == "running":
            return "refused"
        info, level = (game.speed, game.speed_level) if kind == "speed" else (game.earn, game.earn_level)
        allowed = game.speed_allowed() if kind == "speed" else game.below_top(info, level)
        if not allowed or game.upgrade_price(info, level) > game.nuron:
            return "refused"
        game.buy(game.upgrade_price(info, level), kind, None)
        return kind
    skill = re.search(r"/Skill(\d+)/ClaimButton$", target)
    if skill:
        node = game.node_by_id.get((1, int(skill.group(1))))
        if node not in game.ready_skills:
            return "refused"
        game.claim(node)
        return "claimed"
    if target.startswith("AsManyConnection/") and game.claim_tuto == "running":
        game.claim_tuto = "done"
        return "tutorial done"
    return "ignored"


def emit_script(game, path, seconds):
    """The greedy player's touches as a script for the game's command line."""
    with open(path, "w", encoding="utf-8") as f:
        for at, text in game.touches:
            if at < seconds:
                # Rounded down, so the game runs it in the frame the player meant.
                f.write(f"at {math.floor(at * 1e4) / 1e4:.4f} {text}\n")
        f.write(f"at {seconds:.3f} quit\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--minutes", type=float, default=60)
    ap.add_argument("--lines-per-node", type=int, default=3,
                    help="how many lines a player draws from one node at most")
    ap.add_argument("--max-line", type=float, default=1.6,
                    help="the longest line a player drags, in world units")
    ap.add_argument("--trace", type=float, default=0,
                    help="print every purchase of the first this many minutes")
    ap.add_argument("--markdown", action="store_true",
                    help="print the figures as the tables of assets/README.md")
    ap.add_argument("--script", help="play this touch script instead of the greedy player")
    ap.add_argument("--emit-script", metavar="FILE",
                    help="write the greedy player's first --minutes as a touch script")
    ap.add_argument("--scene", default=os.path.join(ROOT, "assets/scenes/GamePlay.json"))
    args = ap.parse_args()
    scene = json.load(open(args.scene, encoding="utf-8"))
    layout = json.load(open(os.path.join(ROOT, "assets/data/body_layout.json"), encoding="utf-8"))
    growth = {}
    for f in glob.glob(os.path.join(ROOT, "assets/data/growth/*.json")):
        data = json.load(open(f, encoding="utf-8"))
        organ = next(r["organType"] for r in layout["regions"] if r["name"].lower() == os.path.basename(f)[:-5])
        growth[organ] = data
    game = Game(scene, layout, growth, CodeRules(), args)

    if args.script:
        end = play_script(game, args.script)
        s = game.state()
        print(f"at {end} s: level {s['level']}, {s['cells']} cells launched, {s['lines']} lines, "
              f"{s['nuron']:.1f} nuron, {s['dna']} DNA, {s['parts']} parts, {s['claims']} claims, "
              f"node upgrades {game.region_upgrades}")
        ids = {n: i for (organ, i), n in game.node_by_id.items() if organ == 1}
        print("head skills (id: hits, message, state): " + ", ".join(
            f"{ids[n]}: {game.hits[n]}, {game.message[n]}, "
            f"{'claimed' if n in game.claimed else 'ready' if n in game.ready_skills else 'growing'}"
            for n in sorted(game.hits, key=lambda n: ids[n])))
        return

    checkpoints = {}

    def report(g):
        minute = round(g.t / 60)
        checkpoints[minute] = g.state()
        if minute % 10 == 0 and not args.markdown:
            print(f"{minute:5d} min: level {g.level:2d}, {len(g.unlocked):2d} parts, {g.lines:3d} lines, "
                  f"{g.nuron:12.0f} nuron, {g.dna} DNA, {g.rate():10.1f} nuron/s, {g.claims} claims")

    game.run(args.minutes, report)
    if args.emit_script:
        emit_script(game, args.emit_script, args.minutes * 60)
        return
    periods = int(math.ceil(args.minutes / 5))
    waits = [(k * 5, game.longest.get(k, 0)) for k in range(periods)]
    opened = sorted(game.opened.items(), key=lambda x: (x[1], x[0]))
    rows = [checkpoints[m] for m in CHECKPOINTS if m in checkpoints]
    if args.markdown:
        print("| minutes | " + " | ".join(f"{m}-{m + 5}" for m, _ in waits) + " |")
        print("|---|" + "---|" * len(waits))
        print("| longest wait (s) | " + " | ".join(f"{w:.0f}" for _, w in waits) + " |")
        print()
        print("| Region | Opens at (min) |")
        print("|---|---|")
        for organ in sorted(game.ctrl):
            at = game.opened.get(organ)
            print(f"| {game.names[organ]} | {'not in ' + str(int(args.minutes)) + ' min' if at is None else f'{at / 60:.1f}'} |")
        print()
        print("### Checkpoints")
        print()
        print("| minute | level | parts | regions | peak nuron | DNA | lines |")
        print("|---|---|---|---|---|---|---|")
        for s in rows:
            print(f"| {s['minute']:.0f} | {s['level']} | {s['parts']} | {s['regions']} | {s['peak']:.0f} | "
                  f"{s['dna']} | {s['lines']} |")
        return
    print("longest wait between actions, per 5 minutes:")
    texts = [f"{m}-{m + 5}: {w:.0f} s" for m, w in waits]
    for i in range(0, len(texts), 6):
        print("  " + ", ".join(texts[i:i + 6]))
    print("regions opened: " + ", ".join(f"{game.names[o]} at {t / 60:.1f} min" for o, t in opened))
    print(f"checkpoints (minute: level, parts, regions, peak nuron of the last {PEAK_SECONDS} s, DNA): " + "; ".join(
        f"{s['minute']:.0f}: {s['level']}, {s['parts']}, {s['regions']}, {s['peak']:.0f}, {s['dna']}" for s in rows))


if __name__ == "__main__":
    main()
