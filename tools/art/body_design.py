"""Hand-authored design of the body: silhouette key points, region cuts, parts and progression.

World units, y up, origin at the body's centre; the screen's left is the body's left
(the player looks at the body as at their own). Everything here is mirrored for the
right side, so only the left half is written down.
"""

import math

# --- silhouette -----------------------------------------------------------------------------

HEAD_CENTER = (0.0, 6.0)
HEAD_RX = 1.42
HEAD_RY = 1.56
JAW_NARROWING = 0.24  # how much the lower half of the head tapers towards the chin
NECK_HALF_WIDTH = 0.52

# neck side below the jaw, then the trapezius slope to the top of the shoulder S
NECK_AND_TRAPEZIUS = [(-0.54, 4.32), (-0.72, 4.05), (-1.2, 3.88), (-1.72, 3.74)]
SHOULDER_TOP = (-1.72, 3.74)  # S: where the arm meets the trunk on top
ARMPIT = (-1.42, 2.42)        # A: where the arm meets the trunk below

# side of the trunk from the armpit down the outer leg to the outer edge of the sole
TRUNK_SIDE = [ARMPIT, (-1.46, 1.95), (-1.38, 1.3), (-1.27, 0.8), (-1.38, 0.1), (-1.62, -0.6),
              (-1.68, -1.3), (-1.62, -2.3), (-1.45, -3.4), (-1.24, -4.25), (-1.3, -4.9),
              (-1.2, -5.8), (-0.96, -6.55), (-0.9, -6.9), (-1.18, -7.15), (-1.36, -7.38),
              (-1.3, -7.55)]
SOLE_INNER = (-0.2, -7.55)
INNER_LEG = [SOLE_INNER, (-0.18, -7.3), (-0.3, -6.9), (-0.26, -6.3), (-0.32, -5.5),
             (-0.3, -4.9), (-0.25, -4.3), (-0.16, -3.2), (-0.09, -2.3), (0.0, -1.75)]
CROTCH = (0.0, -1.75)

# The arm is laid out along its own axis: t runs from the shoulder towards the hand,
# s across it (positive away from the body).
ARM_JOINT = (-2.02, 3.1)
ARM_TILT_DEG = 14.0
ARM_OUTER = [(-0.6, 0.22), (-0.4, 0.5), (-0.02, 0.62), (0.6, 0.62), (1.4, 0.55), (2.0, 0.5),
             (2.7, 0.52), (3.4, 0.44), (3.95, 0.38), (4.3, 0.52), (4.75, 0.58), (5.12, 0.45),
             (5.34, 0.14), (5.32, -0.17), (5.08, -0.42), (4.88, -0.47)]
ARM_THUMB = [(4.88, -0.47), (4.68, -0.56), (4.78, -0.8), (4.55, -0.9), (4.28, -0.7),
             (4.05, -0.42)]
ARM_INNER = [(4.05, -0.42), (3.5, -0.43), (2.8, -0.5), (2.1, -0.45), (1.5, -0.52),
             (1.0, -0.6)]


def arm_axes():
    a = math.radians(ARM_TILT_DEG)
    u = (-math.sin(a), -math.cos(a))
    n = (u[1], -u[0])  # outward (left of the screen for the left arm)
    return u, n


def arm_point(t, s):
    u, n = arm_axes()
    return (ARM_JOINT[0] + t * u[0] + s * n[0], ARM_JOINT[1] + t * u[1] + s * n[1])


# --- regions ---------------------------------------------------------------------------------

NECK_CUT_Y = 4.55                 # head above, torso below
HIP_LINE = ((-1.75, -0.5), CROTCH)  # torso above the V of the two hip lines, legs below

REGIONS = [(1, "Head"), (2, "Torso"), (3, "LeftHand"), (4, "RightHand"), (5, "LeftLeg"),
           (6, "RightLeg")]

# --- parts -------------------------------------------------------------------------------------
# Head and torso are divided by a Voronoi diagram of the seeds (one seed per part, in id order).
# Each entry: (name, seed, level to unlock, carries DNA).

HEAD_PARTS = [
    ("额叶", (0.0, 6.52), 1, False),
    ("顶叶", (0.0, 7.28), 1, False),
    ("左颞叶", (-1.06, 6.15), 2, False),
    ("右颞叶", (1.06, 6.15), 2, True),
    ("海马体", (-0.72, 5.38), 3, False),
    ("丘脑", (0.0, 5.72), 3, False),
    ("杏仁核", (0.72, 5.38), 4, True),
    ("脑干", (0.0, 4.8), 5, True),
]

TORSO_PARTS = [
    ("颈", (0.0, 4.08), 5, False),
    ("左肺", (-0.82, 3.05), 6, False),
    ("右肺", (0.82, 3.05), 6, False),
    ("心脏", (-0.12, 2.25), 7, True),
    ("胃", (-0.78, 1.45), 8, False),
    ("肝脏", (0.72, 1.5), 8, False),
    ("胰腺", (0.0, 1.05), 9, False),
    ("大肠", (-0.78, 0.2), 11, False),
    ("小肠", (0.62, 0.25), 12, True),
    ("膀胱", (0.0, -0.7), 14, False),
]

# Limbs are cut across their axis. Each entry: (name, level, DNA); cuts are axis positions t
# (distance from the joint along the limb) between consecutive parts, with a small tilt in
# degrees so the seams do not look ruled.
HAND_PARTS = [("肩", 10, False), ("上臂", 12, False), ("肘", 14, False), ("前臂", 16, False),
              ("腕", 19, False), ("手", 22, True)]
HAND_CUTS = [(0.6, 6.0), (1.52, -4.0), (2.42, 4.0), (3.28, -3.0), (4.14, 0.0)]

LEG_JOINT = (-0.85, -1.2)
LEG_TILT_DEG = -3.0  # the leg axis leans slightly inwards towards the feet
LEG_PARTS = [("髋", 14, False), ("大腿", 17, False), ("膝", 20, True), ("小腿", 23, False),
             ("踝", 26, False), ("足", 30, True)]
LEG_CUTS = [(0.95, 5.0), (2.35, -4.0), (3.35, 3.0), (4.5, -3.0), (5.45, 0.0)]


def leg_axes():
    a = math.radians(LEG_TILT_DEG)
    u = (-math.sin(a), -math.cos(a))
    n = (u[1], -u[0])
    return u, n
