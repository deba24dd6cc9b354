#!/usr/bin/env python3
"""Generates assets/ukmap.svg, the UK lightning flash density map.

Run by hand when the picture should change (standard library only):

    python3 tools/mapgen/mapgen.py            # writes assets/ukmap.svg
    python3 tools/mapgen/mapgen.py --check    # writes nothing; fails if a marker is
                                              # off its area or the picture is stale
    python3 tools/mapgen/mapgen.py --fit      # refines the projection to the markers

The picture measures 31,611 x 41,612 twips; the 35 region markers of the map
window have fixed places on it, so the projection below is fitted to them.
"""

import argparse
import json
import math
import os
import re
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DATA = os.path.join(HERE, "data", "uk-ireland-admin1.geojson")
OUT = os.path.join(ROOT, "assets", "ukmap.svg")

WIDTH, HEIGHT = 31611, 41612          # twips
SAND, SLATE = "#e6e09a", "#58717c"    # RGB 230,224,154 and 88,113,124
CONTOUR = "#d63d31"                   # RGB 214,61,49
FIGURE_FILL, FIGURE_EDGE = "#d6433d", "#e55414"   # RGB 214,67,61 and 229,84,20
NAME_GREY = "#252c2e"                 # RGB 37,44,46
HAIRLINE = 15                         # one pixel at 96 dpi
CONTOUR_WIDTH = 28                    # half a millimetre
NAME_SIZE, SMALL_NAME_SIZE = 280, 200     # 14 and 10 points
FIGURE_SIZE = 240                         # 12 points

LEVELS = [0.02, 0.04, 0.06, 0.08, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9,
          1.0, 1.2, 1.4]

# --- projection ---------------------------------------------------------------
# Transverse Mercator on a sphere (central meridian 2 deg W), then an affine map
# to twips. The affine map was fitted to the council areas' centroids and then
# refined with --fit so that every marker's middle lies inside its own area and
# every coast, Kerry's western tip included, inside the picture.
R = 6371.0
AFFINE = (36.2464, 0.4942, 18377.38, -0.6138, -36.3818, 240504.08)


def to_km(lon, lat):
    phi = math.radians(lat)
    dl = math.radians(lon + 2.0)
    x = R * math.atanh(math.cos(phi) * math.sin(dl))
    y = R * math.atan2(math.tan(phi), math.cos(dl))
    return x, y


def km_to_twips(x, y):
    a, b, c, d, e, f = AFFINE
    return a * x + b * y + c, d * x + e * y + f


def twips_to_km(tx, ty):
    a, b, c, d, e, f = AFFINE
    det = a * e - b * d
    u, v = tx - c, ty - f
    return (e * u - b * v) / det, (a * v - d * u) / det


def project(lon, lat):
    return km_to_twips(*to_km(lon, lat))


# --- the 35 markers --------------------------------------------------------------
# Their places are the map window's own table, read from its source so that they are
# written down once; the data spells three of the areas differently.
MARKER_SOURCE = os.path.join(ROOT, "ui", "map", "mapmarkers.cpp")
DATA_SPELLING = {"North Ayrshire": "North Ayshire", "Neath & Port Talbot": "Neath Port Talbot",
                 "Rhonda Cynon Taff": "Rhondda, Cynon, Taff"}


def read_markers():
    with open(MARKER_SOURCE, encoding="utf-8") as f:
        rows = re.findall(r'\{(\d+), (\d+), ([\d.]+), "([^"]+)"\}', f.read())
    if len(rows) != 35:
        sys.exit("expected 35 markers in %s, found %d" % (MARKER_SOURCE, len(rows)))
    return [(int(l), int(t), float(p), DATA_SPELLING.get(n, n)) for l, t, p, n in rows]


MARKERS = read_markers()


def marker_box(i):
    left, top, points, _ = MARKERS[i]
    digits = len(str(i + 1))
    if points == 12:
        w, h = (165, 270) if digits == 1 else (285, 270)
    else:
        w, h = (195, 330) if digits == 1 else (345, 330)
    return left, top, w, h


# --- areas ---------------------------------------------------------------------
# Unitary authorities are gathered into the counties and regions the map names;
# Scottish and Welsh council areas stay separate because the markers sit on them.
# Keys are ISO 3166-2 codes where the data's names repeat or mislead.
GROUPS = {
    "Devon": ["Devon", "Torbay", "Plymouth"],
    "Dorset": ["Dorset", "Bournemouth", "Poole"],
    "Hampshire": ["Hampshire", "Portsmouth", "Southampton"],
    "East Sussex": ["East Sussex", "Brighton and Hove"],
    "Kent": ["Kent", "Medway"],
    "Essex": ["Essex", "Southend-on-Sea", "Thurrock"],
    "Somerset": ["Somerset", "North Somerset", "Bath and North East Somerset"],
    "Gloucestershire": ["Gloucestershire", "South Gloucestershire"],
    "Wiltshire": ["Wiltshire", "Swindon"],
    "Berks": ["West Berkshire", "Wokingham", "Bracknell Forest",
              "Royal Borough of Windsor and Maidenhead", "Slough", "Reading"],
    "Bucks": ["Buckinghamshire", "Milton Keynes"],
    "Beds": ["Central Bedfordshire", "Bedford", "Luton"],
    "Cambridgeshire": ["Cambridgeshire", "Peterborough"],
    "Leicestershire": ["Leicestershire", "Leicester"],
    "Notts": ["Nottinghamshire", "Nottingham"],
    "Derbyshire": ["Derbyshire", "Derby"],
    "Staffordshire": ["Staffordshire", "Stoke-on-Trent"],
    "Shropshire": ["Shropshire", "Telford and Wrekin"],
    "West Mids": ["Solihull", "Coventry", "Birmingham", "Sandwell", "Dudley",
                  "Walsall", "Wolverhampton"],
    "Gt Manchester": ["Wigan", "Stockport", "Salford", "Bolton", "Trafford",
                      "Manchester", "Oldham", "Rochdale", "Tameside", "Bury"],
    "Merseyside": ["Knowsley", "Liverpool", "Sefton", "GB-SHN", "GB-WRL"],
    "Cheshire": ["Cheshire West and Chester", "Cheshire East", "GB-HAL", "Warrington"],
    "Lancashire": ["Lancashire", "Blackpool", "Blackburn with Darwen"],
    "West Yorkshire": ["Calderdale", "Kirklees", "Leeds", "Bradford", "Wakefield"],
    "South Yorkshire": ["Doncaster", "Rotherham", "Sheffield", "Barnsley"],
    "North Yorkshire": ["North Yorkshire", "York", "Middlesbrough", "Redcar and Cleveland"],
    "Durham": ["Durham", "Hartlepool", "Darlington", "Stockton-on-Tees"],
    "East Riding": ["East Riding of Yorkshire", "Kingston upon Hull"],
    "Lincolnshire": ["Lincolnshire", "North Lincolnshire", "North East Lincolnshire"],
    "Tyne & Wear": ["North Tyneside", "South Tyneside", "Sunderland", "Gateshead",
                    "Newcastle upon Tyne"],
}
REGION_GROUPS = {"Greater London": "London", "Northern Ireland": "Northern Ireland"}


