#!/usr/bin/env python3
"""Writes the five structure diagrams of the Structure page into assets/.

The four line drawings share one isometric projection, one palette and one
dimensioning style so that they read as a set; the complex shape is a plan.
Run by hand after changing a drawing: python3 tools/draw-diagrams.py
"""

import math
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# The picture box is 3735 x 2775 twips, about 249 x 185 px at 96 dpi.
WIDTH, HEIGHT = 249, 185

INK = "#1c2733"
DIM = "#17467d"
TOP = "#f8fafc"
LEFT = "#dde5ee"
RIGHT = "#c3cfdc"
EDGE = 1.35
DIM_STROKE = 0.8
FONT = 'font-family="Arial" font-size="12.5" font-style="italic" font-weight="bold"'

COS30 = math.cos(math.radians(30))


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


class Iso:
    """Isometric projection: x runs down to the right (length), y down to the
    left (width), z straight up."""

    def __init__(self, ox, oy, scale=1.0):
        self.ox, self.oy, self.k = ox, oy, scale

    def __call__(self, x, y, z):
        k = self.k
        return (self.ox + (x - y) * COS30 * k, self.oy + ((x + y) * 0.5 - z) * k)


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def polygon(points, fill):
    return (f'<polygon points="{pts(points)}" fill="{fill}" stroke="{INK}" '
            f'stroke-width="{EDGE}" stroke-linejoin="round"/>')


def line(a, b, stroke=INK, width=EDGE, extra=""):
    return (f'<line x1="{fmt(a[0])}" y1="{fmt(a[1])}" x2="{fmt(b[0])}" y2="{fmt(b[1])}" '
            f'stroke="{stroke}" stroke-width="{width}" stroke-linecap="round"{extra}/>')


def unit(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    return dx / n, dy / n


def arrowhead(tip, towards, length=6.0, half=2.1):
    """A small filled arrowhead at tip, pointing away from towards."""
    ux, uy = unit(towards, tip)
    bx, by = tip[0] - ux * length, tip[1] - uy * length
    px, py = -uy * half, ux * half
    return (f'<polygon points="{pts([tip, (bx + px, by + py), (bx - px, by - py)])}" '
            f'fill="{DIM}"/>')


def label(pos, text):
    return (f'<text x="{fmt(pos[0])}" y="{fmt(pos[1] + 4.4)}" {FONT} fill="{DIM}" '
            f'text-anchor="middle">{text}</text>')


def dimension(a, b, offset, text, label_side=1.0, label_gap=9.0):
    """Dimension between the object points a and b, drawn parallel to them and
    moved by the screen vector offset, with extension lines and a label."""
    ox, oy = offset
    n = math.hypot(ox, oy)
    gx, gy = ox / n * 2.5, oy / n * 2.5  # small gap between object and extension line
    ex, ey = ox / n * 3.5, oy / n * 3.5  # extension line overshoots the dimension line
    da = (a[0] + ox, a[1] + oy)
    db = (b[0] + ox, b[1] + oy)
    out = [
        line((a[0] + gx, a[1] + gy), (da[0] + ex, da[1] + ey), DIM, 0.6),
        line((b[0] + gx, b[1] + gy), (db[0] + ex, db[1] + ey), DIM, 0.6),
        line(da, db, DIM, DIM_STROKE),
        arrowhead(da, db),
        arrowhead(db, da),
    ]
    mx, my = (da[0] + db[0]) / 2, (da[1] + db[1]) / 2
    out.append(label((mx + ox / n * label_gap * label_side, my + oy / n * label_gap * label_side), text))
    return out


def vertical_dimension(x, y_bottom, y_top, from_bottom_x, from_top_x, text):
    """Screen-vertical height dimension at x, extension lines drawn level from the
    object points at from_bottom_x and from_top_x."""
    out = [
        line((from_bottom_x + 2.5, y_bottom), (x + 3.5, y_bottom), DIM, 0.6),
        line((from_top_x + 2.5, y_top), (x + 3.5, y_top), DIM, 0.6),
        line((x, y_bottom), (x, y_top), DIM, DIM_STROKE),
        arrowhead((x, y_bottom), (x, y_top)),
        arrowhead((x, y_top), (x, y_bottom)),
        label((x + 10, (y_bottom + y_top) / 2), text),
    ]
    return out


def document(body, title, width=WIDTH, height=HEIGHT):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
            f'<title>{title}</title>\n' + "\n".join(body) + "\n</svg>\n")


