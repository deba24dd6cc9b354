#!/usr/bin/env python3
"""Writes assets/about-lightning.svg, the night storm over a city shown in the
About box (118 x 258 px).

The bolts and the lit windows come from a seeded random generator, so every
run writes the same picture. Glows are stacked translucent strokes and radial
gradients rather than filters, which the Qt SVG renderer does not support.
Run by hand after changing it: python3 tools/draw-about.py
"""

import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "about-lightning.svg")
W, H = 118, 258
HORIZON = 214   # where the street meets the water
rng = random.Random(6651)


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def path_d(points):
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def jagged(a, b, roughness, depth):
    """Midpoint displacement: a crooked line from a to b."""
    if depth == 0:
        return [a, b]
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    nx, ny = -(b[1] - a[1]) / length, (b[0] - a[0]) / length
    off = rng.uniform(-1, 1) * roughness * length
    m = (mx + nx * off, my + ny * off)
    left = jagged(a, m, roughness, depth - 1)
    return left[:-1] + jagged(m, b, roughness, depth - 1)


def branches(trunk, count, reach, depth):
    """Side strokes that leave the trunk and wander downwards, thinning out."""
    result = []
    picks = sorted(rng.sample(range(2, len(trunk) - 4), count))
    for i in picks:
        start = trunk[i]
        side = rng.choice((-1, 1))
        angle = math.radians(rng.uniform(25, 60)) * side
        length = reach * rng.uniform(0.6, 1.0)
        end = (start[0] + math.sin(angle) * length, start[1] + math.cos(angle) * length)
        twig = jagged(start, end, 0.22, 4)
        result.append((twig, depth))
        if depth > 1 and len(twig) > 6:
            result += branches(twig, 1, reach * 0.5, depth - 1)
    return result


def bolt(points, core, glow_scale, opacity=1.0):
    """A glowing stroke: wide faint halo, a tinted middle and a white core."""
    d = path_d(points)
    layers = [
        (9 * glow_scale, "#ff6a6a", 0.10),
        (5 * glow_scale, "#ff9ec0", 0.20),
        (2.6 * glow_scale, "#ffd8f0", 0.45),
        (core, "#ffffff", 1.0),
    ]
    return [f'<path d="{d}" fill="none" stroke="{c}" stroke-width="{fmt(w)}" stroke-opacity="{fmt(o * opacity)}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>' for w, c, o in layers]


def building_row(x0, x1, base, heights, fill, window_odds, window_colour):
    """A run of block buildings along the street, each with a few lit windows."""
    body = []
    x = x0
    while x < x1:
        w = rng.choice((8, 9, 10, 12, 13, 15))
        h = rng.uniform(*heights)
        top = base - h
        body.append(f'<rect x="{fmt(x)}" y="{fmt(top)}" width="{w}" height="{fmt(h + 1)}" fill="{fill}"/>')
        if rng.random() < 0.3:  # a stepped roof or a plant room
            inset = rng.uniform(2, w / 3)
            body.append(f'<rect x="{fmt(x + inset)}" y="{fmt(top - 4)}" width="{fmt(w - 2 * inset)}" height="5" fill="{fill}"/>')
        for wy in range(int(top + 3), int(base - 3), 4):
            for wx in range(int(x + 2), int(x + w - 2), 3):
                if rng.random() < window_odds:
                    o = rng.uniform(0.45, 1.0)
                    body.append(f'<rect x="{wx}" y="{wy}" width="1.4" height="1.8" fill="{window_colour}" fill-opacity="{fmt(o)}"/>')
        x += w + rng.choice((0, 0, 1, 2))
    return body