def group_of(props):
    if props["country"] == "Ireland":
        return "Ireland"
    if props["region"] in REGION_GROUPS:
        return REGION_GROUPS[props["region"]]
    for group, members in GROUPS.items():
        if props["iso_3166_2"] in members or props["name"] in members:
            return group
    return props["name"]


def rings_of(geometry):
    if geometry["type"] == "Polygon":
        return geometry["coordinates"]
    return [ring for polygon in geometry["coordinates"] for ring in polygon]


def merge_rings(rings):
    """Outline of several areas that share their borders vertex for vertex: every
    edge drawn twice is inside and goes; what is left is chained into rings."""
    count = {}
    for ring in rings:
        for a, b in zip(ring, ring[1:]):
            a, b = tuple(a), tuple(b)
            if a != b:
                key = (a, b) if a < b else (b, a)
                count[key] = count.get(key, 0) + 1
    links = {}
    for (a, b), n in count.items():
        if n == 1:
            links.setdefault(a, []).append(b)
            links.setdefault(b, []).append(a)
    used = set()
    result = []
    for start in list(links):
        for first in links[start]:
            if (start, first) in used:
                continue
            ring = [start]
            prev, cur = start, first
            used.add((start, first))
            used.add((first, start))
            while cur != start:
                ring.append(cur)
                nxt = next((p for p in links[cur]
                            if (cur, p) not in used and p != prev), None)
                if nxt is None:
                    break
                used.add((cur, nxt))
                used.add((nxt, cur))
                prev, cur = cur, nxt
            ring.append(start)
            if len(ring) > 3:
                result.append(ring)
    return result


def ring_area(pts):
    return 0.5 * sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(pts, pts[1:]))


def ring_centroid(pts):
    a = ring_area(pts)
    cx = cy = 0.0
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        k = x0 * y1 - x1 * y0
        cx += (x0 + x1) * k
        cy += (y0 + y1) * k
    return cx / (6 * a), cy / (6 * a)


def inside(pt, rings):
    """Even-odd point in polygon over all rings."""
    x, y = pt
    hit = False
    for ring in rings:
        for (x0, y0), (x1, y1) in zip(ring, ring[1:]):
            if (y0 > y) != (y1 > y):
                xc = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                if xc > x:
                    hit = not hit
    return hit


# Every coast stays this far inside the picture's edges.
LAND_MARGIN = 150


def far_offshore(ring):
    """Rockall, a rock 300 km out in the Atlantic that the data counts with the
    Western Isles: far beyond the picture's edge and too small to see on it."""
    return all(lon < -12.0 for lon, _ in ring)


def land_rings(feature):
    return [ring for ring in rings_of(feature["geometry"]) if not far_offshore(ring)]


def load_areas():
    with open(DATA, encoding="utf-8") as f:
        features = json.load(f)["features"]
    raw = {}
    features_by_name = {}
    for feature in features:
        props = feature["properties"]
        group = group_of(props)
        raw.setdefault(group, []).extend(land_rings(feature))
        features_by_name[props["name"]] = [
            [project(lon, lat) for lon, lat in ring] for ring in land_rings(feature)]
    areas = {}
    for group, rings in raw.items():
        merged = merge_rings(rings) if len(rings) > 1 else rings
        areas[group] = [[project(lon, lat) for lon, lat in ring] for ring in merged]
    return areas, features_by_name


# --- flash density field -------------------------------------------------------
# A schematic field: it falls away from a maximum in the Channel off the south-east
# coast along one profile, but at a rate that depends on the direction, so that the
# values at the reference places below come out as in the published pattern. The
# lines are thus closed, nested and smooth; gentle undulations keep them from
# looking drawn with compasses.
PEAK = to_km(1.15, 50.55)
PROFILE = [  # (effective distance in km, flashes per km^2 per year)
    (0, 1.62), (35, 1.42), (85, 1.2), (125, 1.0), (165, 0.9), (235, 0.8),
    (295, 0.7), (345, 0.6), (400, 0.5), (460, 0.4), (535, 0.3), (635, 0.2),
    (735, 0.13), (790, 0.1), (835, 0.08), (885, 0.06), (950, 0.04),
    (1060, 0.02), (1300, 0.007), (1800, 0.002),
]
REFERENCE = [  # lon, lat, density
    (-1.2, 60.3, 0.02), (-6.5, 58.2, 0.022), (-5.0, 58.6, 0.02), (-4.2, 57.5, 0.05),
    (-2.1, 57.15, 0.07), (-4.25, 55.86, 0.13), (-3.2, 55.95, 0.15), (-5.9, 54.6, 0.15),
    (-6.26, 53.35, 0.2), (-9.0, 53.3, 0.1), (-8.5, 51.9, 0.15), (-10.2, 51.9, 0.09),
    (-1.6, 55.0, 0.3), (-2.9, 54.9, 0.25), (-2.2, 53.5, 0.4), (-1.5, 53.8, 0.45),
    (-3.2, 51.5, 0.45), (-4.1, 52.4, 0.3), (-5.5, 50.1, 0.35), (-3.5, 50.7, 0.5),
    (-1.9, 52.5, 0.7), (-1.15, 52.95, 0.65), (1.3, 52.6, 0.8), (-0.1, 51.5, 0.9),
    (-1.4, 50.9, 0.8), (1.3, 51.13, 1.1), (2.5, 53.5, 0.55), (2.0, 58.5, 0.04),
    (2.8, 50.4, 1.2), (0.3, 49.8, 1.2), (-2.2, 49.7, 0.7), (3.0, 51.6, 0.95),
]