def flat_roof():
    L, W, H = 112, 58, 52
    p = Iso(106, 64)
    a = p(0, W, 0); b = p(L, W, 0); c = p(L, 0, 0)
    at = p(0, W, H); bt = p(L, W, H); ct = p(L, 0, H); dt = p(0, 0, H)
    body = [
        polygon([at, bt, ct, dt], TOP),
        polygon([a, b, bt, at], LEFT),
        polygon([b, c, ct, bt], RIGHT),
    ]
    body += dimension(a, b, (-COS30 * 13, 6.5), "L")
    body += dimension(b, c, (COS30 * 13, 6.5), "W")
    body += vertical_dimension(c[0] + 16, c[1], ct[1], c[0], ct[0], "H")
    return document(body, "Flat roof: length L, width W, height H")


def gabled_roof():
    L, W, He, Hr = 104, 56, 40, 70
    p = Iso(92, 70)
    a = p(0, W, 0); b = p(L, W, 0); c = p(L, 0, 0)
    ae = p(0, W, He); be = p(L, W, He); ce = p(L, 0, He); de = p(0, 0, He)
    r0 = p(0, W / 2, Hr); r1 = p(L, W / 2, Hr)
    body = [
        polygon([de, ce, r1, r0], LEFT),          # far roof plane, hidden behind the near one
        polygon([a, b, be, ae], LEFT),
        polygon([b, c, ce, r1, be], RIGHT),       # gable end
        polygon([ae, be, r1, r0], TOP),           # near roof plane
    ]
    body += dimension(a, b, (-COS30 * 13, 6.5), "L")
    body += dimension(b, c, (COS30 * 13, 6.5), "W")
    x = c[0] + 14
    body += vertical_dimension(x, c[1], ce[1], c[0], ce[0], "He")
    body += vertical_dimension(x + 24, c[1], r1[1], c[0] + 14, r1[0], "Hr")
    return document(body, "Gabled roof: length L, width W, height to eaves He, height to ridge Hr")


def hipped_roof():
    L, W, He, Hr = 110, 56, 38, 68
    # Hip ends a little steeper than the long planes: with equal pitches the
    # ridge end would sit exactly above the near corner in this projection.
    h = W * 0.34
    p = Iso(88, 62)
    a = p(0, W, 0); b = p(L, W, 0); c = p(L, 0, 0)
    ae = p(0, W, He); be = p(L, W, He); ce = p(L, 0, He); de = p(0, 0, He)
    r0 = p(h, W / 2, Hr); r1 = p(L - h, W / 2, Hr)
    body = [
        polygon([de, ce, r1, r0], LEFT),          # far plane
        polygon([de, ae, r0], LEFT),              # far hip end
        polygon([a, b, be, ae], LEFT),
        polygon([b, c, ce, be], RIGHT),
        polygon([ae, be, r1, r0], TOP),           # near plane
        polygon([be, ce, r1], LEFT),              # near hip end
    ]
    body += dimension(a, b, (-COS30 * 13, 6.5), "L")
    body += dimension(b, c, (COS30 * 13, 6.5), "W")
    x = c[0] + 14
    body += vertical_dimension(x, c[1], ce[1], c[0], ce[0], "He")
    body += vertical_dimension(x + 24, c[1], r1[1], c[0] + 14, r1[0], "Hr")
    return document(body, "Hipped roof: length L, width W, height to eaves He, height to ridge Hr")