def main():
    defs = f"""<defs>
  <linearGradient id="sky" x1="0" y1="0" x2="0" y2="{HORIZON}" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#12030a"/>
    <stop offset="0.28" stop-color="#3e0812"/>
    <stop offset="0.58" stop-color="#8e1518"/>
    <stop offset="0.8" stop-color="#cf3a1c"/>
    <stop offset="0.93" stop-color="#f27a2e"/>
    <stop offset="1" stop-color="#ffb257"/>
  </linearGradient>
  <radialGradient id="flash" cx="66" cy="70" r="70" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#ffd6e6" stop-opacity="0.55"/>
    <stop offset="0.4" stop-color="#ff7a8a" stop-opacity="0.22"/>
    <stop offset="1" stop-color="#ff5060" stop-opacity="0"/>
  </radialGradient>
  <radialGradient id="cloud" cx="0.5" cy="0.5" r="0.5">
    <stop offset="0" stop-color="#1a0308" stop-opacity="0.9"/>
    <stop offset="0.6" stop-color="#220409" stop-opacity="0.55"/>
    <stop offset="1" stop-color="#2a050b" stop-opacity="0"/>
  </radialGradient>
  <radialGradient id="litcloud" cx="0.5" cy="0.5" r="0.5">
    <stop offset="0" stop-color="#ff9db0" stop-opacity="0.55"/>
    <stop offset="1" stop-color="#c83040" stop-opacity="0"/>
  </radialGradient>
  <radialGradient id="strike" cx="0.5" cy="0.5" r="0.5">
    <stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/>
    <stop offset="0.25" stop-color="#ffd0e8" stop-opacity="0.6"/>
    <stop offset="1" stop-color="#ff6080" stop-opacity="0"/>
  </radialGradient>
  <linearGradient id="water" x1="0" y1="{HORIZON}" x2="0" y2="{H}" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#5a1410"/>
    <stop offset="1" stop-color="#12040a"/>
  </linearGradient>
  <linearGradient id="haze" x1="0" y1="150" x2="0" y2="{HORIZON}" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#ff8040" stop-opacity="0"/>
    <stop offset="1" stop-color="#ff8040" stop-opacity="0.35"/>
  </linearGradient>
</defs>"""
    body = [defs, f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>',
            f'<rect x="0" y="0" width="{W}" height="{HORIZON}" fill="url(#flash)"/>']

    # Rolling storm clouds across the top, lit from inside near the main bolt.
    for cx, cy, rx, ry in [(10, 18, 40, 20), (60, 8, 55, 20), (108, 22, 38, 22), (30, 44, 34, 13),
                           (92, 50, 36, 13), (55, 34, 30, 12), (0, 70, 26, 10), (118, 84, 22, 9)]:
        body.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#cloud)"/>')
    body.append('<ellipse cx="64" cy="30" rx="30" ry="14" fill="url(#litcloud)"/>')
    body.append('<ellipse cx="22" cy="58" rx="18" ry="8" fill="url(#litcloud)" opacity="0.6"/>')

    # A distant bolt to the left, falling behind the skyline.
    far = jagged((20, 56), (12, 176), 0.16, 6)
    for twig, depth in branches(far, 3, 22, 1):
        body += bolt(twig, 0.45, 0.4, 0.55)
    body += bolt(far, 0.8, 0.55, 0.75)

    # The main bolt, from the cloud base down onto the mast of the tallest tower.
    tower_x, tower_top = 74, 128
    main_bolt = jagged((62, 26), (tower_x, tower_top - 9), 0.13, 6)
    for twig, depth in branches(main_bolt, 5, 34, 2):
        body += bolt(twig, 0.5 if depth == 1 else 0.7, 0.45 if depth == 1 else 0.6, 0.8)
    body += bolt(main_bolt, 1.4, 1.0)

    # A thin bolt on the right striking the horizon.
    right = jagged((104, 62), (110, 190), 0.14, 5)
    for twig, depth in branches(right, 2, 18, 1):
        body += bolt(twig, 0.4, 0.35, 0.5)
    body += bolt(right, 0.7, 0.5, 0.6)

    # Far skyline, hazy; then the near blocks, nearly black against the glow.
    body += building_row(-2, W + 2, HORIZON - 14, (16, 40), "#3a0c12", 0.10, "#ffb070")
    body.append(f'<rect x="0" y="150" width="{W}" height="{HORIZON - 150}" fill="url(#haze)"/>')
    # Low buildings along the waterfront fill the gaps between the blocks.
    body.append(f'<rect x="0" y="{HORIZON - 20}" width="{W}" height="20" fill="#14060a"/>')
    body += building_row(-3, 60, HORIZON, (20, 52), "#0c0408", 0.16, "#ffd27a")
    # The struck tower with its mast and lightning conductor tip.
    body += [
        f'<rect x="{tower_x - 8}" y="{tower_top + 16}" width="16" height="{HORIZON - tower_top - 15}" fill="#07020a"/>',
        f'<rect x="{tower_x - 5}" y="{tower_top + 8}" width="10" height="9" fill="#07020a"/>',
        f'<rect x="{tower_x - 1.2}" y="{tower_top - 9}" width="2.4" height="18" fill="#07020a"/>',
    ]
    for wy in range(tower_top + 20, HORIZON - 3, 4):
        for wx in range(tower_x - 6, tower_x + 6, 3):
            if rng.random() < 0.35:
                body.append(f'<rect x="{wx}" y="{wy}" width="1.4" height="1.8" fill="#ffd27a" '
                            f'fill-opacity="{fmt(rng.uniform(0.5, 1.0))}"/>')
    rng.random()
    body += building_row(tower_x + 9, W + 3, HORIZON, (18, 46), "#0c0408", 0.16, "#ffd27a")
    body.append(f'<circle cx="{tower_x}" cy="{tower_top - 9}" r="9" fill="url(#strike)"/>')

    # Still water in front of the city, catching the flash.
    body.append(f'<rect x="0" y="{HORIZON}" width="{W}" height="{H - HORIZON}" fill="url(#water)"/>')
    for y in range(HORIZON + 1, H, 2):
        fade = 1 - (y - HORIZON) / (H - HORIZON)
        w = rng.uniform(3, 9) * (0.6 + fade * 0.6)
        x = tower_x - w / 2 + rng.uniform(-1.5, 1.5)
        body.append(f'<rect x="{fmt(x)}" y="{y}" width="{fmt(w)}" height="1.2" fill="#ffd8e8" '
                    f'fill-opacity="{fmt(0.15 + 0.6 * fade)}"/>')
    for i in range(14):
        y = HORIZON + 3 + i * 3 + rng.uniform(-0.6, 0.6)
        x = rng.uniform(0, W - 20)
        w = rng.uniform(8, 26)
        body.append(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="0.6" fill="#ffb080" '
                    f'fill-opacity="{fmt(rng.uniform(0.15, 0.4))}"/>')
    body.append(f'<rect x="0" y="{HORIZON}" width="{W}" height="1" fill="#000000" fill-opacity="0.6"/>')

    text = (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f'<title>Lightning over a city at night</title>\n' + "\n".join(body) + "\n</svg>\n")
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