def _solve(a, b):
    """Gaussian elimination with partial pivoting."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                m[r] = [x - f * y for x, y in zip(m[r], m[c])]
    return [m[i][n] / m[i][i] for i in range(n)]


def _hermite_table(points):
    xs = [p[0] for p in points]
    ys = [math.log(p[1]) for p in points]
    n = len(xs)
    d = [(ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) for i in range(n - 1)]
    m = [d[0]] + [0.0] * (n - 2) + [d[-1]]
    for i in range(1, n - 1):
        m[i] = 0.0 if d[i - 1] * d[i] <= 0 else 2 / (1 / d[i - 1] + 1 / d[i])
    return xs, ys, m


_XS, _YS, _MS = _hermite_table(PROFILE)


def _profile(dist):
    """Monotone cubic through PROFILE, in log density."""
    if dist >= _XS[-1]:
        return _YS[-1] + _MS[-1] * (dist - _XS[-1])
    lo, hi = 0, len(_XS) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if _XS[mid] <= dist:
            lo = mid
        else:
            hi = mid
    h = _XS[hi] - _XS[lo]
    t = (dist - _XS[lo]) / h
    h00 = (1 + 2 * t) * (1 - t) ** 2
    h10 = t * (1 - t) ** 2
    h01 = t * t * (3 - 2 * t)
    h11 = t * t * (t - 1)
    return h00 * _YS[lo] + h10 * h * _MS[lo] + h01 * _YS[hi] + h11 * h * _MS[hi]


def _distance_for(value):
    lo, hi = 0.0, _XS[-1]
    for _ in range(60):
        mid = (lo + hi) / 2
        if _profile(mid) > math.log(value):
            lo = mid
        else:
            hi = mid
    return lo


ORDER = 3  # harmonics of the direction-dependent rate


def _harmonics(theta):
    out = [1.0]
    for k in range(1, ORDER + 1):
        out += [math.cos(k * theta), math.sin(k * theta)]
    return out


def _fit_rate():
    """Least squares: the log of effective over true distance, by direction."""
    rows, rhs = [], []
    for lon, lat, value in REFERENCE:
        x, y = to_km(lon, lat)
        dx, dy = x - PEAK[0], y - PEAK[1]
        rows.append(_harmonics(math.atan2(dy, dx)))
        rhs.append(math.log(_distance_for(value) / math.hypot(dx, dy)))
    n = len(rows[0])
    ata = [[sum(r[i] * r[j] for r in rows) for j in range(n)] for i in range(n)]
    atb = [sum(r[i] * v for r, v in zip(rows, rhs)) for i in range(n)]
    return _solve(ata, atb)


_RATE = _fit_rate()


def density(xkm, ykm):
    dx = xkm - PEAK[0]
    dy = ykm - PEAK[1]
    rate = math.exp(sum(c * h for c, h in zip(_RATE, _harmonics(math.atan2(dy, dx)))))
    dist = math.hypot(dx, dy) * rate
    wobble = (0.06 * math.sin(xkm / 95.0 + 0.6) * math.cos(ykm / 130.0)
              + 0.04 * math.sin((xkm + 2 * ykm) / 210.0)
              + 0.03 * math.cos((2 * xkm - ykm) / 160.0 + 1.1))
    fade = min(1.0, dist / 150.0)   # keeps the maximum round
    return math.exp(_profile(dist) + wobble * fade)


def report_reference():
    for lon, lat, value in REFERENCE:
        print("%7.2f %6.2f  wanted %.3f  field %.3f" % (lon, lat, value, density(*to_km(lon, lat))))


# --- contours ------------------------------------------------------------------
GRID = 90  # twips between field samples


def sample_grid(x0, y0, x1, y1):
    nx = int(math.ceil((x1 - x0) / GRID)) + 1
    ny = int(math.ceil((y1 - y0) / GRID)) + 1
    values = []
    for j in range(ny):
        row = []
        ty = y0 + j * GRID
        for i in range(nx):
            row.append(math.log(density(*twips_to_km(x0 + i * GRID, ty))))
        values.append(row)
    return values


def march(values, x0, y0, level):
    """Marching squares on log density; returns polylines in twips."""
    lv = math.log(level)
    ny, nx = len(values), len(values[0])

    def point(edge):
        (i0, j0), (i1, j1) = edge
        v0, v1 = values[j0][i0], values[j1][i1]
        t = (lv - v0) / (v1 - v0)
        return (x0 + GRID * (i0 + t * (i1 - i0)), y0 + GRID * (j0 + t * (j1 - j0)))

    links = {}

    def link(a, b):
        links.setdefault(a, []).append(b)
        links.setdefault(b, []).append(a)

    for j in range(ny - 1):
        r0, r1 = values[j], values[j + 1]
        for i in range(nx - 1):
            a, b, c, d = r0[i], r0[i + 1], r1[i + 1], r1[i]
            case = (a > lv) | ((b > lv) << 1) | ((c > lv) << 2) | ((d > lv) << 3)
            if case in (0, 15):
                continue
            top = ((i, j), (i + 1, j))
            right = ((i + 1, j), (i + 1, j + 1))
            bottom = ((i, j + 1), (i + 1, j + 1))
            left = ((i, j), (i, j + 1))
            segs = {
                1: [(left, top)], 2: [(top, right)], 3: [(left, right)],
                4: [(right, bottom)], 6: [(top, bottom)], 7: [(left, bottom)],
                8: [(bottom, left)], 9: [(bottom, top)], 11: [(bottom, right)],
                12: [(right, left)], 13: [(right, top)], 14: [(top, left)],
            }.get(case)
            if segs is None:  # saddles: decide by the centre
                centre = (a + b + c + d) / 4 > lv
                if case == 5:
                    segs = [(left, bottom), (top, right)] if centre else [(left, top), (right, bottom)]
                else:
                    segs = [(left, top), (right, bottom)] if centre else [(left, bottom), (top, right)]
            for e0, e1 in segs:
                link(e0, e1)

    used = set()
    lines = []
    ends = [k for k, v in links.items() if len(v) == 1]
    for start in ends + list(links):
        if start in used:
            continue
        chain = [start]
        used.add(start)
        cur = start
        while True:
            nxt = next((p for p in links[cur] if p not in used), None)
            if nxt is None:
                if len(links[cur]) == 2 and start in links[cur] and len(chain) > 2:
                    chain.append(start)
                break
            chain.append(nxt)
            used.add(nxt)
            cur = nxt
        if len(chain) > 2:
            lines.append([point(e) for e in chain])
    return lines


def simplify(pts, tol):
    """Douglas-Peucker."""
    if len(pts) < 3:
        return pts
    keep = [False] * len(pts)
    keep[0] = keep[-1] = True
    stack = [(0, len(pts) - 1)]
    while stack:
        s, e = stack.pop()
        (x0, y0), (x1, y1) = pts[s], pts[e]
        dx, dy = x1 - x0, y1 - y0
        norm = math.hypot(dx, dy)
        best, idx = -1.0, -1
        for k in range(s + 1, e):
            px, py = pts[k]
            if norm == 0:
                dist = math.hypot(px - x0, py - y0)
            else:
                dist = abs(dy * (px - x0) - dx * (py - y0)) / norm
            if dist > best:
                best, idx = dist, k
        if best > tol:
            keep[idx] = True
            stack.append((s, idx))
            stack.append((idx, e))
    return [p for p, k in zip(pts, keep) if k]


def arc_lengths(pts):
    out = [0.0]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        out.append(out[-1] + math.hypot(x1 - x0, y1 - y0))
    return out


def point_at(pts, lengths, s):
    for k in range(1, len(pts)):
        if lengths[k] >= s:
            seg = lengths[k] - lengths[k - 1]
            t = 0 if seg == 0 else (s - lengths[k - 1]) / seg
            (x0, y0), (x1, y1) = pts[k - 1], pts[k]
            return x0 + t * (x1 - x0), y0 + t * (y1 - y0)
    return pts[-1]


def cut(pts, lengths, s0, s1):
    """The polyline between arc lengths s0 and s1."""
    out = [point_at(pts, lengths, s0)]
    out += [p for p, s in zip(pts, lengths) if s0 < s < s1]
    out.append(point_at(pts, lengths, s1))
    return out


def figure_text(level):
    return ("%.2f" % level).rstrip("0").rstrip(".") if level < 1 or level % 1 else "1.0"


def figure_width(text):
    # Arial advance widths: figures 0.556 em, the point 0.278 em.
    return sum(0.278 if ch == "." else 0.556 for ch in text) * FIGURE_SIZE


def clip_to_rect(pts, rect, keep_inside):
    """Pieces of a polyline inside (or outside) an axis-aligned rectangle."""
    x0, y0, x1, y1 = rect

    def isin(p):
        return x0 <= p[0] <= x1 and y0 <= p[1] <= y1

    pieces, cur = [], []
    for k, p in enumerate(pts):
        state = isin(p) == keep_inside
        if k > 0:
            prev = pts[k - 1]
            if (isin(prev) == keep_inside) != state:
                # Refine the crossing by bisection; the segments are short.
                a, b = prev, p
                for _ in range(20):
                    m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
                    if (isin(m) == keep_inside) == (isin(a) == keep_inside):
                        a = m
                    else:
                        b = m
                cross = a if isin(a) == keep_inside else b
                if state:
                    cur = [cross]
                else:
                    cur.append(cross)
                    pieces.append(cur)
                    cur = []
        if state:
            cur.append(p)
    if len(cur) > 1:
        pieces.append(cur)
    return [piece for piece in pieces if len(piece) > 1]


# --- layout of the picture ------------------------------------------------------
# Shetland lies above the picture's top edge; it is shown in a box in the North Sea,
# at its own scale, with the contours of its true place, or the value there when no
# contour crosses it, and a caption under the islands.
INSET_SHIFT = (1790, 6980)          # twips added to Shetland's true place
INSET_BOX = (22600, 700, 26600, 7780)  # left, top, right, bottom
INSET_CAPTION = "Shetland Islands"

# The picture's title and the note on what the contours are, in a framed block in
# the open Atlantic at the top left, which is what the window shows first.
NOTE_LEFT, NOTE_TOP, NOTE_PAD = 420, 420, 230
TITLE_SIZE, NOTE_SIZE, NOTE_LEADING = 320, 240, 330    # 16 and 12 points
NOTE_TITLE = "Lightning flash density"
NOTE_KEY = "flashes to ground per km\u00b2 per year"
NOTE_LINES = [
    "The contours are a schematic model fitted to the values of",
    "BS 6651:1999. Figure 1 of the standard is the authority for",
    "the value to choose.",
]

# Places where a contour figure would sit on markers or names.
NO_FIGURE_ZONES = [
    (14400, 12800, 20600, 17600),   # central Scotland markers
    (15800, 24800, 19600, 27200),   # north Wales markers
    (15700, 30500, 20400, 32900),   # south Wales markers
]

# Names: where the area's own middle is a poor place (long coasts, islands,
# crowded corners), the place is given as longitude and latitude.
NAMES = [
    "Cornwall", "Devon", "Dorset", "Wiltshire", "Somerset", "Hampshire", "Surrey",
    "West Sussex", "East Sussex", "Isle of Wight", "Kent", "London", "Essex",
    "Hertfordshire", "Suffolk", "Norfolk", "Bucks", "Berks", "Oxfordshire", "Beds",
    "Cambridgeshire", "Northants", "Rutland", "Lincolnshire", "Notts",
    "Leicestershire", "Derbyshire", "Staffordshire", "West Mids", "Warwickshire",
    "Gloucestershire", "Worcestershire", "North Yorkshire", "West Yorkshire",
    "South Yorkshire", "East Riding", "Pembrokeshire", "Carmarthenshire",
    "Ceredigion", "Powys", "Lancashire", "Anglesey", "Cheshire", "Gt Manchester",
    "Shropshire", "Herefordshire", "Cumbria", "Durham", "Tyne & Wear",
    "Northumberland", "Dumfries & Galloway", "Scottish Borders", "Merseyside",
    "Isle of Man", "Northern Ireland", "Highland", "Moray", "Aberdeenshire", "Angus",
    "Fife", "Perth & Kinross", "Argyll & Bute", "Sterling",
]
NAME_AREA = {
    "Northants": "Northamptonshire", "Dumfries & Galloway": "Dumfries and Galloway",
    "Perth & Kinross": "Perthshire and Kinross", "Argyll & Bute": "Argyll and Bute",
    "Sterling": "Stirling",
}
NAME_PLACE = {  # lon, lat of the middle of the name
    "Cornwall": (-4.75, 50.42), "Devon": (-3.85, 50.78), "Highland": (-4.75, 57.45),
    "Argyll & Bute": (-5.2, 56.3), "Perth & Kinross": (-3.95, 56.62),
    "Sterling": (-4.35, 56.3), "Fife": (-3.05, 56.22), "Angus": (-2.85, 56.75),
    "Aberdeenshire": (-2.6, 57.25), "Moray": (-3.25, 57.45),
    "Northern Ireland": (-6.6, 54.8), "Isle of Man": (-4.53, 54.22),
    "Lancashire": (-2.55, 53.9), "Merseyside": (-2.95, 53.5),
    "Gt Manchester": (-2.25, 53.52), "Cheshire": (-2.5, 53.17),
    "West Yorkshire": (-1.75, 53.78), "South Yorkshire": (-1.3, 53.5),
    "North Yorkshire": (-1.45, 54.2), "Tyne & Wear": (-1.5, 54.95),
    "Durham": (-1.85, 54.68), "Cumbria": (-2.95, 54.55),
    "Northumberland": (-2.05, 55.25), "Scottish Borders": (-2.85, 55.55),
    "Dumfries & Galloway": (-3.95, 55.1), "Anglesey": (-4.35, 53.27),
    "Ceredigion": (-4.0, 52.25), "Powys": (-3.35, 52.3),
    "Pembrokeshire": (-4.9, 51.85), "Carmarthenshire": (-4.15, 51.9),
    "Isle of Wight": (-1.3, 50.67), "Hampshire": (-1.25, 51.08),
    "Surrey": (-0.4, 51.25), "West Sussex": (-0.45, 50.98), "East Sussex": (0.25, 50.95),
    "Kent": (0.75, 51.2), "London": (-0.12, 51.5), "Essex": (0.55, 51.8),
    "Hertfordshire": (-0.25, 51.83), "Suffolk": (1.05, 52.2), "Norfolk": (0.95, 52.65),
    "Bucks": (-0.8, 51.8), "Berks": (-1.2, 51.45), "Oxfordshire": (-1.3, 51.8),
    "Beds": (-0.45, 52.08), "Cambridgeshire": (0.05, 52.4), "Northants": (-0.9, 52.3),
    "Rutland": (-0.63, 52.66), "Lincolnshire": (-0.25, 53.15), "Notts": (-1.0, 53.12),
    "Leicestershire": (-1.2, 52.72), "Derbyshire": (-1.65, 53.12),
    "Staffordshire": (-2.0, 52.82), "West Mids": (-1.85, 52.5),
    "Warwickshire": (-1.55, 52.3), "Gloucestershire": (-2.2, 51.85),
    "Worcestershire": (-2.2, 52.2), "Somerset": (-3.05, 51.1), "Dorset": (-2.3, 50.8),
    "Wiltshire": (-1.95, 51.3), "Shropshire": (-2.75, 52.6),
    "Herefordshire": (-2.75, 52.1),
}
NAME_SIZES = {"Rutland": SMALL_NAME_SIZE}


def fmt_ring(ring, dx=0, dy=0):
    out, last = [], None
    for x, y in ring:
        p = (int(round(x + dx)), int(round(y + dy)))
        if p != last:
            out.append(p)
            last = p
    if len(out) < 3:
        return ""
    return "M" + " ".join("%d %d" % p for p in out[:1]) + "L" + " ".join(
        "%d %d" % p for p in out[1:]) + "z"


def fmt_line(pts):
    out, last = [], None
    for x, y in pts:
        p = (int(round(x)), int(round(y)))
        if p != last:
            out.append(p)
            last = p
    if len(out) < 2:
        return ""
    return "M%d %dL" % out[0] + " ".join("%d %d" % p for p in out[1:])


# Lough Neagh's shore, clockwise from the Lower Bann's outlet at Toome in the north:
# a rhomboid some 28 km north to south and 15 to 19 km across, its west shore fairly
# straight, its east shore bowed out towards Antrim Bay. The districts of Northern
# Ireland meet inside it, so the data has no hole for it.
LOUGH_NEAGH = [
    (-6.452, 54.724), (-6.445, 54.714), (-6.425, 54.707), (-6.4, 54.703), (-6.37, 54.704),
    (-6.34, 54.707), (-6.31, 54.711), (-6.285, 54.708), (-6.272, 54.699), (-6.275, 54.688),
    (-6.29, 54.676), (-6.3, 54.662), (-6.297, 54.645), (-6.305, 54.628), (-6.318, 54.612),
    (-6.33, 54.595), (-6.335, 54.578), (-6.34, 54.56), (-6.352, 54.542), (-6.365, 54.525),
    (-6.375, 54.508), (-6.395, 54.494), (-6.42, 54.482), (-6.45, 54.472), (-6.48, 54.474),
    (-6.51, 54.482), (-6.54, 54.492), (-6.568, 54.502), (-6.592, 54.513), (-6.615, 54.525),
    (-6.635, 54.538), (-6.648, 54.552), (-6.645, 54.566), (-6.63, 54.58), (-6.615, 54.595),
    (-6.6, 54.61), (-6.59, 54.625), (-6.578, 54.64), (-6.565, 54.655), (-6.552, 54.67),
    (-6.538, 54.685), (-6.522, 54.698), (-6.502, 54.707), (-6.482, 54.713), (-6.467, 54.715),
    (-6.463, 54.724),
]


def lough_neagh():
    pts = [project(lon, lat) for lon, lat in LOUGH_NEAGH]
    return pts + pts[:1]


def contour_lines(rect):
    x0, y0, x1, y1 = rect
    values = sample_grid(x0, y0, x1, y1)
    result = []
    for level in LEVELS:
        for line in march(values, x0, y0, level):
            result.append((level, simplify(line, 3.0)))
    return result


def place_figures(lines, avoid):
    """Figures along each line, every so often, with the line broken under them."""
    drawn, figures, placed = [], [], []
    margin = 500
    spacing = 9000
    for level, pts in lines:
        lengths = arc_lengths(pts)
        total = lengths[-1]
        text = figure_text(level)
        half = figure_width(text) / 2 + 70
        gaps = []
        s = min(total / 2, spacing / 2) if total < spacing else spacing / 2
        while s < total - half:
            if s > half:
                x, y = point_at(pts, lengths, s)
                ok = (margin < x < WIDTH - margin and margin < y < HEIGHT - margin
                      and not any(a <= x <= c and b <= y <= d for a, b, c, d in avoid)
                      and all(math.hypot(x - px, y - py) > 2600 for px, py in placed))
                if ok:
                    xa, ya = point_at(pts, lengths, s - half)
                    xb, yb = point_at(pts, lengths, s + half)
                    angle = math.degrees(math.atan2(yb - ya, xb - xa))
                    # Upright, and reading upwards where the line is near vertical.
                    if angle > 80:
                        angle -= 180
                    elif angle < -100:
                        angle += 180
                    figures.append((x, y, angle, text))
                    placed.append((x, y))
                    gaps.append((s - half, s + half))
                    s += spacing
                    continue
            s += 600
        start = 0.0
        for g0, g1 in gaps:
            drawn.append(cut(pts, lengths, start, g0))
            start = g1
        drawn.append(cut(pts, lengths, start, total) if gaps else pts)
    return drawn, figures


# Arial advance widths in thousandths of an em.
ARIAL_WIDTHS = dict(zip(
    " &.abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    [278, 667, 278, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,
     556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,
     667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667,
     778, 722, 667, 611, 722, 667, 944, 667, 667, 611]))
ARIAL_WIDTHS.update({",": 278, ":": 278, "-": 333, "\u00b2": 333})
ARIAL_WIDTHS.update({digit: 556 for digit in "0123456789"})


def text_width(text, size):
    return sum(ARIAL_WIDTHS.get(ch, 556) for ch in text) * size / 1000.0


def place_names(areas):
    """(middle x, baseline y, size, text) of every line of the names."""
    placed = []
    for name in NAMES:
        size = NAME_SIZES.get(name, NAME_SIZE)
        if name in NAME_PLACE:
            x, y = project(*NAME_PLACE[name])
        else:
            rings = areas[NAME_AREA.get(name, name)]
            x, y = ring_centroid(max(rings, key=lambda r: abs(ring_area(r))))
        base = y + size * 0.36
        if name == "East Riding":
            placed.append((x, base - size * 0.55, size, "East Riding"))
            placed.append((x, base + size * 0.6, size, "of Yorkshire"))
        else:
            placed.append((x, base, size, name))
    return placed


def name_box(x, base, size, text):
    half = text_width(text, size) / 2 + 60
    return (x - half, base - 0.78 * size - 40, x + half, base + 0.25 * size + 40)


def note_block():
    """The title and the note: (frame, [(x, baseline, size, text)], key line)."""
    x = NOTE_LEFT + NOTE_PAD
    y = NOTE_TOP + NOTE_PAD + TITLE_SIZE * 0.75
    texts = [(x, y, TITLE_SIZE, NOTE_TITLE)]
    # The key: a stretch of contour with its figure, then the unit.
    y += TITLE_SIZE * 0.45 + NOTE_LEADING
    key_text = figure_text(0.1)
    key_gap = figure_width(key_text) / 2 + 70
    key_mid = x + 450
    key = ([(x, y - NOTE_SIZE * 0.3), (key_mid - key_gap, y - NOTE_SIZE * 0.3)],
           [(key_mid + key_gap, y - NOTE_SIZE * 0.3), (x + 900, y - NOTE_SIZE * 0.3)],
           (key_mid, y - NOTE_SIZE * 0.3, key_text))
    texts.append((x + 1040, y, NOTE_SIZE, NOTE_KEY))
    y += NOTE_LEADING * 0.35
    for line in NOTE_LINES:
        y += NOTE_LEADING
        texts.append((x, y, NOTE_SIZE, line))
    right = max(tx + text_width(text, size) for tx, _, size, text in texts) + NOTE_PAD
    frame = (NOTE_LEFT, NOTE_TOP, int(round(right)), int(round(y + NOTE_SIZE * 0.25 + NOTE_PAD)))
    return frame, texts, key


def inset_value(box):
    """The value that holds over the whole inset when no contour crosses it."""
    dx, dy = INSET_SHIFT
    values = [density(*twips_to_km(box[0] - dx + (box[2] - box[0]) * i / 20,
                                   box[1] - dy + (box[3] - box[1]) * j / 20))
              for i in range(21) for j in range(21)]
    lo, hi = min(values), max(values)
    if any(lo <= level <= hi for level in LEVELS):
        return None
    if hi < LEVELS[0]:
        return "below " + figure_text(LEVELS[0])
    if lo > LEVELS[-1]:
        return "above " + figure_text(LEVELS[-1])
    below = max(level for level in LEVELS if level < lo)
    above = min(level for level in LEVELS if level > hi)
    return "%s to %s" % (figure_text(below), figure_text(above))


def touches(pts, rect):
    x0, y0, x1, y1 = rect
    return any(x0 <= x <= x1 and y0 <= y <= y1 for x, y in pts)


def build_svg(areas):
    out = []
    w = out.append
    w('<?xml version="1.0" encoding="UTF-8"?>')
    w('<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
      'width="21.952in" height="28.897in" viewBox="0 0 %d %d">' % (WIDTH, HEIGHT))
    w("<title>UK lightning flash density map</title>")
    w("<desc>Lightning flash density (flashes to ground per square kilometre per year) "
      "over the United Kingdom and Ireland. The contours are a schematic rendering of "
      "a smooth model field that follows the published pattern; figure 1 of BS 6651:1999 "
      "is the authority for the values. Boundaries: Natural Earth (public domain), "
      "made with Natural Earth.</desc>")

    inset_dx, inset_dy = INSET_SHIFT
    w('<g fill="%s" stroke="%s" stroke-width="%d" stroke-linejoin="round" '
      'fill-rule="evenodd">' % (SAND, SLATE, HAIRLINE))
    for name in sorted(areas):
        shift = (inset_dx, inset_dy) if name == "Shetland Islands" else (0, 0)
        d = "".join(fmt_ring(r, *shift) for r in areas[name])
        if d:
            w('<path d="%s"/>' % d)
    w("</g>")
    w('<path fill="#ffffff" stroke="%s" stroke-width="%d" d="%s"/>'
      % (SLATE, HAIRLINE, fmt_ring(lough_neagh())))

    # Contours of the picture, outside the inset and the note, and of Shetland's
    # true place, moved into the inset; all broken where they would run through a name.
    box = INSET_BOX
    note, note_texts, key = note_block()
    names = place_names(areas)
    caption_x = (box[0] + box[2]) / 2
    value = inset_value(box)
    caption_base = box[3] - NOTE_PAD - (NOTE_LEADING if value else 0)
    names.append((caption_x, caption_base, NAME_SIZE, INSET_CAPTION))
    name_boxes = [name_box(*n) for n in names]
    for i in range(len(MARKERS)):  # the window's markers sit here; keep them clear too
        left, top, mw, mh = marker_box(i)
        name_boxes.append((left - 30, top - 10, left + mw + 30, top + mh + 10))
    lines = []
    for level, pts in contour_lines((-GRID, -GRID, WIDTH + GRID, HEIGHT + GRID)):
        for piece in clip_to_rect(pts, box, keep_inside=False):
            lines += [(level, p) for p in clip_to_rect(piece, note, keep_inside=False)]
    source = (box[0] - inset_dx, box[1] - inset_dy, box[2] - inset_dx, box[3] - inset_dy)
    for level, pts in contour_lines(source):
        moved = [(x + inset_dx, y + inset_dy) for x, y in pts]
        for piece in clip_to_rect(moved, box, keep_inside=True):
            lines.append((level, piece))
    for nb in name_boxes:
        lines = [(level, piece) for level, pts in lines
                 for piece in (clip_to_rect(pts, nb, keep_inside=False)
                               if touches(pts, nb) else [pts])]
    drawn, figures = place_figures(lines, NO_FIGURE_ZONES + [box, note] + name_boxes)
    key_left, key_right, (key_x, key_y, key_text) = key
    drawn += [key_left, key_right]
    figures.append((key_x, key_y, 0, key_text))
    if value:
        figures.append((caption_x, box[3] - NOTE_PAD - FIGURE_SIZE * 0.36, 0, value))

    for frame in (box, note):
        w('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="%s" '
          'stroke-width="%d"/>' % (frame[0], frame[1], frame[2] - frame[0],
                                    frame[3] - frame[1], SLATE, HAIRLINE * 2))
    w('<g fill="none" stroke="%s" stroke-width="%d" stroke-linecap="round" '
      'stroke-linejoin="round">' % (CONTOUR, CONTOUR_WIDTH))
    for pts in drawn:
        d = fmt_line(pts)
        if d:
            w('<path d="%s"/>' % d)
    w("</g>")
    w('<g font-family="Arial" font-size="%d" fill="%s" stroke="%s" stroke-width="6" '
      'text-anchor="middle">' % (FIGURE_SIZE, FIGURE_FILL, FIGURE_EDGE))
    for x, y, angle, text in figures:
        w('<text x="0" y="%d" transform="translate(%d %d) rotate(%.0f)">%s</text>'
          % (FIGURE_SIZE * 0.36, x, y, angle, text))
    w("</g>")

    w('<g font-family="Arial" fill="%s" text-anchor="middle">' % NAME_GREY)
    for x, base, size, text in names:
        w('<text x="%d" y="%d" font-size="%d">%s</text>' % (x, base, size, escape(text)))
    w("</g>")
    w('<g font-family="Arial" fill="%s">' % NAME_GREY)
    for x, base, size, text in note_texts:
        w('<text x="%d" y="%d" font-size="%d">%s</text>' % (x, base, size, escape(text)))
    w("</g>")
    w("</svg>")
    return "\n".join(out) + "\n"


def check_markers(features_by_name):
    bad = 0
    for i, (left, top, points, area) in enumerate(MARKERS):
        l, t, mw, mh = marker_box(i)
        centre = (l + mw / 2, t + mh / 2)
        home = features_by_name[area]
        ok = inside(centre, home)
        where = "on" if ok else "OFF"
        if not ok:
            bad += 1
            hits = [n for n, rings in features_by_name.items() if inside(centre, rings)]
            where += " (over %s)" % (", ".join(hits) or "sea")
        print("marker %2d %-22s %s" % (i + 1, area, where))
    return bad


def signed_distance(pt, rings):
    """Distance to the nearest boundary, positive inside."""
    best = float("inf")
    for ring in rings:
        for (x0, y0), (x1, y1) in zip(ring, ring[1:]):
            dx, dy = x1 - x0, y1 - y0
            seg = dx * dx + dy * dy
            t = 0 if seg == 0 else max(0.0, min(1.0, ((pt[0] - x0) * dx + (pt[1] - y0) * dy) / seg))
            best = min(best, math.hypot(pt[0] - x0 - t * dx, pt[1] - y0 - t * dy))
    return best if inside(pt, rings) else -best


def convex_hull(points):
    """Andrew's monotone chain."""
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts

    def half(seq):
        out = []
        for p in seq:
            while len(out) >= 2 and ((out[-1][0] - out[-2][0]) * (p[1] - out[-2][1])
                                     - (out[-1][1] - out[-2][1]) * (p[0] - out[-2][0])) <= 0:
                out.pop()
            out.append(p)
        return out

    lower, upper = half(pts), half(reversed(pts))
    return lower[:-1] + upper[:-1]