def cylinder():
    cx, top, bottom = 108, 58, 128
    rx = 62
    ry = rx * math.tan(math.radians(30))  # a horizontal circle seen isometrically
    defs = (f'<defs><linearGradient id="side" x1="{cx - rx}" y1="0" x2="{cx + rx}" y2="0" '
            f'gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{LEFT}"/><stop offset="0.35" stop-color="{TOP}"/>'
            f'<stop offset="1" stop-color="{RIGHT}"/></linearGradient></defs>')
    side = (f'<path d="M{fmt(cx - rx)},{fmt(top)} L{fmt(cx - rx)},{fmt(bottom)} '
            f'A{fmt(rx)},{fmt(ry)} 0 0 0 {fmt(cx + rx)},{fmt(bottom)} '
            f'L{fmt(cx + rx)},{fmt(top)} Z" fill="url(#side)" stroke="{INK}" '
            f'stroke-width="{EDGE}" stroke-linejoin="round"/>')
    lid = (f'<ellipse cx="{fmt(cx)}" cy="{fmt(top)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
           f'fill="{TOP}" stroke="{INK}" stroke-width="{EDGE}"/>')
    body = [defs, side, lid]
    # D runs across the top through the centre, with its label just above.
    a, b = (cx - rx, top), (cx + rx, top)
    body += [
        line(a, b, DIM, DIM_STROKE),
        arrowhead(a, b),
        arrowhead(b, a),
        f'<circle cx="{fmt(cx)}" cy="{fmt(top)}" r="1.3" fill="{DIM}"/>',
        label((cx, top - 10), "D"),
    ]
    body += vertical_dimension(cx + rx + 18, bottom, top, cx + rx, cx + rx, "H")
    return document(body, "Cylinder: diameter D, height H")


