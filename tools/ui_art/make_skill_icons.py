#!/usr/bin/env python3
"""Draws the sixteen skill icons (one per skin's skill) as white symbols with a dark edge on a
disc in the skill's colour, from signed distance shapes with supersampling, and writes them as
128 x 128 PNG files into content/ui/skills/. Run it again after changing a shape:
python3 tools/ui_art/make_skill_icons.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import ROOT, render, write_png  # noqa: E402

# Shapes work in coordinates from -1 to 1 with y up; each returns the signed distance (< 0 inside).


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def box(x, y, cx, cy, hw, hh, r=0.0):
    dx, dy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - r


def segment(x, y, ax, ay, bx, by, r):
    px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - vx * t, py - vy * t) - r


def polygon(x, y, pts):
    d = min((x - px) ** 2 + (y - py) ** 2 for px, py in pts)
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[i - 1]
        vx, vy = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
        d = min(d, (wx - vx * t) ** 2 + (wy - vy * t) ** 2)
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    d = math.sqrt(d)
    return -d if inside else d


def union(*ds):
    return min(ds)


def cut(a, b):
    return max(a, -b)


def rotated(x, y, degrees):
    a = math.radians(degrees)
    return x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)


# The symbols.
def glove(x, y):  # Boxer: a glove with a lightning mark (power gloves)
    g = union(circle(x, y, 0.02, 0.12, 0.42), circle(x, y, -0.36, -0.05, 0.2), box(x, y, 0.02, -0.42, 0.3, 0.14, 0.06))
    bolt = polygon(x, y, [(0.12, 0.42), (-0.12, 0.08), (0.02, 0.08), (-0.08, -0.2), (0.2, 0.16), (0.06, 0.16)])
    return cut(g, bolt)


def dagger(x, y):  # Killer: one deadly blade
    x, y = rotated(x, y, -35)
    blade = polygon(x, y, [(0, 0.78), (0.15, 0.05), (-0.15, 0.05)])
    guard = box(x, y, 0, -0.02, 0.34, 0.07, 0.04)
    grip = box(x, y, 0, -0.35, 0.08, 0.28, 0.05)
    return union(blade, guard, grip, circle(x, y, 0, -0.66, 0.1))


def fist(x, y):  # Hulk: a big fist
    palm = box(x, y, 0, -0.12, 0.46, 0.36, 0.14)
    knuckles = union(*[circle(x, y, cx, 0.26, 0.16) for cx in (-0.33, -0.11, 0.11, 0.33)])
    # The thumb's crease across the front.
    return cut(union(palm, knuckles), segment(x, y, -0.4, -0.12, 0.18, -0.12, 0.035))


def axe(x, y):  # Jugernaut: an axe
    x, y = rotated(x, y, 25)
    handle = box(x, y, 0, -0.05, 0.07, 0.72, 0.05)
    head = cut(circle(x, y, 0.1, 0.42, 0.42), circle(x, y, 0.75, 0.42, 0.45))
    head = max(head, -x - 0.05)
    return union(handle, head)


def shield(x, y):  # Wrestler: nothing can hurt you
    outer = polygon(x, y, [(-0.55, 0.62), (0.55, 0.62), (0.55, 0.05), (0, -0.72), (-0.55, 0.05)])
    inner = polygon(x, y, [(-0.35, 0.44), (0.35, 0.44), (0.35, 0.08), (0, -0.44), (-0.35, 0.08)])
    return union(cut(outer, inner), box(x, y, 0, 0.1, 0.06, 0.3), box(x, y, 0, 0.16, 0.28, 0.06))


def laser(x, y):  # Cyborg: an eye that fires a beam
    eye = cut(circle(x, y, -0.3, 0, 0.36), circle(x, y, -0.3, 0, 0.17))
    return union(eye, circle(x, y, -0.3, 0, 0.08), box(x, y, 0.32, 0, 0.42, 0.08, 0.04),
                 segment(x, y, 0.55, 0.25, 0.75, 0.38, 0.05), segment(x, y, 0.55, -0.25, 0.75, -0.38, 0.05))


def planet(x, y):  # Astronauth: zero gravity
    body = circle(x, y, 0, 0, 0.38)
    rx, ry = rotated(x, y, -20)
    ring = abs(math.hypot(rx / 0.8, ry / 0.25) - 1) * 0.25 - 0.045
    # The ring passes in front of the planet below its middle and behind it above.
    front = ring if (ry < 0 or math.hypot(x, y) > 0.38) else 1
    return union(cut(body, ring - 0.05), front)


def stopwatch(x, y):  # Flash: faster than time
    rim = cut(circle(x, y, 0.12, -0.05, 0.5), circle(x, y, 0.12, -0.05, 0.38))
    hands = union(segment(x, y, 0.12, -0.05, 0.12, 0.22, 0.05), segment(x, y, 0.12, -0.05, 0.3, -0.15, 0.05))
    top = box(x, y, 0.12, 0.52, 0.1, 0.07, 0.03)
    lines = union(*[segment(x, y, -0.85, yy, -0.52, yy, 0.045) for yy in (0.2, -0.05, -0.3)])
    return union(rim, hands, top, lines)


def shuriken(x, y):  # Ninja: strike them all
    pts = []
    for i in range(8):
        a = math.radians(45 * i + 90)
        r = 0.75 if i % 2 == 0 else 0.22
        pts.append((math.cos(a) * r, math.sin(a) * r))
    x, y = rotated(x, y, 15)
    return cut(polygon(x, y, pts), circle(x, y, 0, 0, 0.1))


def friends(x, y):  # Naruto: a friend joins the fight
    a = union(circle(x, y, -0.28, 0.3, 0.2), box(x, y, -0.28, -0.3, 0.26, 0.32, 0.2))
    b = union(circle(x, y, 0.3, 0.22, 0.17), box(x, y, 0.3, -0.34, 0.22, 0.28, 0.17))
    return union(a, cut(b, a - 0.07))


def arrows(x, y):  # Arrow: arrows from the sky
    out = 1.0
    for cx, top in ((-0.42, 0.55), (0, 0.7), (0.42, 0.5)):
        shaft = segment(x, y, cx, top, cx, top - 0.8, 0.045)
        head = polygon(x, y, [(cx, top - 1.08), (cx + 0.16, top - 0.78), (cx - 0.16, top - 0.78)])
        out = union(out, shaft, head)
    return out


def bolt(x, y):  # Zesus: lightning
    return polygon(x, y, [(0.18, 0.78), (-0.42, -0.02), (-0.05, -0.02), (-0.22, -0.78), (0.42, 0.08), (0.05, 0.08)])


def wand(x, y):  # Wizard: magic blast
    stick = segment(x, y, -0.55, -0.55, 0.1, 0.1, 0.075)
    pts = []
    for i in range(10):
        a = math.radians(36 * i + 90)
        r = 0.38 if i % 2 == 0 else 0.16
        pts.append((0.3 + math.cos(a) * r, 0.3 + math.sin(a) * r))
    sparks = union(circle(x, y, -0.35, 0.5, 0.07), circle(x, y, 0.62, -0.25, 0.07))
    return union(stick, polygon(x, y, pts), sparks)


def snowflake(x, y):  # Freeze: freeze them all
    out = 1.0
    for k in range(6):
        a = math.radians(60 * k + 90)
        ex, ey = math.cos(a) * 0.72, math.sin(a) * 0.72
        out = union(out, segment(x, y, 0, 0, ex, ey, 0.06))
        for t, s in ((0.5, 0.22), (0.75, 0.15)):
            mx, my = math.cos(a) * 0.72 * t, math.sin(a) * 0.72 * t
            for side in (-1, 1):
                b = a + side * math.radians(50)
                out = union(out, segment(x, y, mx, my, mx + math.cos(b) * s, my + math.sin(b) * s, 0.045))
    return out


def drop(x, y):  # WaterMan: flood
    body = union(circle(x, y, 0, -0.22, 0.45), polygon(x, y, [(0, 0.78), (0.4, -0.05), (-0.4, -0.05)]))
    shine = segment(x, y, -0.2, -0.1, -0.24, -0.32, 0.05)
    return cut(body, shine)


def note(x, y):  # Musician: everybody dance
    heads = union(circle(x, y, -0.35, -0.45, 0.2), circle(x, y, 0.35, -0.3, 0.2))
    stems = union(box(x, y, -0.19, 0.05, 0.05, 0.5), box(x, y, 0.51, 0.2, 0.05, 0.5))
    beam = polygon(x, y, [(-0.24, 0.55), (0.56, 0.7), (0.56, 0.5), (-0.24, 0.35)])
    return union(heads, stems, beam)


# Skin names and skill colours, in skin order (the colours the game's skill button uses).
ICONS = [
    ("Boxer", glove, (0.9, 0.2, 0.2)), ("Killer", dagger, (0.4, 0.05, 0.05)), ("Hulk", fist, (0.2, 0.7, 0.2)),
    ("Jugernaut", axe, (0.55, 0.55, 0.6)), ("Wrestler", shield, (0.95, 0.6, 0.1)), ("Cyborg", laser, (0.1, 0.8, 0.95)),
    ("Astronauth", planet, (0.3, 0.3, 0.9)), ("Flash", stopwatch, (1.0, 0.85, 0.1)), ("Ninja", shuriken, (0.15, 0.15, 0.2)),
    ("Naruto", friends, (1.0, 0.5, 0.1)), ("Arrow", arrows, (0.35, 0.6, 0.25)), ("Zesus", bolt, (0.6, 0.8, 1.0)),
    ("Wizard", wand, (0.6, 0.2, 0.9)), ("Freeze", snowflake, (0.5, 0.9, 1.0)), ("WaterMan", drop, (0.1, 0.4, 0.9)),
    ("Musician", note, (0.95, 0.3, 0.7)),
]

INK = (0.08, 0.07, 0.12)


def icon(symbol, colour):
    dark = tuple(c * 0.55 for c in colour)

    def shade(u, v):
        x, y = (u - 0.5) * 2, (0.5 - v) * 2
        r = math.hypot(x, y)
        if r > 0.98:
            return (0, 0, 0, 0)
        if r > 0.88:
            return INK + (1,)
        d = symbol(x * 1.12, y * 1.12) / 1.12
        if d < 0:
            return (1, 1, 1, 1)
        if d < 0.07:
            return INK + (1,)
        # The disc: lighter towards the top left.
        k = 0.5 + 0.5 * (1 - math.hypot(x + 0.35, y - 0.35) / 1.6)
        return tuple(dc + (c - dc) * k for c, dc in zip(colour, dark)) + (1,)

    return shade


def main():
    only = sys.argv[1:]
    for name, symbol, colour in ICONS:
        if only and name not in only:
            continue
        write_png(os.path.join(ROOT, "ui", "skills", name + ".png"), 128, 128, render(128, 128, icon(symbol, colour)))


if __name__ == "__main__":
    main()
