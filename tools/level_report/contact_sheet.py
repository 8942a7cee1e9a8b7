#!/usr/bin/env python3
"""Takes a picture of every level's start with the game's own --screenshot (windowed, under
xvfb-run, the autoplay bot pressing play) and lays them out in one contact sheet, level 1 at the
top left, row by row.

    tools/level_report/contact_sheet.py docs/levels.png

Needs the release build (./play builds it) and xvfb-run. Pure Python: the PNG codec is zlib.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA, non-interlaced PNG."""
    data = open(path, "rb").read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("%s: only 8-bit RGB or RGBA pictures" % path)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    rgb = [bytes(r[i] for k in range(0, len(r), channels) for i in (k, k + 1, k + 2)) for r in rows]
    return width, height, rgb


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def loading(width, height, rows):
    """The picture shows the loading screen or an advertisement: dark blue or black in the middle."""
    dark = 0
    for y in range(height // 3, 2 * height // 3, 16):
        r, g, b = rows[y][(width // 2) * 3:(width // 2) * 3 + 3]
        dark += r < 60 and g < 70 and b < 110
    return dark > (height // 3) // 16 * 0.8


def prepare(binary, folder):
    """A profile in which the bot has already taken the punch boost, so that no advertisement
    stands between the menu and the fight in the pictures."""
    profile = os.path.join(folder, "profile")
    os.makedirs(profile)
    subprocess.run([binary, "--headless", "--autoplay", "--seed", "1", "--profile", profile, "--level",
                    "1", "--frames", "400"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return profile


def shoot(binary, level, folder, frames, base):
    out = os.path.join(folder, "level%02d.png" % level)
    with tempfile.TemporaryDirectory(prefix="tf_sheet_") as tmp:
        profile = os.path.join(tmp, "profile")
        shutil.copytree(base, profile, ignore=shutil.ignore_patterns("*.lock"))
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", binary, "--autoplay", "--seed", "1",
                        "--profile", profile, "--level", str(level), "--frames", str(frames),
                        "--screenshot", out], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("output", help="the contact sheet to write (PNG)")
    ap.add_argument("--columns", type=int, default=6)
    ap.add_argument("--shrink", type=int, default=3, help="keep every Nth pixel of each picture")
    ap.add_argument("--frames", type=int, default=520, help="frames before the picture (the level has begun)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "tumblefist"))
    args = ap.parse_args()
    with open(os.path.join(ROOT, "content", "levels", "order.json")) as f:
        count = len(json.load(f)["levels"])
    with tempfile.TemporaryDirectory(prefix="tf_sheet_") as folder:
        with ThreadPoolExecutor(max_workers=max(1, min(args.jobs, 6))) as pool:
            base = prepare(args.binary, folder)
            shots = list(pool.map(lambda n: shoot(args.binary, n, folder, args.frames, base), range(1, count + 1)))
        tiles = []
        for level, path in enumerate(shots, 1):
            # A window runs as fast as it can, so a frame count is no clock: a picture taken before
            # the level began (the loading screen, an advertisement) is taken again, later.
            frames = args.frames
            for _ in range(4):
                if os.path.exists(path) and not loading(*read_png(path)):
                    break
                frames *= 2
                path = shoot(args.binary, level, folder, frames, base)
            if not os.path.exists(path):
                sys.exit("contact_sheet: no picture at %s" % path)
            w, h, rows = read_png(path)
            k = args.shrink
            tiles.append([bytes(b for x in range(0, w - k + 1, k) for b in r[x * 3:x * 3 + 3]) for r in rows[::k]])
    tw, th, gap = len(tiles[0][0]) // 3, len(tiles[0]), 6
    cols = args.columns
    lines = (len(tiles) + cols - 1) // cols
    width, height = cols * tw + (cols + 1) * gap, lines * th + (lines + 1) * gap
    background = bytes((30, 30, 40)) * width
    rows = []
    for line in range(lines):
        rows += [background] * gap
        for y in range(th):
            row = bytearray(background)
            for c in range(cols):
                i = line * cols + c
                if i < len(tiles) and y < len(tiles[i]):
                    x0 = (gap + c * (tw + gap)) * 3
                    row[x0:x0 + tw * 3] = tiles[i][y][:tw * 3]
            rows.append(bytes(row))
    rows += [background] * gap
    write_png(args.output, width, height, rows)
    print("contact_sheet: %d levels in %s (%dx%d)" % (len(tiles), args.output, width, height))


if __name__ == "__main__":
    main()
