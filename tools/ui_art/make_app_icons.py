#!/usr/bin/env python3
"""Draws the browser app's icons like the skill icons: the Boxer's glove, white with a dark edge,
on a red disc, here on a square of the page's dark blue so that a launcher may cut any shape out
of it (the disc stays inside the middle 80 %, the part a "maskable" icon keeps). Writes
icon-192.png, icon-512.png (the manifest's) and favicon.png (32 px, the tab's) into
platform/app/web/. Run it again after changing the look: python3 tools/ui_art/make_app_icons.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_skill_icons import ICONS, icon  # noqa: E402
from make_ui_art import render, write_png  # noqa: E402

WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "app", "web")
BACKGROUND = (0x1B / 255, 0x23 / 255, 0x33 / 255)  # the page's and the manifest's background
DISC = 0.8  # the disc's diameter as a share of the icon


def app_icon(full_bleed):
    name, symbol, colour = ICONS[0]  # Boxer: the glove
    disc = icon(symbol, colour)
    scale = DISC if full_bleed else 1.0

    def shade(u, v):
        du, dv = (u - 0.5) / scale + 0.5, (v - 0.5) / scale + 0.5
        r, g, b, a = disc(du, dv) if 0 <= du <= 1 and 0 <= dv <= 1 else (0, 0, 0, 0)
        if not full_bleed:
            return (r, g, b, a)
        return tuple(c * a + bg * (1 - a) for c, bg in zip((r, g, b), BACKGROUND)) + (1,)

    return shade


def main():
    for size in (192, 512):
        write_png(os.path.join(WEB, "icon-%d.png" % size), size, size, render(size, size, app_icon(True)))
    write_png(os.path.join(WEB, "favicon.png"), 32, 32, render(32, 32, app_icon(False)))


if __name__ == "__main__":
    main()
