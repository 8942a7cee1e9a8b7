#!/usr/bin/env python3
"""Authors the fighter's clips and controller as JSON (run from anywhere; writes next to itself).

Angles are Euler degrees relative to the rest pose (arms hanging, legs straight). Useful signs:
UpperArm X -90 lifts the arm forward; LowerArm X < 0 bends the elbow; UpperLeg X < 0 lifts the
leg forward; LowerLeg X > 0 bends the knee; Chest X > 0 leans forward; Chest Y < 0 turns the
chest to the left (the right shoulder comes forward); LeftUpperArm Z < 0 / RightUpperArm Z > 0
raise the arms sideways. Attacks are authored for the right side; the controller mirrors them
with "side".
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
ANKLE = 0.06
BONES = ["Hips", "Spine", "Chest", "Neck", "Head", "LeftUpperArm", "LeftLowerArm", "LeftHand",
         "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",
         "RightUpperLeg", "RightLowerLeg", "RightFoot"]

GUARD = {
    "Chest": [4, 0, 0], "Neck": [-4, 0, 0],
    "LeftUpperArm": [-40, 10, -22], "LeftLowerArm": [-115, 0, 0], "LeftHand": [0, 0, 0],
    "RightUpperArm": [-35, -10, 22], "RightLowerArm": [-110, 0, 0], "RightHand": [0, 0, 0],
    "LeftUpperLeg": [-14, 0, -4], "LeftLowerLeg": [18, 0, 0], "LeftFoot": [-4, 0, 0],
    "RightUpperLeg": [-4, 0, 4], "RightLowerLeg": [12, 0, 0], "RightFoot": [-8, 0, 0],
}


def leg_height(pose, side):
    """Hip height that puts this leg's ankle on the ground (sagittal approximation)."""
    u = pose.get(side + "UpperLeg", [0, 0, 0])
    l = pose.get(side + "LowerLeg", [0, 0, 0])
    hx = pose.get("Hips", [0, 0, 0])[0]
    a = math.radians(u[0] + hx)
    b = math.radians(u[0] + l[0] + hx)
    tilt = math.cos(math.radians(u[2]))
    return 0.05 + (0.42 * math.cos(a) + 0.42 * math.cos(b)) * tilt + ANKLE


def standing_height(pose):
    return max(0.3, max(leg_height(pose, "Left"), leg_height(pose, "Right")))


def with_(base, **changes):
    out = {k: list(v) for k, v in base.items()}
    for k, v in changes.items():
        out[k] = list(v)
    return out