def land_hull_km(features):
    """Corners of all land drawn in place (Shetland goes into its box)."""
    pts = [to_km(lon, lat) for ft in features
           if ft["properties"]["name"] != "Shetland Islands"
           for ring in land_rings(ft)
           for lon, lat in ring]
    return convex_hull(pts)


def fit_affine():
    """Refines AFFINE by coordinate search so that the marker nearest its area's
    border lies as deep inside as it can (then the others on average), with every
    coast inside the picture; prints the result to paste above."""
    with open(DATA, encoding="utf-8") as f:
        features = json.load(f)["features"]
    km = {ft["properties"]["name"]: [[to_km(lon, lat) for lon, lat in ring]
                                      for ring in land_rings(ft)]
          for ft in features}
    land = land_hull_km(features)

    def score(aff):
        a, b, c, d, e, f = aff
        outside = 0.0
        for x, y in land:
            tx, ty = a * x + b * y + c, d * x + e * y + f
            outside += max(0.0, LAND_MARGIN - tx, tx - (WIDTH - LAND_MARGIN),
                           LAND_MARGIN - ty, ty - (HEIGHT - LAND_MARGIN))
        depths = []
        for i, marker in enumerate(MARKERS):
            left, top, w, h = marker_box(i)
            rings = [[(a * x + b * y + c, d * x + e * y + f) for x, y in ring]
                     for ring in km[marker[3]]]
            depths.append(min(signed_distance((left + w / 2, top + h / 2), rings), 250.0))
        return min(depths) + 0.1 * sum(depths) / len(depths) - 50 * outside

    aff = list(AFFINE)
    best = score(aff)
    steps = [0.02, 0.02, 20.0, 0.02, 0.02, 20.0]
    while steps[0] > 0.0005:
        improved = False
        for k in range(6):
            for sign in (1, -1):
                trial = aff[:]
                trial[k] += sign * steps[k]
                value = score(trial)
                if value > best:
                    best, aff, improved = value, trial, True
        if not improved:
            steps = [s / 2 for s in steps]
    print("AFFINE = (%s)" % ", ".join("%.4f" % v if abs(v) < 1000 else "%.2f" % v for v in aff))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail unless every marker lies on its area "
                             "and the picture file is exactly what the generator draws")
    parser.add_argument("--fit", action="store_true",
                        help="refine the projection's affine map to the markers and print it")
    parser.add_argument("--out", default=OUT, help="the picture file (default: %(default)s)")
    args = parser.parse_args()
    if args.fit:
        fit_affine()
        return 0
    areas, features_by_name = load_areas()
    svg = build_svg(areas)
    if not args.check:
        with open(args.out, "w", encoding="utf-8", newline="\n") as f:
            f.write(svg)
        print("wrote %s (%d bytes, %d areas)" % (args.out, len(svg.encode()), len(areas)))
        return 0

    report_reference()
    bad = check_markers(features_by_name)
    print("%d of %d markers off their areas" % (bad, len(MARKERS)))
    try:
        with open(args.out, encoding="utf-8", newline="") as f:
            same = f.read() == svg
    except OSError as error:
        print("cannot read %s: %s" % (args.out, error.strerror))
        same = False
    if not same:
        print("%s is not what the generator draws: run %s and commit the picture"
              % (args.out, os.path.relpath(__file__)))
    elif not bad:
        print("%s is up to date" % args.out)
    return 0 if same and not bad else 1


if __name__ == "__main__":
    sys.exit(main())