def complex_plan():
    W, H = 245, 181
    cx, cy = 122.5, 90.5
    hw = 24                   # half the width of each wing
    x1, x2 = 30, 215          # ends of the long wing
    y1, y2 = 30, 151          # ends of the cross wing
    band = 18                 # distance of the collection area from the walls
    cross = [(x1, cy - hw), (cx - hw, cy - hw), (cx - hw, y1), (cx + hw, y1), (cx + hw, cy - hw),
             (x2, cy - hw), (x2, cy + hw), (cx + hw, cy + hw), (cx + hw, y2), (cx - hw, y2),
             (cx - hw, cy + hw), (x1, cy + hw)]

    # The collection area follows the walls at a fixed distance: outer corners
    # become quarter circles, the inner corners are eased with a small fillet.
    r_in = 8
    d = (f"M{fmt(x1 - band)},{fmt(cy - hw)} "
         f"A{band},{band} 0 0 1 {fmt(x1)},{fmt(cy - hw - band)} "
         f"L{fmt(cx - hw - band - r_in)},{fmt(cy - hw - band)} "
         f"A{r_in},{r_in} 0 0 0 {fmt(cx - hw - band)},{fmt(cy - hw - band - r_in)} "
         f"L{fmt(cx - hw - band)},{fmt(y1)} "
         f"A{band},{band} 0 0 1 {fmt(cx - hw)},{fmt(y1 - band)} "
         f"L{fmt(cx + hw)},{fmt(y1 - band)} "
         f"A{band},{band} 0 0 1 {fmt(cx + hw + band)},{fmt(y1)} "
         f"L{fmt(cx + hw + band)},{fmt(cy - hw - band - r_in)} "
         f"A{r_in},{r_in} 0 0 0 {fmt(cx + hw + band + r_in)},{fmt(cy - hw - band)} "
         f"L{fmt(x2)},{fmt(cy - hw - band)} "
         f"A{band},{band} 0 0 1 {fmt(x2 + band)},{fmt(cy - hw)} "
         f"L{fmt(x2 + band)},{fmt(cy + hw)} "
         f"A{band},{band} 0 0 1 {fmt(x2)},{fmt(cy + hw + band)} "
         f"L{fmt(cx + hw + band + r_in)},{fmt(cy + hw + band)} "
         f"A{r_in},{r_in} 0 0 0 {fmt(cx + hw + band)},{fmt(cy + hw + band + r_in)} "
         f"L{fmt(cx + hw + band)},{fmt(y2)} "
         f"A{band},{band} 0 0 1 {fmt(cx + hw)},{fmt(y2 + band)} "
         f"L{fmt(cx - hw)},{fmt(y2 + band)} "
         f"A{band},{band} 0 0 1 {fmt(cx - hw - band)},{fmt(y2)} "
         f"L{fmt(cx - hw - band)},{fmt(cy + hw + band + r_in)} "
         f"A{r_in},{r_in} 0 0 0 {fmt(cx - hw - band - r_in)},{fmt(cy + hw + band)} "
         f"L{fmt(x1)},{fmt(cy + hw + band)} "
         f"A{band},{band} 0 0 1 {fmt(x1 - band)},{fmt(cy + hw)} Z")

    lit, shaded, hip = "#d98a5f", "#a9583a", "#5b2616"
    h = hw
    c = (cx, cy)
    # Each wing: its two long planes run from the valley at the crossing out to
    # the hip at its end. Light falls from the upper left.
    planes = [
        ([(cx + h, cy - h), (x2, cy - h), (x2 - h, cy), c], lit),        # east wing, north plane
        ([(cx + h, cy + h), (x2, cy + h), (x2 - h, cy), c], shaded),     # east wing, south plane
        ([(x2, cy - h), (x2, cy + h), (x2 - h, cy)], shaded),            # east hip end
        ([(cx - h, cy - h), (x1, cy - h), (x1 + h, cy), c], lit),
        ([(cx - h, cy + h), (x1, cy + h), (x1 + h, cy), c], shaded),
        ([(x1, cy - h), (x1, cy + h), (x1 + h, cy)], lit),               # west hip end
        ([(cx - h, cy - h), (cx - h, y1), (cx, y1 + h), c], lit),        # north wing, west plane
        ([(cx + h, cy - h), (cx + h, y1), (cx, y1 + h), c], shaded),
        ([(cx - h, y1), (cx + h, y1), (cx, y1 + h)], lit),               # north hip end
        ([(cx - h, cy + h), (cx - h, y2), (cx, y2 - h), c], lit),
        ([(cx + h, cy + h), (cx + h, y2), (cx, y2 - h), c], shaded),
        ([(cx - h, y2), (cx + h, y2), (cx, y2 - h)], shaded),            # south hip end
    ]
    body = [
        f'<rect x="0" y="0" width="{W}" height="{H}" fill="#eef2e6"/>',
        f'<path d="{d}" fill="#f9d94a" stroke="#d81e1e" stroke-width="2" stroke-linejoin="round"/>',
        # a soft shadow to lift the building off the ground
        f'<polygon points="{pts([(x + 2.5, y + 2.5) for x, y in cross])}" fill="#000000" fill-opacity="0.18"/>',
    ]
    for poly, fill in planes:
        body.append(f'<polygon points="{pts(poly)}" fill="{fill}"/>')
    hips = [((x2, cy - h), (x2 - h, cy)), ((x2, cy + h), (x2 - h, cy)),
            ((x1, cy - h), (x1 + h, cy)), ((x1, cy + h), (x1 + h, cy)),
            ((cx - h, y1), (cx, y1 + h)), ((cx + h, y1), (cx, y1 + h)),
            ((cx - h, y2), (cx, y2 - h)), ((cx + h, y2), (cx, y2 - h)),
            ((cx - h, cy - h), c), ((cx + h, cy - h), c), ((cx - h, cy + h), c), ((cx + h, cy + h), c),
            ((x1 + h, cy), (x2 - h, cy)), ((cx, y1 + h), (cx, y2 - h))]
    for a, b in hips:
        body.append(line(a, b, hip, 1.1))
    body.append(f'<polygon points="{pts(cross)}" fill="none" stroke="{hip}" stroke-width="1.4" '
                f'stroke-linejoin="miter"/>')
    return document(body, "Complex shape: plan of the structure ringed by its collection area", W, H)


def main():
    pictures = {
        "shape-flat.svg": flat_roof(),
        "shape-gabled.svg": gabled_roof(),
        "shape-hipped.svg": hipped_roof(),
        "shape-cylinder.svg": cylinder(),
        "shape-complex.svg": complex_plan(),
    }
    for name, text in pictures.items():
        with open(os.path.join(ASSETS, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