def clip(name, length, keys, loop=False, travel=None, heights=None):
    """keys: list of (time, pose); travel: list of (time, x, z); heights: list of (time, y) or None
    (the standing height of each key)."""
    bones = {}
    for b in BONES:
        track = []
        for t, pose in keys:
            e = pose.get(b, [0, 0, 0])
            track.append([round(t, 4), *[round(float(v), 2) for v in e]])
        if any(any(abs(v) > 1e-6 for v in row[1:]) for row in track):
            bones[b] = track
    hips = []
    times = sorted({round(t, 4) for t, _ in keys} | {round(t, 4) for t, *_ in (travel or [])})
    def interp(rows, t):
        rows = sorted(rows)
        if t <= rows[0][0]:
            return rows[0][1:]
        for (t0, *a), (t1, *b) in zip(rows, rows[1:]):
            if t0 <= t <= t1:
                f = 0 if t1 == t0 else (t - t0) / (t1 - t0)
                return [x + (y - x) * f for x, y in zip(a, b)]
        return rows[-1][1:]
    hrows = heights or [(t, standing_height(p)) for t, p in keys]
    trows = travel or [(0, 0, 0), (length, 0, 0)]
    for t in times:
        (y,) = interp(hrows, t)
        x, z = interp(trows, t)
        hips.append([t, round(x, 4), round(y, 4), round(z, 4)])
    doc = {"name": name, "length": length, "loop": loop, "hips": hips, "bones": bones}
    with open(os.path.join(ROOT, "clips", name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    return name


def cycle(name, length, fn, steps, loop=True, travel=None):
    keys = [(length * i / steps, fn(2 * math.pi * i / steps)) for i in range(steps + 1)]
    return clip(name, length, keys, loop=loop, travel=travel)


# --- locomotion -----------------------------------------------------------------------------

def idle(phase):
    s = math.sin(phase)
    return with_(GUARD, Chest=[4 + 2 * s, 0, 0], Head=[-2 * s, 0, 0],
                 LeftUpperArm=[-40 - 3 * s, 10, -22], RightUpperArm=[-35 - 3 * s, -10, 22])


def walker(swing, knee, arm, lean=4, sideways=False, back=False):
    def pose(phase):
        s, c = math.sin(phase), math.cos(phase)
        d = -1 if back else 1
        p = with_(GUARD, Chest=[lean, 6 * s, 0])
        if sideways:
            p["LeftUpperLeg"] = [-6, 0, -swing * s]
            p["RightUpperLeg"] = [-6, 0, swing * s]
            p["LeftLowerLeg"] = [knee * max(0.0, s), 0, 0]
            p["RightLowerLeg"] = [knee * max(0.0, -s), 0, 0]
        else:
            p["LeftUpperLeg"] = [-d * swing * s, 0, -3]
            p["RightUpperLeg"] = [d * swing * s, 0, 3]
            # The knee folds while the leg swings through.
            p["LeftLowerLeg"] = [8 + knee * max(0.0, c), 0, 0]
            p["RightLowerLeg"] = [8 + knee * max(0.0, -c), 0, 0]
        p["LeftUpperArm"] = [-40 + arm * s, 10, -22]
        p["RightUpperArm"] = [-35 - arm * s, -10, 22]
        return p
    return pose


cycle("Idle", 2.0, idle, 4)
cycle("WalkForward", 1.0, walker(26, 40, 14), 8, travel=[(0, 0, 0), (1.0, 0, 1.1)])
cycle("WalkBackward", 1.1, walker(20, 30, 8, back=True), 8, travel=[(0, 0, 0), (1.1, 0, -0.8)])
cycle("WalkRight", 1.0, walker(18, 25, 6, sideways=True), 8, travel=[(0, 0, 0), (1.0, 0.8, 0)])
cycle("WalkLeft", 1.0, walker(18, 25, 6, sideways=True), 8, travel=[(0, 0, 0), (1.0, -0.8, 0)])


def runner(phase):
    s, c = math.sin(phase), math.cos(phase)
    return {
        "Spine": [6, 0, 0], "Chest": [10, 10 * s, 0], "Neck": [-10, 0, 0],
        "LeftUpperArm": [50 * s, 0, -10], "LeftLowerArm": [-95, 0, 0],
        "RightUpperArm": [-50 * s, 0, 10], "RightLowerArm": [-95, 0, 0],
        "LeftUpperLeg": [-42 * s, 0, -2], "RightUpperLeg": [42 * s, 0, 2],
        "LeftLowerLeg": [15 + 75 * max(0.0, c), 0, 0], "RightLowerLeg": [15 + 75 * max(0.0, -c), 0, 0],
        "LeftFoot": [-10, 0, 0], "RightFoot": [-10, 0, 0],
    }


cycle("Run", 0.66, runner, 8, travel=[(0, 0, 0), (0.66, 0, 2.1)])

# --- attacks (right side; the controller mirrors for the other) -----------------------------

def P(**bones):
    return with_(GUARD, **bones)


WIND = 0.14  # seconds to the end of the wind-up


def attack(n, name, keys, length, travel=None):
    """keys: (time, pose) between the opening guard and the closing guard."""
    full = [(0.0, GUARD)] + keys + [(length, GUARD)]
    return clip("Attack%02d_%s" % (n, name), length, full, travel=travel)


def punch_r(extra=None, twist=-28, up=-88):
    p = P(RightUpperArm=[up, -8, 8], RightLowerArm=[-6, 0, 0], Chest=[8, twist, 0], Spine=[0, twist * 0.4, 0])
    if extra:
        p.update({k: list(v) for k, v in extra.items()})
    return p


def chamber_r():
    return P(RightUpperArm=[-25, -10, 30], RightLowerArm=[-130, 0, 0], Chest=[2, 14, 0])


def punch_l():
    return P(LeftUpperArm=[-88, 8, -8], LeftLowerArm=[-6, 0, 0], Chest=[8, 24, 0], Spine=[0, 10, 0])


def kick_chamber_r():
    return P(RightUpperLeg=[-85, 0, 4], RightLowerLeg=[100, 0, 0], Chest=[-6, 0, 0],
             LeftUpperArm=[-50, 10, -35], RightUpperArm=[-20, -10, 35])


def front_kick_r():
    return P(RightUpperLeg=[-95, 0, 4], RightLowerLeg=[4, 0, 0], RightFoot=[-30, 0, 0], Chest=[-14, 0, 0],
             LeftUpperArm=[-50, 10, -40], RightUpperArm=[-10, -10, 40])


def side_kick_r():
    return P(RightUpperLeg=[-30, 0, 80], RightLowerLeg=[6, 0, 0], Chest=[0, 0, -24], Spine=[0, 0, -10],
             LeftUpperArm=[-30, 0, -60], RightUpperArm=[-40, 0, 10])


def round_kick_r():
    return P(RightUpperLeg=[-70, -20, 65], RightLowerLeg=[12, 0, 0], Chest=[0, 35, -15], Spine=[0, 15, 0],
             LeftUpperArm=[-40, 10, -60], RightUpperArm=[-10, 0, 50])


def knee_r():
    return P(RightUpperLeg=[-110, 0, 0], RightLowerLeg=[120, 0, 0], Chest=[14, 0, 0],
             LeftUpperArm=[-70, 0, -10], LeftLowerArm=[-40, 0, 0], RightUpperArm=[-70, 0, 10], RightLowerArm=[-40, 0, 0])


def overhead():
    return P(LeftUpperArm=[-170, 0, -10], LeftLowerArm=[-30, 0, 0], RightUpperArm=[-170, 0, 10],
             RightLowerArm=[-30, 0, 0], Chest=[-12, 0, 0])


def smash():
    return P(LeftUpperArm=[-60, 0, -5], LeftLowerArm=[-10, 0, 0], RightUpperArm=[-60, 0, 5],
             RightLowerArm=[-10, 0, 0], Chest=[28, 0, 0], Spine=[10, 0, 0])


def hook_r():
    return P(RightUpperArm=[-80, -10, 75], RightLowerArm=[-5, -90, 0], Chest=[6, -45, 0], Spine=[0, -15, 0])


def uppercut_r():
    return P(RightUpperArm=[-150, 0, 15], RightLowerArm=[-60, 0, 0], Chest=[-10, -25, 0],
             LeftUpperLeg=[-20, 0, -4], RightUpperLeg=[-8, 0, 4])


def low_r():
    return P(RightUpperArm=[-10, 0, 15], RightLowerArm=[-120, 0, 0], Chest=[16, 10, 0],
             LeftUpperLeg=[-30, 0, -4], LeftLowerLeg=[45, 0, 0], RightUpperLeg=[-18, 0, 4], RightLowerLeg=[40, 0, 0])


def merge(*poses):
    out = {}
    for p in poses:
        for k, v in p.items():
            if k not in GUARD or v != GUARD.get(k):
                out[k] = list(v)
    return with_(GUARD, **out)


def lunge(dist, at, length):
    return [(0, 0, 0), (at, 0, dist), (length, 0, dist)]


A = []
A.append(attack(0, "Jab", [(WIND, chamber_r()), (0.24, punch_r()), (0.34, punch_r())], 0.6, lunge(0.08, 0.24, 0.6)))
A.append(attack(1, "Cross", [(0.16, chamber_r()), (0.28, punch_r(twist=-42, up=-92)), (0.4, punch_r(twist=-42))], 0.7,
                lunge(0.18, 0.28, 0.7)))
A.append(attack(2, "Hook", [(0.18, P(RightUpperArm=[-60, 0, 60], RightLowerArm=[-100, 0, 0], Chest=[0, 25, 0])),
                            (0.3, hook_r()), (0.42, hook_r())], 0.75, lunge(0.1, 0.3, 0.75)))
A.append(attack(3, "Uppercut", [(0.18, low_r()), (0.32, uppercut_r()), (0.44, uppercut_r())], 0.8, lunge(0.12, 0.32, 0.8)))
A.append(attack(4, "FrontKick", [(0.18, kick_chamber_r()), (0.3, front_kick_r()), (0.44, front_kick_r()),
                                 (0.58, kick_chamber_r())], 0.85, lunge(0.15, 0.3, 0.85)))
A.append(attack(5, "DoubleJab", [(0.12, chamber_r()), (0.2, punch_r()), (0.3, chamber_r()), (0.4, punch_r(twist=-36)),
                                 (0.5, punch_r(twist=-36))], 0.8, lunge(0.16, 0.4, 0.8)))
A.append(attack(6, "Overhand", [(0.18, P(RightUpperArm=[-175, 0, 30], RightLowerArm=[-70, 0, 0], Chest=[-10, 15, 0])),
                                (0.32, punch_r(twist=-35, up=-70)), (0.44, punch_r(twist=-35, up=-70))], 0.8,
                lunge(0.15, 0.32, 0.8)))
A.append(attack(7, "JabKnee", [(0.14, chamber_r()), (0.24, punch_r()), (0.38, merge(knee_r(), punch_r())),
                               (0.52, knee_r())], 0.9, lunge(0.2, 0.38, 0.9)))
A.append(attack(8, "JumpPunch", [(0.18, low_r()), (0.34, merge(punch_r(up=-110), knee_r())), (0.46, punch_r(up=-100))],
                0.85, lunge(0.35, 0.34, 0.85)))
A.append(attack(9, "PunchKick", [(0.14, chamber_r()), (0.24, punch_r()), (0.36, kick_chamber_r()), (0.48, front_kick_r()),
                                 (0.6, front_kick_r())], 1.0, lunge(0.28, 0.48, 1.0)))
A.append(attack(10, "SideKick", [(0.2, kick_chamber_r()), (0.34, side_kick_r()), (0.5, side_kick_r())], 0.9,
                 lunge(0.1, 0.34, 0.9)))
A.append(attack(11, "HammerFist", [(0.2, overhead()), (0.34, smash()), (0.48, smash())], 0.85, lunge(0.1, 0.34, 0.85)))
A.append(attack(12, "Roundhouse", [(0.2, P(RightUpperLeg=[-60, 0, 40], RightLowerLeg=[90, 0, 0], Chest=[0, 20, 0])),
                                   (0.34, round_kick_r()), (0.5, round_kick_r())], 0.95, lunge(0.12, 0.34, 0.95)))
A.append(attack(13, "KneeStrike", [(0.16, P(RightUpperLeg=[-30, 0, 0], RightLowerLeg=[60, 0, 0])), (0.3, knee_r()),
                                   (0.42, knee_r())], 0.75, lunge(0.2, 0.3, 0.75)))
A.append(attack(14, "HookKick", [(0.16, hook_r()), (0.3, merge(hook_r(), round_kick_r())), (0.46, round_kick_r())], 0.95,
                 lunge(0.2, 0.3, 0.95)))
A.append(attack(15, "CrossKnee", [(0.16, chamber_r()), (0.28, punch_r(twist=-42)), (0.42, merge(punch_l(), knee_r())),
                                  (0.54, knee_r())], 0.95, lunge(0.22, 0.42, 0.95)))
A.append(attack(16, "SmashKick", [(0.2, overhead()), (0.32, smash()), (0.46, front_kick_r()), (0.58, front_kick_r())], 1.0,
                 lunge(0.2, 0.46, 1.0)))
A.append(attack(17, "SpinningHook", [(0.18, P(Chest=[0, 50, 0], Spine=[0, 25, 0], RightUpperArm=[-30, 0, 60])),
                                     (0.34, merge(hook_r(), side_kick_r())), (0.48, hook_r())], 0.95, lunge(0.18, 0.34, 0.95)))
A.append(attack(18, "UppercutKick", [(0.16, low_r()), (0.3, uppercut_r()), (0.44, side_kick_r()), (0.56, side_kick_r())],
                 1.0, lunge(0.2, 0.44, 1.0)))
A.append(attack(19, "Flurry", [(0.1, chamber_r()), (0.18, punch_r()), (0.28, punch_l()), (0.38, punch_r()),
                               (0.5, front_kick_r()), (0.6, front_kick_r())], 1.05, lunge(0.3, 0.5, 1.05)))
A.append(attack(20, "SupermanPunch", [(0.22, P(RightUpperArm=[-20, 0, 30], RightLowerArm=[-120, 0, 0],
                                               LeftUpperLeg=[-60, 0, 0], LeftLowerLeg=[70, 0, 0])),
                                      (0.38, punch_r(extra={"LeftUpperLeg": [-10, 0, 0], "RightUpperLeg": [30, 0, 0],
                                                            "RightLowerLeg": [40, 0, 0]}, twist=-40, up=-100)),
                                      (0.52, punch_r(twist=-40))], 1.0, lunge(0.7, 0.38, 1.0)))
A.append(attack(21, "FlyingKick", [(0.22, P(RightUpperLeg=[-60, 0, 0], RightLowerLeg=[100, 0, 0],
                                            LeftUpperLeg=[-70, 0, 0], LeftLowerLeg=[110, 0, 0])),
                                   (0.4, merge(front_kick_r(), P(LeftUpperLeg=[-40, 0, 0], LeftLowerLeg=[100, 0, 0],
                                                                 LeftUpperArm=[-90, 0, -30], RightUpperArm=[-30, 0, 60]))),
                                   (0.56, front_kick_r())], 1.1, lunge(0.8, 0.4, 1.1)))

# Low punches: the weakest attacks (0..2) thrown at a focus whose head is low (a sleeper sitting,
# kneeling or lying on the floor, a fighter getting up). The fighter drops into a deep squat and
# hammers down, so the fist sweeps from chest height to just above the floor in front.
SQUAT = {"LeftUpperLeg": [-88, 0, -10], "LeftLowerLeg": [128, 0, 0], "LeftFoot": [-30, 0, 0],
         "RightUpperLeg": [-84, 0, 10], "RightLowerLeg": [124, 0, 0], "RightFoot": [-30, 0, 0]}


def low_chamber_r(twist):
    return P(RightUpperArm=[-150, -10, 25], RightLowerArm=[-90, 0, 0], Chest=[18, 10 + twist * 0.3, 0],
             Spine=[10, 0, 0], LeftUpperLeg=[-50, 0, -8], LeftLowerLeg=[80, 0, 0],
             RightUpperLeg=[-46, 0, 8], RightLowerLeg=[76, 0, 0])


def low_punch_r(twist, swing=0):
    p = P(RightUpperArm=[-92, -8 + swing, 8 + swing], RightLowerArm=[-4, 0, 0], Chest=[60, twist, 0],
          Spine=[35, twist * 0.4, 0], Neck=[-40, 0, 0], LeftUpperArm=[-60, 10, -30])
    p.update({k: list(v) for k, v in SQUAT.items()})
    return p


LOW = []
for n, (name, twist, swing, at) in enumerate([("LowJab", -20, 0, 0.26), ("LowCross", -34, 0, 0.3),
                                               ("LowHook", -28, 14, 0.32)]):
    LOW.append(clip("Attack%02d_%s" % (n, name), 0.8,
                    [(0.0, GUARD), (0.14, low_chamber_r(twist)), (at, low_punch_r(twist, swing)),
                     (at + 0.16, low_punch_r(twist, swing)), (0.8, GUARD)],
                    travel=lunge(0.2, at, 0.8)))

# --- lying, sleeping, getting up, dancing ---------------------------------------------------

LYING = {"Hips": [-90, 0, 0], "Neck": [10, 0, 0], "LeftUpperArm": [0, 0, -40], "RightUpperArm": [0, 0, 40],
         "LeftLowerArm": [-20, 0, 0], "RightLowerArm": [-20, 0, 0], "LeftUpperLeg": [0, 0, -8],
         "RightUpperLeg": [0, 0, 8], "LeftLowerLeg": [10, 0, 0], "RightLowerLeg": [6, 0, 0]}
# Asleep sitting cross-legged, upright with the head nodding: the head and shoulders stay in reach
# of a low punch from in front, the folded legs lie flat.
SITTING = {"Spine": [-8, 0, 0], "Chest": [-4, 0, 0], "Neck": [6, 0, 0], "Head": [24, 0, 0],
           "LeftUpperArm": [-24, 0, -16], "RightUpperArm": [-24, 0, 16], "LeftLowerArm": [-50, 0, 0],
           "RightLowerArm": [-50, 0, 0], "LeftUpperLeg": [-84, 0, -42], "RightUpperLeg": [-84, 0, 42],
           "LeftLowerLeg": [140, 0, 0], "RightLowerLeg": [140, 0, 0]}
# The get-up passes through a pose sitting on the floor with the knees drawn up above the hips and
# the feet flat in front (the hips at 0.2 m: the legs reach the floor from there, see leg_height).
KNEES_UP = {"Chest": [20, 0, 0], "Neck": [10, 0, 0], "Head": [30, 0, 0],
            "LeftUpperArm": [-40, 0, -10], "RightUpperArm": [-40, 0, 10], "LeftLowerArm": [-40, 0, 0],
            "RightLowerArm": [-40, 0, 0], "LeftUpperLeg": [-120, 0, -10], "RightUpperLeg": [-120, 0, 10],
            "LeftLowerLeg": [76, 0, 0], "RightLowerLeg": [76, 0, 0]}
KNEELING = {"Chest": [12, 0, 0], "Neck": [10, 0, 0], "Head": [30, 0, 0], "LeftUpperArm": [-10, 0, -5],
            "RightUpperArm": [-10, 0, 5], "LeftUpperLeg": [0, 0, -4], "RightUpperLeg": [0, 0, 4],
            "LeftLowerLeg": [95, 0, 0], "RightLowerLeg": [95, 0, 0], "LeftFoot": [40, 0, 0], "RightFoot": [40, 0, 0]}
CROUCH = with_(GUARD, Chest=[30, 0, 0], LeftUpperLeg=[-80, 0, -10], RightUpperLeg=[-70, 0, 10],
               LeftLowerLeg=[120, 0, 0], RightLowerLeg=[110, 0, 0])


def breathing(name, pose, y, length=3.0):
    def at(amount):
        p = {k: list(v) for k, v in pose.items()}
        c = p.setdefault("Chest", [0, 0, 0])
        p["Chest"] = [c[0] + amount, c[1], c[2]]
        return p
    return clip(name, length, [(0, at(0)), (length / 2, at(3)), (length, at(0))], loop=True,
                heights=[(0, y), (length, y)])


breathing("SleepLying", LYING, 0.12)
breathing("SleepSitting", SITTING, 0.2)
breathing("SleepKneeling", KNEELING, 0.49)
breathing("KnockedDown", LYING, 0.12, 1.0)
# Halfway from sitting to the crouch the hips stand as high as the legs of that pose reach, so the
# feet stay on the floor while the legs unfold.
RISING = {b: [(x + y) / 2 for x, y in zip(KNEES_UP.get(b, [0, 0, 0]), CROUCH.get(b, [0, 0, 0]))]
          for b in set(KNEES_UP) | set(CROUCH)}
clip("GetUp", 1.1, [(0, LYING), (0.35, KNEES_UP), (0.525, RISING), (0.7, CROUCH), (1.1, GUARD)],
     heights=[(0, 0.12), (0.35, 0.2), (0.525, standing_height(RISING)), (0.7, standing_height(CROUCH)),
              (1.1, standing_height(GUARD))])


def dance1(phase):
    s, c = math.sin(phase), math.cos(phase)
    return {"Hips": [0, 15 * s, 0], "Chest": [0, 20 * s, 8 * c], "Head": [10 * c, 0, 10 * s],
            "LeftUpperArm": [-90 - 60 * s, 0, -40], "LeftLowerArm": [-60, 0, 0],
            "RightUpperArm": [-90 + 60 * s, 0, 40], "RightLowerArm": [-60, 0, 0],
            "LeftUpperLeg": [-20 * max(0.0, s), 0, -6], "LeftLowerLeg": [35 * max(0.0, s), 0, 0],
            "RightUpperLeg": [-20 * max(0.0, -s), 0, 6], "RightLowerLeg": [35 * max(0.0, -s), 0, 0]}


def dance2(phase):
    s, c = math.sin(phase), math.cos(phase)
    return {"Chest": [5, 0, 15 * s], "Neck": [0, 0, -10 * s], "Head": [0, 25 * s, 0],
            "LeftUpperArm": [0, 0, -150 - 10 * c], "LeftLowerArm": [-30 * max(0.0, s), 0, 0],
            "RightUpperArm": [0, 0, 150 + 10 * c], "RightLowerArm": [-30 * max(0.0, -s), 0, 0],
            "LeftUpperLeg": [-10, 0, -12 - 8 * s], "RightUpperLeg": [-10, 0, 12 - 8 * s],
            "LeftLowerLeg": [25 + 20 * c, 0, 0], "RightLowerLeg": [25 - 20 * c, 0, 0]}


cycle("Dance1", 1.6, dance1, 8)
cycle("Dance2", 1.2, dance2, 8)

# --- the controller ---------------------------------------------------------------------------

HAND = [0, 1, 2, 3, 5, 6, 11, 20]
FOOT = [4, 10, 12]


def cond(p, mode, threshold=None):
    c = {"parameter": p, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


states = [
    {"name": "Default", "blendTree": {"x": "direction", "y": "velocity", "motions": [
        {"clip": "Idle", "x": 0, "y": 0},
        {"clip": "WalkForward", "x": 0, "y": 1},
        {"clip": "WalkRight", "x": 0.5, "y": 1},
        {"clip": "WalkLeft", "x": -0.5, "y": 1},
        {"clip": "WalkBackward", "x": 1, "y": 1},
        {"clip": "WalkBackward", "x": -1, "y": 1}]},
     "transitions": [{"to": "Run", "duration": 0.2, "conditions": [cond("run", "if")]}]},
    {"name": "Run", "clip": "Run",
     "transitions": [{"to": "Default", "duration": 0.2, "conditions": [cond("run", "ifNot")]}]},
]
any_state = [
    {"to": "KnockedDown", "duration": 0.15, "conditions": [cond("dead", "if")]},
    # A get-up from standing comes with the body moved to the revive point in the same frame: the
    # pose starts lying at once (a blend from standing down to lying swings the feet through the floor).
    {"to": "GetUp", "duration": 0.0, "conditions": [cond("reviveUp", "if"), cond("dead", "ifNot")]},
]
for n, clipname in enumerate(A):
    kind = "hand" if n in HAND else "foot" if n in FOOT else "both"
    states.append({"name": "Attack%d" % n, "tag": "attack", "clip": clipname, "mirror": "side",
                   "transitions": [{"to": "Default", "exitTime": 0.92, "duration": 0.12}],
                   "limbs": kind})
    low = [cond("low", "ifNot")] if n < len(LOW) else []
    any_state.append({"to": "Attack%d" % n, "duration": 0.08, "canTransitionToSelf": True,
                      "conditions": [cond("attack", "if"), cond("number", "equals", n), cond("dead", "ifNot")] + low})
for n, clipname in enumerate(LOW):
    states.append({"name": "Attack%dLow" % n, "tag": "attack", "clip": clipname, "mirror": "side",
                   "transitions": [{"to": "Default", "exitTime": 0.92, "duration": 0.12}]})
    any_state.append({"to": "Attack%dLow" % n, "duration": 0.08, "canTransitionToSelf": True,
                      "conditions": [cond("attack", "if"), cond("number", "equals", n), cond("dead", "ifNot"),
                                     cond("low", "if")]})
for i, c in enumerate(["SleepLying", "SleepSitting", "SleepKneeling"]):
    states.append({"name": "Stay%d" % i, "tag": "stay", "clip": c,
                   "transitions": [{"to": "Default", "duration": 0.5, "conditions": [cond("stayEnd", "if")]}]})
    any_state.append({"to": "Stay%d" % i, "duration": 0.0,
                      "conditions": [cond("stay", "if"), cond("stayId", "equals", i)]})
states += [
    {"name": "KnockedDown", "tag": "dead", "clip": "KnockedDown",
     "transitions": [{"to": "GetUp", "duration": 0.1, "conditions": [cond("reviveUp", "if")]}]},
    {"name": "GetUp", "clip": "GetUp", "transitions": [{"to": "Default", "exitTime": 0.95, "duration": 0.15}]},
    {"name": "Dance1", "tag": "dance", "clip": "Dance1"},
    {"name": "Dance2", "tag": "dance", "clip": "Dance2"},
]
for s in states:
    s.pop("limbs", None)
controller = {
    "name": "Fighter",
    "parameters": [
        {"name": "velocity", "type": "float"}, {"name": "direction", "type": "float"},
        {"name": "side", "type": "bool"}, {"name": "number", "type": "int"},
        {"name": "attack", "type": "trigger"}, {"name": "run", "type": "bool"},
        {"name": "dead", "type": "bool"}, {"name": "reviveUp", "type": "trigger"},
        {"name": "stayId", "type": "int", "default": -1}, {"name": "stay", "type": "trigger"},
        {"name": "stayEnd", "type": "trigger"}, {"name": "low", "type": "bool"}],
    "defaultState": "Default",
    "states": states,
    "anyState": any_state,
}
with open(os.path.join(ROOT, "controllers", "Fighter.json"), "w") as f:
    json.dump(controller, f, indent=1)
    f.write("\n")
