#!/usr/bin/env python3
"""Draws the interface pictures (coin, stars, close cross, transition backdrop, the skin preview's
card and padlock) with
4x4 supersampling and writes them as PNG files into content/. Run it again after changing a
shape: python3 tools/ui_art/make_ui_art.py"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
SS = 4  # supersamples per axis


def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def render(w, h, shade):
    """shade(x, y) -> (r, g, b, a) in 0..1 for a point in unit coordinates (0..1, y down)."""
    out = bytearray(w * h * 4)
    for py in range(h):
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / w
                    y = (py + (sy + 0.5) / SS) / h
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            a = acc[3] / n
            i = (py * w + px) * 4
            if a > 0:
                out[i:i + 4] = bytes(int(min(1, c / acc[3]) * 255 + 0.5) for c in acc[:3]) + bytes([int(a * 255 + 0.5)])
    return out


def star_inside(x, y, cx, cy, outer, inner, points=5):
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r > outer:
        return False
    ang = math.atan2(dx, -dy) % (2 * math.pi / points)
    half = math.pi / points
    t = abs(ang - half) / half  # 1 at a tip, 0 between tips
    # Straight edges between tip and notch: the boundary radius along this direction.
    tip = (0.0, outer)
    notch = (math.sin(half) * inner, math.cos(half) * inner)
    a = (1 - t) * half
    d = (math.sin(a), math.cos(a))
    ex, ey = notch[0] - tip[0], notch[1] - tip[1]
    den = d[0] * ey - d[1] * ex
    if abs(den) < 1e-9:
        return r <= outer
    s = (tip[0] * ey - tip[1] * ex) / den
    return r <= s


def coin(x, y):
    r = math.hypot(x - 0.5, y - 0.5)
    if r > 0.48:
        return (0, 0, 0, 0)
    if r > 0.42:  # rim
        return (0.80, 0.50, 0.05, 1)
    shine = max(0.0, 1 - math.hypot(x - 0.38, y - 0.34) / 0.35)
    base = (1.0, 0.78 + 0.12 * shine, 0.16 + 0.4 * shine)
    if star_inside(x, y, 0.5, 0.52, 0.24, 0.10):
        return (0.93, 0.60, 0.08, 1)
    if r > 0.36:
        return (0.98, 0.70, 0.12, 1)
    return (*base, 1)


def star(fill, edge):
    def shade(x, y):
        if star_inside(x, y, 0.5, 0.53, 0.48, 0.20):
            if star_inside(x, y, 0.5, 0.53, 0.40, 0.165):
                light = max(0.0, 1 - math.hypot(x - 0.42, y - 0.35) / 0.5)
                return tuple(min(1, c + 0.25 * light) for c in fill) + (1,)
            return (*edge, 1)
        return (0, 0, 0, 0)
    return shade


def close_cross(x, y):
    r = math.hypot(x - 0.5, y - 0.5)
    if r > 0.48:
        return (0, 0, 0, 0)
    if r > 0.42:
        return (1, 1, 1, 1)
    u, v = x - 0.5, y - 0.5
    d = min(abs(u - v), abs(u + v)) / math.sqrt(2)
    if d < 0.055 and abs(u) < 0.2 and abs(v) < 0.2:
        return (1, 1, 1, 1)
    return (0.90, 0.22, 0.24, 1)


def backdrop(x, y):
    top, bottom = (0.23, 0.16, 0.45), (0.09, 0.33, 0.62)
    glow = max(0.0, 1 - math.hypot(x - 0.5, y - 0.42) / 0.7) * 0.18
    return tuple(a + (b - a) * y + glow for a, b in zip(top, bottom)) + (1,)


def rounded_inside(x, y, w, h, r):
    """Inside a w x h rectangle (unit square stretched) with corners of radius r (in the same units)."""
    px, py = x * w, y * h
    cx = min(max(px, r), w - r)
    cy = min(max(py, r), h - r)
    return math.hypot(px - cx, py - cy) <= r


def preview_back(x, y):
    """The menu's skin preview card: an evening sky over a lit floor spot, with rounded corners."""
    if not rounded_inside(x, y, 108, 148, 9):
        return (0, 0, 0, 0)
    top, bottom = (0.22, 0.30, 0.58), (0.50, 0.68, 0.92)
    c = [a + (b - a) * y for a, b in zip(top, bottom)]
    spot = math.hypot((x - 0.5) / 0.42, (y - 0.9) / 0.07)
    if spot < 1:
        c = [0.85 - 0.15 * spot, 0.88 - 0.15 * spot, 0.95 - 0.1 * spot]
    glow = max(0.0, 1 - math.hypot(x - 0.5, y - 0.45) / 0.55) * 0.15
    return tuple(min(1, v + glow) for v in c) + (1,)


def padlock(x, y):
    """A padlock: a shackle over a body with a keyhole."""
    u, v = x - 0.5, y - 0.5
    ring = math.hypot(u, v + 0.02)
    if v < 0.02 and 0.17 < ring < 0.27:
        return (0.85, 0.87, 0.9, 1)
    if abs(u) < 0.3 and 0.0 < v < 0.4:
        if math.hypot(u, v - 0.14) < 0.06 or (abs(u) < 0.025 and 0.14 < v < 0.28):
            return (0.2, 0.16, 0.08, 1)
        return (1.0, 0.78, 0.15, 1) if abs(u) < 0.26 and 0.03 < v < 0.37 else (0.55, 0.38, 0.05, 1)
    return (0, 0, 0, 0)


def main():
    write_png(os.path.join(ROOT, "Resource", "SOFT.png"), 128, 128, render(128, 128, coin))
    write_png(os.path.join(ROOT, "ui", "star.png"), 128, 128, render(128, 128, star((1.0, 0.80, 0.10), (0.85, 0.45, 0.05))))
    write_png(os.path.join(ROOT, "ui", "star_empty.png"), 128, 128, render(128, 128, star((0.78, 0.80, 0.85), (0.55, 0.57, 0.62))))
    write_png(os.path.join(ROOT, "ui", "close.png"), 96, 96, render(96, 96, close_cross))
    write_png(os.path.join(ROOT, "ui", "cover.png"), 64, 128, render(64, 128, backdrop))
    write_png(os.path.join(ROOT, "ui", "preview_back.png"), 108, 148, render(108, 148, preview_back))
    write_png(os.path.join(ROOT, "ui", "lock.png"), 128, 128, render(128, 128, padlock))


if __name__ == "__main__":
    main()
