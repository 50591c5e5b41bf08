#!/usr/bin/env python3
"""Writes assets/food/food0.svg ... food52.svg and unknown.svg: the game's foods as flat cartoon icons.

Every icon is drawn here by hand in a 128 x 128 box: the food centred and filling about 85% of it,
a bold outline in a darker shade of its fill, one highlight and a soft shade. Only the SVG subset
that SDL_image's nanosvg draws is used: shapes, groups, simple transforms and gradients (bounding
box gradients in percentages, because nanosvg ignores plain fractions there).
"""
import math

import artsvg  # the script's own folder is on the path
from artcolours import dark, light
from artsvg import num
from food_natures import nature
from generated import Output

FOLDER = "assets/food"


# ---- colours ----

def ol(c):
    """The outline colour of a fill: the same hue, much darker."""
    return dark(c, 0.58)


# ---- SVG text, in the icon's 128 x 128 box ----

def el(tag, **kw):
    return artsvg.element(tag, kw)


def path(d, fill="none", stroke=None, w=None, **kw):
    return el("path", d=d, fill=fill, stroke=stroke, stroke_width=w, **kw)


def circle(cx, cy, r, fill, stroke=None, w=None, **kw):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=w, **kw)


def ellipse(cx, cy, rx, ry, fill, stroke=None, w=None, rot=0, **kw):
    t = f"rotate({num(rot)} {num(cx)} {num(cy)})" if rot else None
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=w, transform=t, **kw)


def rect(x, y, w_, h, rx, fill, stroke=None, w=None, **kw):
    return el("rect", x=x, y=y, width=w_, height=h, rx=rx, fill=fill, stroke=stroke, stroke_width=w, **kw)


def line(x1, y1, x2, y2, stroke, w, **kw):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=w, **kw)


def poly(points, fill, stroke=None, w=None, **kw):
    return el("polygon", points=artsvg.points(points), fill=fill, stroke=stroke, stroke_width=w, **kw)


def group(parts, transform=None, **kw):
    return artsvg.group(parts, dict(transform=transform, **kw))


def shine(cx, cy, rx, ry, rot=0, op=0.45):
    return ellipse(cx, cy, rx, ry, "#fff", rot=rot, fill_opacity=op)


def smooth(points):
    """A closed smooth path through the midpoints of a polygon (its corners become control points)."""
    mids = [((points[i][0] + points[(i + 1) % len(points)][0]) / 2,
             (points[i][1] + points[(i + 1) % len(points)][1]) / 2) for i in range(len(points))]
    d = f"M{num(mids[-1][0])} {num(mids[-1][1])}"
    for p, m in zip(points, mids):
        d += f"Q{num(p[0])} {num(p[1])} {num(m[0])} {num(m[1])}"
    return d + "Z"


def lumpy(cx, cy, rx, ry, n, bumps):
    """Points round an ellipse, pushed in and out by a few fixed waves (cookies, potatoes)."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + sum(amp * math.sin(f * a + ph) for f, amp, ph in bumps)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in, n, squash=1.0, turn=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * squash * math.sin(a)))
    return pts


def sparkle(cx, cy, r):
    c = f"{num(cx)} {num(cy)}"
    return (f"M{num(cx)} {num(cy - r)}Q{c} {num(cx + r)} {num(cy)}Q{c} {num(cx)} {num(cy + r)}"
            f"Q{c} {num(cx - r)} {num(cy)}Q{c} {num(cx)} {num(cy - r)}Z")


def chord(cx, cy, rx, ry, x0, y0, dx, dy):
    """Where the line (x0,y0)+t(dx,dy) crosses the ellipse, or None."""
    ax, ay = (x0 - cx) / rx, (y0 - cy) / ry
    bx, by = dx / rx, dy / ry
    a, b, c = bx * bx + by * by, 2 * (ax * bx + ay * by), ax * ax + ay * ay - 1
    disc = b * b - 4 * a * c
    if disc <= 0:
        return None
    t0, t1 = (-b - math.sqrt(disc)) / (2 * a), (-b + math.sqrt(disc)) / (2 * a)
    return (x0 + t0 * dx, y0 + t0 * dy), (x0 + t1 * dx, y0 + t1 * dy)


class Icon(artsvg.Svg):
    def __init__(self):
        super().__init__(128, 128, stroke_width=4)

    def ball(self, base, cx=35, cy=30, r=80, hi=0.45, lo=0.28):
        """The usual body shade: lit from the top left, darker towards the bottom right."""
        return self.radial([(0, light(base, hi)), (0.55, base), (1, dark(base, lo))], cx, cy, r)

    def down(self, base, hi=0.3, lo=0.2):
        return self.linear([(0, light(base, hi)), (1, dark(base, lo))])


def leaf(s, d, vein, base="#5cb83a"):
    s.add(path(d, s.ball(base), ol(base)), path(vein, stroke=ol(base), w=2.5))


# ---- fruit ----

APPLE = ("M64 36C50 26 22 28 16 58C10 90 34 120 54 120C59 120 61 117 64 117C67 117 69 120 74 120"
         "C94 120 118 90 112 58C106 28 78 26 64 36Z")


def apple(s):
    s.add(path("M63 38C62 28 64 20 70 11", stroke="#6b4423", w=7))
    s.add(path(APPLE, s.ball("#e0261b"), ol("#e0261b")))
    leaf(s, "M70 26C78 12 98 10 108 18C100 32 80 36 70 26Z", "M73 26C84 22 96 18 106 19")
    s.add(shine(38, 62, 7, 15, 20))


def golden_apple(s):
    gold = "#f2bb1e"
    s.add(path("M63 38C62 28 64 20 70 11", stroke="#7a5210", w=7))
    s.add(path(APPLE, s.radial([(0, "#fff7b8"), (0.5, gold), (1, "#b07a08")], 35, 30, 80), ol(gold)))
    leaf(s, "M70 26C78 12 98 10 108 18C100 32 80 36 70 26Z", "M73 26C84 22 96 18 106 19", "#c8d040")
    s.add(shine(38, 62, 7, 15, 20, 0.6))
    for x, y, r in ((20, 26, 13), (92, 86, 11), (110, 112, 7)):
        s.add(path(sparkle(x, y, r), "#fffdf0", "#d89a00", 2.5))


def orange(s):
    base = "#ff961a"
    s.add(path(smooth(lumpy(64, 68, 48, 47, 24, [(9, 0.012, 0)])), s.ball(base), ol(base)))
    for x, y in ((80, 50), (92, 66), (84, 86), (66, 96), (48, 86), (70, 72), (98, 84), (56, 62), (34, 74)):
        s.add(circle(x, y, 1.8, dark(base, 0.25), fill_opacity=0.6))
    s.add(path("M64 24L63 17", stroke="#6b4423", w=6))
    leaf(s, "M65 19C72 6 94 4 102 11C95 25 74 29 65 19Z", "M68 19C80 15 90 12 100 12")
    s.add(shine(44, 48, 8, 14, 35))


def lemon(s):
    base = "#f5d21a"
    body = ("M10 64C14 60 19 58 23 57C35 30 93 30 105 57C109 58 114 60 118 64C114 68 109 70 105 71"
            "C93 98 35 98 23 71C19 70 14 68 10 64Z")
    s.add(group([path(body, s.ball(base, 40, 30), ol(base)),
                 path("M28 60C36 42 60 38 74 42", stroke="#fff", w=6, stroke_opacity=0.5),
                 *(circle(x, y, 1.6, dark(base, 0.22), fill_opacity=0.6)
                   for x, y in ((60, 58), (80, 66), (52, 78), (72, 82), (90, 54), (40, 70)))],
                transform="rotate(-32 64 64)"))


def banana(s):
    base = "#fad232"
    s.add(path("M82 28L84 11L96 11L93 28Z", "#a4883a", ol("#a4883a")))
    s.add(path("M92 24C112 60 100 110 40 118C28 120 18 114 20 106C60 100 80 72 80 28Z",
               s.ball(base, 30, 30), ol(base)))
    s.add(path("M87 30C94 66 80 100 38 110", stroke=dark(base, 0.25), w=3))
    s.add(path("M30 106C62 98 76 74 82 40", stroke="#fff", w=5, stroke_opacity=0.45))
    s.add(circle(22, 110, 4.5, "#5a4310"))


def strawberry(s):
    base = "#e8202a"
    s.add(path("M64 38C84 28 114 32 114 58C114 88 86 114 64 120C42 114 14 88 14 58C14 32 44 28 64 38Z",
               s.ball(base), ol(base)))
    for x, y in ((40, 56), (64, 56), (88, 56), (28, 74), (52, 72), (76, 72), (100, 74),
                 (42, 90), (64, 90), (86, 90), (54, 106), (74, 106)):
        s.add(ellipse(x, y, 2, 3.4, "#ffe98a"))
    green = "#4caa30"
    s.add(path("M64 34C64 24 66 16 72 10", stroke=ol(green), w=6))
    s.add(poly(star(64, 38, 32, 9, 6, 0.5, -60), s.ball(green), ol(green)))
    s.add(shine(34, 62, 6, 12, 25, 0.4))


def pear(s):
    base = "#b5d43a"
    s.add(path("M64 26C64 18 66 12 70 7", stroke="#6b4423", w=6))
    s.add(path("M64 24C77 24 80 36 82 48C84 60 108 72 108 94C108 114 88 121 64 121C40 121 20 114 20 94"
               "C20 72 44 60 46 48C48 36 51 24 64 24Z", s.ball(base, 38, 45), ol(base)))
    leaf(s, "M68 16C76 6 92 6 98 12C92 22 76 24 68 16Z", "M71 16C80 13 88 11 96 12")
    s.add(shine(38, 90, 7, 14, 15))


def cherries(s):
    base = "#d3122c"
    stem = "#5f8a2a"
    s.add(path("M40 72C44 50 58 30 74 14", stroke=ol(stem), w=8), path("M40 72C44 50 58 30 74 14", stroke=stem, w=3.5))
    s.add(path("M88 66C86 46 80 28 74 14", stroke=ol(stem), w=8), path("M88 66C86 46 80 28 74 14", stroke=stem, w=3.5))
    leaf(s, "M74 15C84 2 106 2 114 12C104 26 84 28 74 15Z", "M77 15C88 12 100 10 112 12")
    g = s.ball(base)
    s.add(circle(40, 92, 25, g, ol(base)), circle(88, 88, 25, g, ol(base)))
    s.add(shine(31, 84, 5, 8, 30, 0.55), shine(79, 80, 5, 8, 30, 0.55))


def watermelon(s):
    rind, flesh = "#3fa535", "#f0344a"
    seeds = "".join(path(f"M{x} {y}c-3 4-3 8 0 9c3-1 3-5 0-9z", "#3a1a12")
                    for x, y in ((40, 50), (60, 54), (82, 50), (50, 70), (74, 70), (62, 86)))
    s.add(group([
        path("M10 36A54 54 0 0 0 118 36Z", s.down(rind, 0.1, 0.25), ol(rind)),
        path("M17 38A47 47 0 0 0 111 38Z", "#dff5b8"),
        path("M22 38A42 42 0 0 0 106 38Z", s.ball(flesh, 40, 10, 90), dark(flesh, 0.2), 2),
        seeds,
        path("M22 37L106 37", stroke=ol(flesh), w=4),
        path("M26 44L60 44", stroke="#fff", w=4, stroke_opacity=0.45),
        path("M10 36L22 36M106 36L118 36", stroke=ol(rind), w=4),
    ], transform="translate(64 64) rotate(-14) translate(-64 -62)"))


def grapes(s):
    base = "#8e44ad"
    s.add(path("M64 34C64 24 62 16 58 9", stroke="#6b4423", w=6))
    leaf(s, "M64 22C72 8 94 6 104 14C96 28 76 32 64 22Z", "M67 22C78 18 90 15 102 15", "#6cb83a")
    g = s.ball(base, 35, 30, 85)
    rows = [(40, [25, 51, 77, 103]), (62, [38, 64, 90]), (84, [51, 77]), (104, [64])]
    for y, xs in rows:
        for x in xs:
            s.add(circle(x, y, 13.5, g, ol(base)), circle(x - 5, y - 5, 3, "#fff", fill_opacity=0.5))


def pineapple(s):
    green, body = "#4caf3a", "#f7b526"
    for pts in (((64, 48), (40, 20), (58, 38)), ((64, 48), (88, 20), (70, 38)),
                ((64, 48), (48, 8), (64, 30)), ((64, 48), (80, 8), (64, 30)), ((64, 48), (64, 4), (72, 34))):
        s.add(poly([pts[0], pts[1], pts[2], (pts[0][0] + (pts[2][0] - pts[1][0]) * 0.3, 40)],
                   s.ball(green), ol(green)))
    s.add(ellipse(64, 84, 36, 38, s.ball(body, 35, 30, 75), ol(body)))
    cross = []
    for k in range(-4, 5):
        for dx, dy in ((1, 1), (1, -1)):
            seg = chord(64, 84, 34, 36, 64 + k * 17, 84, dx, dy)
            if seg:
                (x0, y0), (x1, y1) = seg
                cross.append(f"M{num(x0)} {num(y0)}L{num(x1)} {num(y1)}")
    s.add(path("".join(cross), stroke=dark(body, 0.35), w=2.5))
    s.add(shine(46, 72, 6, 14, 20, 0.4))


def kiwi(s):
    skin, flesh = "#8a5a2a", "#7cc43a"
    s.add(circle(64, 64, 52, s.ball(skin, 40, 40, 70), ol(skin)))
    s.add(circle(64, 64, 45, s.radial([(0, "#e8f7b0"), (0.35, "#a8dc5a"), (1, "#5aa028")], 50, 50, 50)))
    rays = "".join(f"M{num(64 + 18 * math.cos(a))} {num(64 + 16 * math.sin(a))}"
                   f"L{num(64 + 38 * math.cos(a))} {num(64 + 38 * math.sin(a))}"
                   for a in (2 * math.pi * i / 16 for i in range(16)))
    s.add(path(rays, stroke="#e8f7b0", w=2.5, stroke_opacity=0.7))
    s.add(ellipse(64, 64, 15, 13, "#f7fae0"))
    for i in range(14):
        a = 2 * math.pi * i / 14 + 0.2
        s.add(ellipse(64 + 23 * math.cos(a), 64 + 21 * math.sin(a), 1.8, 3.6, "#2a1c0e",
                      rot=math.degrees(a) + 90))
    s.add(path("M30 44C36 32 48 24 60 22", stroke="#fff", w=5, stroke_opacity=0.5))


def peach(s):
    base = "#ff9a6a"
    s.add(path("M64 32C44 16 12 30 14 68C16 102 42 120 64 120C86 120 112 102 114 68C116 30 84 16 64 32Z",
               s.radial([(0, "#ffe2b0"), (0.45, "#ffac74"), (1, "#e2504a")], 35, 35, 80), ol(base)))
    s.add(path("M64 34C52 52 52 84 62 112", stroke=dark(base, 0.35), w=3))
    s.add(path("M64 34C64 26 66 20 68 16", stroke="#6b4423", w=6))
    leaf(s, "M68 20C78 8 98 8 106 16C98 28 78 30 68 20Z", "M71 20C82 16 94 14 104 16")
    s.add(shine(34, 62, 7, 14, 20, 0.5))


def plum(s):
    base = "#8c2a72"
    s.add(path("M70 24C70 16 72 12 76 7", stroke="#6b4423", w=6))
    s.add(ellipse(64, 70, 44, 50, s.radial([(0, "#d27ab6"), (0.5, base), (1, "#46103a")], 35, 30, 80),
                  ol(base), rot=-18))
    s.add(path("M70 26C86 44 90 80 80 112", stroke=dark(base, 0.4), w=3))
    leaf(s, "M74 14C82 2 102 2 110 10C102 22 84 24 74 14Z", "M77 14C88 10 98 8 108 10")
    s.add(shine(40, 56, 8, 15, 10, 0.4))


def coconut(s):
    shell = "#8a5a32"
    s.add(path("M12 58A52 60 0 0 0 116 58Z", s.ball(shell, 40, 20, 90), ol(shell)))
    s.add(path("M24 82l6 4M40 98l4 6M60 106l2 6M82 102l4 6M98 88l6 4M30 70l6 0M100 74l6-2",
               stroke=dark(shell, 0.35), w=3))
    s.add(ellipse(64, 58, 52, 30, "#fffaf0", ol(shell)))
    s.add(ellipse(64, 60, 42, 22, s.radial([(0, "#e4dcc8"), (1, "#fbf6ea")], 50, 30, 60), "#d8ccb0", 2))
    s.add(shine(48, 52, 14, 5, -8, 0.8))


def avocado(s):
    skin = "#3f7a22"
    outline = ("M64 12C84 12 88 36 96 52C108 72 112 88 104 104C96 118 80 122 64 122C48 122 32 118 24 104"
               "C16 88 20 72 32 52C40 36 44 12 64 12Z")
    s.add(group([path(outline, s.ball(skin), ol(skin))], transform="rotate(12 64 64)"))
    s.add(group([path(outline, s.radial([(0, "#f4f8b8"), (0.6, "#d4ec84"), (1, "#a6d05a")], 50, 65, 60))],
                transform="rotate(12 64 64) translate(64 68) scale(0.84) translate(-64 -68)"))
    pit = "#a8642e"
    s.add(circle(70, 80, 21, s.ball(pit), ol(pit)), shine(63, 73, 5, 8, 30, 0.5))


# ---- vegetables ----

def carrot(s):
    base, green = "#ff8a1a", "#4caf3a"
    for d in ("M92 34C94 20 100 10 108 4", "M96 36C106 28 116 26 124 28", "M94 34C100 22 110 16 120 14"):
        s.add(path(d, stroke=ol(green), w=10), path(d, stroke=green, w=5))
    s.add(path("M76 26C92 18 112 34 104 50C88 76 50 104 20 116C15 118 11 114 13 109C24 80 52 42 76 26Z",
               s.ball(base, 40, 20, 90), ol(base)))
    s.add(path("M56 52l10 8M40 74l10 6M70 70l8 6M30 96l8 4M84 46l8 6", stroke=dark(base, 0.3), w=3))
    s.add(path("M30 98C44 70 60 50 76 36", stroke="#fff", w=5, stroke_opacity=0.4))


def tomato(s):
    base, green = "#f0402a", "#3f9e2c"
    s.add(path("M64 36C84 28 118 40 118 74C118 102 94 118 64 118C34 118 10 102 10 74C10 40 44 28 64 36Z",
               s.ball(base, 35, 35, 75), ol(base)))
    s.add(path("M64 34C64 26 66 20 70 14", stroke=ol(green), w=7), path("M64 34C64 26 66 20 70 14", stroke=green, w=3))
    s.add(poly(star(64, 38, 26, 7, 5, 0.55), s.ball(green), ol(green)))
    s.add(shine(34, 62, 8, 13, 35, 0.5))


def broccoli(s):
    stalk, head = "#a6d86a", "#3c9a32"
    s.add(path("M50 74L56 112C57 118 71 118 72 112L78 74Z", s.down(stalk, 0.2, 0.1), ol(stalk)))
    s.add(path("M60 80L48 66M68 84L82 68", stroke=ol(stalk), w=3))
    blobs = ((38, 52, 23), (64, 36, 26), (90, 52, 23), (50, 72, 17), (78, 72, 17))
    s.add(*(circle(x, y, r, ol(head), ol(head), 8) for x, y, r in blobs))
    g = s.ball(head, 35, 30, 80)
    s.add(*(circle(x, y, r, g) for x, y, r in blobs))
    s.add(path("M26 48c4-6 10-6 14 0M52 30c4-6 10-6 14 0M80 46c4-6 10-6 14 0M70 44c3-4 8-4 10 0"
               "M40 64c3-4 8-4 10 0M84 64c3-4 8-4 10 0", stroke=dark(head, 0.3), w=2.5))
    s.add(shine(54, 26, 8, 4, -20, 0.45))


def corn(s):
    cob, husk = "#f7c61a", "#6cbf3a"
    kern = []
    for y in range(-42, 46, 9):
        w = 22 * math.sqrt(max(0, 1 - (y / 50) ** 2)) - 1
        kern.append(f"M{num(-w)} {y}L{num(w)} {y}")
    kern.append("M-8 -46C-11 -20 -11 20 -8 46M8 -46C11 -20 11 20 8 46")
    s.add(group([
        ellipse(0, -4, 22, 52, s.ball(cob, 30, 30, 90), ol(cob)),
        path("".join(kern), stroke=dark(cob, 0.3), w=2.2),
        shine(-11, -16, 4, 18, 0, 0.5),
        path("M-2 54C-38 34 -36 -4 -26 -26C-22 6 -12 32 6 50Z", s.ball(husk, 20, 30), ol(husk)),
        path("M2 54C38 34 36 0 28 -18C22 10 12 34 -6 50Z", s.ball(husk, 60, 30), ol(husk)),
        path("M-2 54L-4 62M2 54L6 61", stroke=ol(husk), w=5),
    ], transform="translate(64 62) rotate(38)"))


def eggplant(s):
    base, green = "#5b2a86", "#4f9a2e"
    body = ("M0-50C16-50 18-30 24-14C34 12 42 40 22 55C8 66-20 62-28 45C-38 24-20 0-17-20C-14-40-14-50 0-50Z")
    s.add(group([
        path(body, s.radial([(0, "#a070c8"), (0.5, base), (1, "#2e1046")], 35, 40, 80), ol(base)),
        path("M-22 30C-22 10-12-10-10-30", stroke="#fff", w=6, stroke_opacity=0.35),
        path("M0-52L2-66", stroke=ol(green), w=9), path("M0-52L2-66", stroke=green, w=4),
        poly([(-20, -36), (-14, -50), (0, -56), (14, -50), (22, -34), (10, -42), (6, -28), (-2, -42), (-10, -28),
              (-12, -42)], s.ball(green), ol(green)),
    ], transform="translate(62 66) rotate(-38) scale(0.92)"))


def mushroom(s):
    cap, stem = "#e8261a", "#fff1d6"
    s.add(path("M44 74C42 92 40 110 48 117C58 122 70 122 80 117C88 110 86 92 84 74Z",
               s.radial([(0, "#fffaf0"), (1, "#e4d2b0")], 35, 30, 90), dark(stem, 0.5)))
    s.add(path("M12 70C12 28 40 12 64 12C88 12 116 28 116 70C116 80 100 82 64 82C28 82 12 80 12 70Z",
               s.ball(cap, 35, 25, 85), ol(cap)))
    for x, y, r in ((40, 40, 9), (72, 28, 10), (96, 52, 8), (62, 60, 7), (26, 62, 5.5), (88, 72, 5)):
        s.add(circle(x, y, r, "#fffaf0", dark(cap, 0.2), 2))
    s.add(shine(34, 30, 10, 4, -35, 0.5))


def pepper(s):
    base, green = "#e3201e", "#3f9e2c"
    s.add(path("M30 38C42 30 54 34 64 36C74 34 88 30 98 38C116 50 116 82 106 102C100 114 88 120 80 112"
               "C74 120 54 120 48 112C40 120 28 114 22 102C12 82 12 50 30 38Z", s.ball(base, 35, 30, 80), ol(base)))
    s.add(path("M50 44C44 64 44 92 48 110M78 44C84 64 84 92 80 110", stroke=dark(base, 0.4), w=3))
    s.add(shine(32, 64, 6, 18, 8, 0.45))
    s.add(ellipse(64, 37, 18, 7, s.ball(green), ol(green)))
    s.add(path("M64 34C62 24 64 16 76 10", stroke=ol(green), w=13), path("M64 34C62 24 64 16 76 10", stroke=green, w=7))


def potato(s):
    base = "#c99558"
    s.add(path(smooth(lumpy(64, 66, 52, 40, 16, [(2, 0.05, 0.3), (3, 0.06, 1.1), (5, 0.03, 2)])),
               s.ball(base, 35, 30, 80, 0.35, 0.25), ol(base)))
    s.add(path("M36 52c3-2 6-2 8 0M80 46c3-2 6-2 8 0M58 80c3-2 6-2 8 0M94 74c3-2 6-2 8 0M34 84c3-2 6-2 8 0",
               stroke=dark(base, 0.45), w=3))
    for x, y in ((50, 64), (70, 58), (84, 88), (44, 96), (104, 60), (62, 100), (26, 68)):
        s.add(circle(x, y, 1.8, dark(base, 0.3), fill_opacity=0.6))
    s.add(shine(40, 44, 12, 5, -20, 0.4))


def onion(s):
    base = "#e2a347"
    s.add(path("M58 118l-4 6M64 118v7M70 118l4 6", stroke="#8a6a3a", w=3))
    s.add(path("M64 14C66 26 72 32 80 36C102 46 114 66 110 88C106 108 88 119 64 119C40 119 22 108 18 88"
               "C14 66 26 46 48 36C56 32 62 26 64 14Z", s.ball(base, 35, 40, 80, 0.45, 0.3), ol(base)))
    s.add(path("M60 38C40 52 36 90 54 116M68 38C88 52 92 90 74 116M64 40V116", stroke=dark(base, 0.3), w=2.5))
    s.add(path("M64 16C62 10 64 6 68 3", stroke="#6cbf3a", w=5))
    s.add(shine(36, 76, 6, 16, 10, 0.45))


# ---- bakery ----

def bread(s):
    crust = "#d98c3a"
    s.add(path("M14 72C14 40 30 26 64 26C98 26 114 40 114 72L112 104C112 111 106 113 98 113L30 113"
               "C22 113 16 111 16 104Z", s.ball(crust, 35, 25, 85), ol(crust)))
    s.add(path("M16 80C40 86 88 86 112 80", stroke=dark(crust, 0.25), w=3))
    cut = "M34 58C38 46 44 38 52 34M56 58C60 46 66 38 74 34M78 58C82 46 88 38 96 34"
    s.add(path(cut, stroke=ol(crust), w=9), path(cut, stroke="#ffe1a8", w=4.5))
    s.add(shine(30, 44, 8, 4, -40, 0.5))


def croissant(s):
    base = "#e8993a"
    cx, cy, inner = 64, 98, 26

    def at(a, r):
        return cx + r * math.sin(math.radians(a)), cy - r * math.cos(math.radians(a))

    g = s.ball(base, 35, 30, 80)
    # (from angle, to angle, outer radius at each end): the tips first, the middle on top.
    for a0, a1, r0, r1 in ((-104, -58, 32, 54), (104, 58, 32, 54), (-68, -18, 50, 64), (68, 18, 50, 64),
                           (-26, 26, 64, 64)):
        p0, p1 = at(a0, r0), at(a1, r1)
        q = at((a0 + a1) / 2, max(r0, r1) * 1.14)
        i0, i1, qi = at(a0, inner), at(a1, inner), at((a0 + a1) / 2, inner * 0.9)
        d = (f"M{num(i0[0])} {num(i0[1])}L{num(p0[0])} {num(p0[1])}Q{num(q[0])} {num(q[1])} {num(p1[0])} {num(p1[1])}"
             f"L{num(i1[0])} {num(i1[1])}Q{num(qi[0])} {num(qi[1])} {num(i0[0])} {num(i0[1])}Z")
        s.add(path(d, g, ol(base)))
    s.add(shine(56, 44, 6, 10, 0, 0.45))


def cheese(s):
    base = "#ffcd2e"
    s.add(poly([(12, 50), (46, 28), (46, 76), (12, 102)], s.down(dark(base, 0.12)), ol(base)))
    s.add(poly([(12, 50), (116, 64), (116, 98), (12, 102)], s.down(base, 0.15, 0.12), ol(base)))
    s.add(poly([(12, 50), (46, 28), (116, 64)], s.down(light(base, 0.35), 0.2, 0), ol(base)))
    hole = dark(base, 0.2)
    for x, y, rx, ry in ((34, 78, 8, 7), (62, 86, 6, 5), (86, 76, 7, 6), (102, 90, 4, 3.5), (48, 46, 5, 3)):
        s.add(ellipse(x, y, rx, ry, hole, dark(base, 0.4), 2))
    s.add(path("M116 80a7 7 0 0 0 0 12", hole, ol(base), 3))
    s.add(path("M20 56L44 38", stroke="#fff", w=4, stroke_opacity=0.6))


def fish(s):
    base = "#2f8fe0"
    s.add(path("M46 38C50 20 74 20 82 42Z", s.ball(light(base, 0.1)), ol(base)))
    s.add(path("M52 88C56 102 68 104 74 88Z", s.ball(light(base, 0.1)), ol(base)))
    s.add(path("M12 64C26 34 68 28 90 54L112 34C118 31 121 35 119 40L108 64L119 88C121 93 118 97 112 94"
               "L90 74C68 100 26 94 12 64Z", s.radial([(0, "#9ed6ff"), (0.55, base), (1, "#1a5a9a")], 35, 35, 80),
               ol(base)))
    s.add(path("M44 46C36 54 36 74 44 82", stroke=dark(base, 0.45), w=3))
    s.add(path("M58 56c4 4 4 8 0 12M70 56c4 4 4 8 0 12M64 68c4 4 4 8 0 12M64 44c4 4 4 8 0 12",
               stroke=dark(base, 0.25), w=2.5))
    s.add(circle(30, 58, 7.5, "#fff", ol(base), 2.5), circle(28, 58, 3.5, "#1a2430"))
    s.add(path("M14 68C18 70 20 70 22 68", stroke=ol(base), w=2.5))
    s.add(shine(40, 40, 10, 4, -20, 0.5))


def drumstick(s):
    meat, bone = "#c9702a", "#fff3dc"
    s.add(group([
        rect(20, -7, 32, 14, 6, bone, dark(bone, 0.45)),
        circle(52, -9, 9.5, bone, dark(bone, 0.45)), circle(52, 9, 9.5, bone, dark(bone, 0.45)),
        rect(36, -6, 16, 12, 4, bone),
        path("M-54 0C-54-34-20-42 4-30C18-22 26-12 30-8L30 8C26 12 18 22 4 30C-20 42-54 34-54 0Z",
             s.ball(meat, 35, 35, 85), ol(meat)),
        path("M-36-24C-24-30-8-30 4-24", stroke="#fff", w=5, stroke_opacity=0.45),
        path("M-30 10c4 4 10 4 14 0M-10 20c4 3 8 3 11 0", stroke=dark(meat, 0.35), w=2.5),
    ], transform="translate(60 62) rotate(40) scale(1.03)"))


def egg(s):
    base = "#fbf3e4"
    s.add(path("M64 10C93 10 108 58 108 80C108 104 88 120 64 120C40 120 20 104 20 80C20 58 35 10 64 10Z",
               s.radial([(0, "#ffffff"), (0.6, base), (1, "#d9c49e")], 38, 35, 75), dark(base, 0.52)))
    s.add(shine(46, 46, 7, 16, 20, 0.9))


def donut(s):
    dough, icing = "#e2a862", "#ff7eb8"
    s.add(path("M64 12A52 52 0 1 1 63.9 12ZM64 50A14 14 0 1 0 64.1 50Z", s.ball(dough, 35, 30, 80),
               ol(dough), fill_rule="evenodd"))
    outer = lumpy(64, 62, 44, 42, 24, [(6, 0.06, 0.5), (4, 0.03, 0)])
    inner = [(64 + 21 * math.cos(a), 62 + 20 * math.sin(a)) for a in (2 * math.pi * i / 12 for i in range(12))]
    ring = smooth(outer) + smooth(inner[::-1])
    s.add(path(ring, s.ball(icing, 35, 30, 80, 0.35, 0.15), dark(icing, 0.45), 3, fill_rule="evenodd"))
    colours = ("#ffe14a", "#5ad0ff", "#ffffff", "#7ee07a", "#b088ff")
    for i, (x, y, r) in enumerate(((40, 40, 30), (64, 30, -20), (90, 40, 60), (96, 66, 10), (84, 90, -40),
                                   (58, 96, 20), (34, 82, 70), (30, 60, -10), (74, 36, 100), (46, 60, 45))):
        a = math.radians(r)
        s.add(line(x - 4 * math.cos(a), y - 4 * math.sin(a), x + 4 * math.cos(a), y + 4 * math.sin(a),
                   colours[i % 5], 4))
    s.add(path("M30 46C36 34 46 28 56 26", stroke="#fff", w=5, stroke_opacity=0.55))


def cupcake(s):
    paper, frost = "#4aa8ec", "#ff9cc6"
    s.add(path("M26 74L102 74L90 118C89 121 87 122 84 122L44 122C41 122 39 121 38 118Z",
               s.down(paper, 0.2, 0.15), ol(paper)))
    s.add(path("M40 76L48 120M54 76L58 120M68 76L66 120M82 76L76 120M94 76L86 120", stroke=dark(paper, 0.3), w=2.5))
    g = s.ball(frost, 35, 30, 80, 0.35, 0.15)
    for d in ("M16 74C14 62 24 54 36 56C44 48 84 48 92 56C104 54 114 62 112 74C112 80 104 82 96 82L32 82C24 82 16 80 16 74Z",
              "M28 58C26 46 38 40 48 42C54 36 74 36 80 42C90 40 102 46 100 58C98 64 30 64 28 58Z",
              "M42 42C40 30 54 22 64 22C74 22 88 30 86 42C84 48 44 48 42 42Z"):
        s.add(path(d, g, dark(frost, 0.45)))
    s.add(path("M64 16C64 10 68 6 72 4", stroke="#4f7a22", w=3))
    s.add(circle(64, 20, 8, s.ball("#e01a30"), ol("#e01a30"), 3))
    s.add(shine(36, 64, 7, 3, -10, 0.6), shine(50, 48, 6, 3, -10, 0.6))


def cookie(s):
    base = "#dca062"
    s.add(path(smooth(lumpy(64, 64, 52, 52, 20, [(5, 0.025, 0), (7, 0.02, 1)])), s.ball(base, 35, 30, 80, 0.3, 0.2),
               ol(base)))
    chip = "#5a3018"
    for x, y, r in ((44, 40, 0), (76, 34, 40), (92, 60, 80), (60, 62, 20), (36, 72, 60), (70, 88, 10),
                    (94, 88, 50), (46, 96, 30)):
        s.add(path(f"M{x} {y - 6}l6 4l-1 6l-7 1l-4-6z", chip, dark(chip, 0.4), 2,
                   transform=f"rotate({r} {x} {y})"))
    for x, y in ((58, 44), (82, 72), (30, 54), (56, 80), (80, 106)):
        s.add(circle(x, y, 1.8, dark(base, 0.25)))
    s.add(shine(36, 30, 10, 4, -35, 0.4))


def lollipop(s):
    stick = "#f4f4f4"
    s.add(path("M78 78L108 118", stroke=dark(stick, 0.5), w=11), path("M78 78L108 118", stroke=stick, w=6))
    base, swirl = "#ffe14a", "#f0306a"
    cx, cy = 58, 52
    s.add(circle(cx, cy, 44, s.ball(base), ol(swirl)))
    d, r, a = f"M{cx} {cy}", 2.5, 0.0
    while r < 40:
        a += 0.4
        r += 0.55
        d += f"L{num(cx + r * math.cos(a))} {num(cy + r * math.sin(a))}"
    s.add(path(d, stroke=swirl, w=8, stroke_linejoin="round"))
    s.add(circle(cx, cy, 44, "none", ol(swirl)))
    s.add(shine(40, 32, 10, 5, -40, 0.6))


def candy(s):
    base = "#1fbfa6"
    s.add(group([
        path("M-26-4L-54-28C-58-16-58 16-54 28L-26 4Z", s.down(light(base, 0.15)), ol(base)),
        path("M26-4L54-28C58-16 58 16 54 28L26 4Z", s.down(light(base, 0.15)), ol(base)),
        path("M-50-18L-34-4M-50 18L-34 4M50-18L34-4M50 18L34 4", stroke=dark(base, 0.3), w=2.5),
        ellipse(0, 0, 34, 28, s.ball(base), ol(base)),
        path("M-18-22L-2 24M4-26L20 20M-30-8L-22 16", stroke="#fff", w=6, stroke_opacity=0.7),
        shine(-14, -14, 10, 4, -20, 0.5),
    ], transform="translate(64 64) rotate(-30) scale(1.02)"))


def ice_cream(s):
    cone, scoop = "#e2a45a", "#9ee8c0"
    s.add(path("M34 62L94 62L66 122C65 124 63 124 62 122Z", s.down(cone, 0.2, 0.15), ol(cone)))
    s.add(path("M42 70L82 110M58 66L88 96M74 66L90 82M86 70L46 110M70 66L40 96M54 66L38 82", stroke=dark(cone, 0.3), w=2.5))
    s.add(path("M28 58C22 30 40 10 64 10C88 10 106 30 100 58C104 66 96 72 90 66C86 74 78 74 74 68"
               "C70 76 58 76 54 68C50 74 42 74 38 66C32 72 24 66 28 58Z", s.ball(scoop, 35, 30, 80, 0.35, 0.18),
               dark(scoop, 0.5)))
    for x, y, r in ((48, 34, 20), (72, 26, -30), (82, 48, 60), (56, 54, 10), (38, 50, 80)):
        s.add(rect(x - 3, y - 2, 6, 4, 1.5, "#5a3018", transform=f"rotate({r} {x} {y})"))
    s.add(shine(44, 24, 9, 4, -35, 0.6))


def cake(s):
    sponge, cream, top = "#ffd98a", "#ff8fbe", "#fff4f8"
    s.add(poly([(12, 56), (116, 44), (116, 104), (12, 108)], s.down(sponge, 0.2, 0.1), ol(sponge)))
    s.add(path("M12 76L116 68L116 78L12 86Z", cream))
    s.add(path("M12 94L116 88L116 96L12 102Z", cream))
    s.add(poly([(12, 56), (116, 44), (116, 104), (12, 108)], "none", ol(sponge)))
    s.add(path("M12 56L84 24L116 44Z", s.down(top, 0, 0.05), dark(cream, 0.45)))
    s.add(path("M12 56L116 44L116 54C108 54 106 62 100 60C94 58 94 52 88 54C84 56 82 64 76 62C70 60 72 54 64 55"
               "C58 56 56 62 50 60C44 58 44 54 38 55C32 56 32 62 24 60C18 58 16 56 12 56Z", top, dark(cream, 0.45)))
    berry = "#e8202a"
    s.add(path("M88 40C76 36 78 16 88 16C98 16 100 36 88 40Z", s.ball(berry), ol(berry)))
    s.add(poly(star(88, 16, 8, 3, 5, 0.5), "#4caa30", ol("#4caa30"), 2.5))


def pizza(s):
    cheese_, crust = "#ffcf3a", "#d98a3a"
    s.add(path("M16 32Q64 16 112 32L66 120C65 122 63 122 62 120Z", s.down(cheese_, 0.25, 0.1), dark(cheese_, 0.55)))
    s.add(path("M22 44C20 52 24 56 28 52M100 44C104 54 100 58 96 54", cheese_, dark(cheese_, 0.55), 3))
    s.add(path("M10 30Q64 0 118 30L112 42Q64 16 16 42Z", s.ball(crust, 40, 20, 90), ol(crust)))
    pep = "#d03a26"
    for x, y, r in ((46, 50, 10), (78, 52, 9), (62, 80, 8), (64, 104, 5)):
        s.add(circle(x, y, r, s.ball(pep), ol(pep), 3))
    s.add(path("M84 72l6 3M40 70l4 5M72 96l-5 4", stroke="#3f9e2c", w=4))
    s.add(shine(36, 20, 10, 3, -18, 0.5))


def burger(s):
    bun = "#eba24a"
    s.add(rect(16, 90, 96, 26, 12, s.down(bun, 0.15, 0.15), ol(bun)))
    s.add(rect(14, 70, 100, 22, 11, s.down("#7a3e1e", 0.1, 0.2), ol("#7a3e1e")))
    s.add(path("M18 70L110 70L100 84L92 74L84 88L72 74L60 84L48 74L36 86L28 74Z", "#ffcd2e", ol("#ffcd2e"), 3))
    green = "#5cc43a"
    s.add(path("M10 62C14 70 20 72 26 66C32 74 40 74 46 66C52 74 60 74 66 66C72 74 80 74 86 66C92 74 100 74 104 66"
               "C110 72 116 70 118 62Z", green, ol(green), 3))
    s.add(path("M12 60C12 28 36 12 64 12C92 12 116 28 116 60C116 64 114 66 110 66L18 66C14 66 12 64 12 60Z",
               s.ball(bun, 35, 25, 85), ol(bun)))
    for x, y, r in ((40, 32, -30), (60, 24, 10), (82, 30, 30), (50, 46, -10), (74, 44, 20), (96, 48, 60), (30, 50, -60)):
        s.add(ellipse(x, y, 3.5, 2, "#fff6dc", rot=r))
    s.add(shine(30, 36, 8, 4, -40, 0.45))


def hot_dog(s):
    bun, sausage = "#f0b868", "#c9502e"
    s.add(group([
        rect(-52, -24, 104, 30, 15, s.down(bun, 0.2, 0.05), ol(bun)),
        rect(-62, -12, 124, 22, 11, s.down(sausage, 0.25, 0.15), ol(sausage)),
        path("M-54-1L-44-7L-34 3L-24-7L-14 3L-4-7L6 3L16-7L26 3L36-7L46 3L54-3", stroke="#ffd21a", w=4),
        path("M-56 4C-56 22-40 26 0 26C40 26 56 22 56 4C40 10-40 10-56 4Z", s.down(bun, 0.1, 0.2), ol(bun)),
        path("M-40 18C-20 22 20 22 40 18", stroke="#fff", w=3, stroke_opacity=0.35),
        path("M-56-8L-30-8", stroke="#fff", w=3, stroke_opacity=0.5),
    ], transform="translate(64 62) rotate(-30)"))


def pretzel(s):
    base = "#b8682a"
    d = ("M40 94C48 80 76 60 86 42C94 26 104 18 112 26C122 38 120 70 110 88C100 106 84 112 64 112"
         "C44 112 28 106 18 88C8 70 6 38 16 26C24 18 34 26 42 42C52 60 80 80 88 94")
    s.add(path(d, stroke=ol(base), w=22), path(d, stroke=s.down(base, 0.15, 0.1), w=14))
    s.add(path(d, stroke=light(base, 0.4), w=3.5, stroke_opacity=0.6, transform="translate(-2 -3)"))
    for x, y in ((20, 50), (108, 50), (98, 28), (30, 28), (40, 104), (88, 104), (64, 66), (64, 112), (110, 84), (18, 84)):
        s.add(rect(x - 2, y - 1.5, 4, 3, 1, "#fff"))


def honey_pot(s):
    pot, honey = "#b8612a", "#ffb80e"
    s.add(path("M86 40L108 12", stroke="#7a4a1e", w=7))
    s.add(path("M34 48C14 60 12 92 26 108C34 118 48 122 64 122C80 122 94 118 102 108C116 92 114 60 94 48Z",
               s.ball(pot, 35, 30, 80), ol(pot)))
    s.add(rect(36, 72, 56, 28, 6, "#fff3d6", dark("#fff3d6", 0.5), 3))
    s.add(poly([(64, 78), (71, 82), (71, 90), (64, 94), (57, 90), (57, 82)], honey, ol(honey), 2.5))
    s.add(rect(26, 34, 76, 16, 8, s.down(light(pot, 0.1)), ol(pot)))
    s.add(path("M24 38C24 28 36 24 64 24C92 24 104 28 104 38C104 46 98 48 94 46C92 58 84 58 84 48"
               "C82 46 78 48 76 52C74 60 66 60 66 52C64 46 52 48 48 50C46 62 38 62 38 50C34 46 28 46 24 38Z",
               s.ball(honey, 35, 20, 80, 0.4, 0.1), ol(honey)))
    s.add(rect(92, 6, 22, 14, 5, "#a0682e", ol("#a0682e"), 3, transform="rotate(-52 103 13)"))
    s.add(shine(24, 80, 4, 12, 10, 0.4), shine(48, 32, 10, 3, -5, 0.7))


def jam_jar(s):
    glass, jam, cloth = "#d8eef8", "#c8182e", "#e83a3a"
    s.add(rect(24, 40, 80, 80, 16, s.ball(jam, 35, 30, 80, 0.3, 0.3), ol(jam)))
    s.add(rect(40, 66, 48, 30, 6, "#fff6e0", dark("#fff6e0", 0.5), 3))
    s.add(circle(64, 81, 8, s.ball(jam), ol(jam), 2.5), path("M64 73l3-4", stroke="#3f9e2c", w=3))
    s.add(rect(30, 48, 6, 60, 3, glass, fill_opacity=0.6), rect(92, 52, 4, 40, 2, glass, fill_opacity=0.4))
    s.add(path("M20 44L24 30L104 30L108 44C100 50 96 44 90 50C84 44 78 50 72 46C66 50 60 44 54 48C48 44 42 50"
               " 36 46C30 50 24 46 20 44Z", "#ffffff", ol(cloth)))
    checks = "".join(rect(x, 30, 6, 16, 0, cloth, fill_opacity=0.75) for x in (30, 44, 58, 72, 86))
    s.add(checks, rect(25, 35, 79, 5, 0, cloth, fill_opacity=0.55))
    s.add(path("M20 44L24 30L104 30L108 44", stroke=ol(cloth)))
    s.add(path("M24 30C30 22 98 22 104 30Z", "#ffffff", ol(cloth)))
    s.add(path("M26 50C50 54 78 54 102 50", stroke="#a0682e", w=4), path("M64 52l-8 8M64 52l8 8", stroke="#a0682e", w=3))


def milk(s):
    glass, cap = "#ffffff", "#3a8ee8"
    s.add(path("M46 18L82 18L82 32C82 40 100 46 100 62L100 112C100 118 96 122 90 122L38 122C32 122 28 118 28 112"
               "L28 62C28 46 46 40 46 32Z", s.radial([(0, "#ffffff"), (0.7, "#f2f6fa"), (1, "#c8d6e4")], 35, 30, 80),
               "#5d7896"))
    s.add(rect(42, 6, 44, 18, 6, s.down(cap, 0.2, 0.15), ol(cap)))
    s.add(path("M42 14L86 14", stroke=dark(cap, 0.3), w=2.5))
    s.add(rect(30, 68, 68, 34, 4, s.down(cap, 0.15, 0.1), ol(cap), 3))
    s.add(path("M64 74C58 82 54 88 54 92C54 97 58 100 64 100C70 100 74 97 74 92C74 88 70 82 64 74Z", "#ffffff"))
    s.add(shine(38, 86, 4, 14, 0, 0.6), shine(38, 56, 4, 8, 20, 0.9))


def pancakes(s):
    cake_, syrup = "#eeb35e", "#a8520e"
    for y in (104, 88, 72, 56):
        s.add(rect(12, y - 9, 104, 20, 10, s.down(cake_, 0.15, 0.25), ol(cake_)))
        s.add(path(f"M22 {y + 4}C50 {y + 7} 78 {y + 7} 106 {y + 4}", stroke=light(cake_, 0.35), w=2.5))
    s.add(path("M22 50C22 44 106 44 106 50C106 56 100 60 98 66C96 74 90 74 90 66C88 58 80 58 74 60"
               "C70 62 66 80 60 80C54 80 56 62 50 60C44 58 40 60 36 66C34 78 26 78 26 66C26 60 22 56 22 50Z",
               s.ball(syrup, 35, 20, 80, 0.35, 0.1), ol(syrup)))
    butter = "#ffe680"
    s.add(path("M50 34L70 26L86 32L86 38L66 46L50 40Z", butter, dark(butter, 0.5), 3))
    s.add(path("M50 34L66 40L86 32M66 40L66 46", stroke=dark(butter, 0.5), w=2.5))
    s.add(shine(36, 48, 8, 2.5, -5, 0.6))


def waffle(s):
    base = "#f2b54a"
    cells = []
    for i in range(4):
        for j in range(4):
            cells.append(rect(-40 + i * 21, -40 + j * 21, 16, 16, 3, dark(base, 0.2), dark(base, 0.35), 2))
    s.add(group([
        rect(-48, -48, 96, 96, 16, s.ball(base, 35, 30, 85), ol(base)),
        *cells,
        path("M-44 30V-30M-30-44H30", stroke="#fff", w=3, stroke_opacity=0.45),
        path("M-4-14L12-20L24-12L24-6L8 0L-4-6Z", "#ffe680", dark("#ffe680", 0.5), 3),
    ], transform="translate(64 64) rotate(12) scale(0.96)"))


def sushi(s):
    nori, rice, fish_ = "#24402c", "#ffffff", "#ff7a52"
    s.add(path("M16 50L16 92C16 108 38 118 64 118C90 118 112 108 112 92L112 50Z", s.down(nori, 0.15, 0.25),
               dark(nori, 0.45)))
    s.add(path("M22 70C22 96 30 104 40 108", stroke="#fff", w=4, stroke_opacity=0.25))
    s.add(ellipse(64, 48, 48, 28, nori, dark(nori, 0.45)))
    s.add(ellipse(64, 48, 42, 23, s.radial([(0, "#ffffff"), (1, "#e0e4ec")], 40, 35, 70)))
    for x, y, r in ((34, 42, 30), (44, 62, -20), (84, 34, 10), (92, 56, 40), (64, 30, 0), (80, 64, -30), (36, 54, 70)):
        s.add(ellipse(x, y, 3.5, 2, "#cfd6e2", rot=r))
    s.add(ellipse(64, 48, 17, 11, s.ball(fish_), dark(fish_, 0.45), 3))
    s.add(path("M54 44C58 48 66 50 74 48", stroke="#ffd8c4", w=2.5))
    s.add(ellipse(46, 50, 6, 4, "#6cc43a", dark("#6cc43a", 0.45), 2))
    s.add(ellipse(82, 44, 6, 4, "#6cc43a", dark("#6cc43a", 0.45), 2))


def taco(s):
    shell = "#f2bd4a"
    for x, y, r in ((26, 54, 13), (46, 44, 14), (68, 40, 15), (90, 46, 14), (106, 56, 11)):
        s.add(circle(x, y, r, "#5cc43a", ol("#5cc43a"), 3))
    for x, y in ((38, 48), (60, 40), (82, 42), (100, 52)):
        s.add(rect(x - 6, y - 6, 12, 12, 3, "#e8302a", ol("#e8302a"), 3, transform=f"rotate(15 {x} {y})"))
    s.add(path("M32 52l8-10M52 46l4-12M74 46l6-12M94 54l8-10", stroke="#ffe14a", w=4))
    s.add(path("M10 60C10 98 36 116 64 116C92 116 118 98 118 60Z", s.ball(shell, 35, 20, 85), ol(shell)))
    s.add(path("M22 74C28 92 42 102 58 106", stroke="#fff", w=5, stroke_opacity=0.45))
    for x, y in ((44, 80), (70, 92), (92, 76), (58, 70), (84, 100), (30, 66), (104, 66)):
        s.add(circle(x, y, 2.2, dark(shell, 0.25), fill_opacity=0.7))


def sausage(s):
    base = "#c8553a"
    d = "M22 94C36 58 66 36 106 34"
    s.add(path("M16 104l-6 6M114 32l8 0", stroke=ol(base), w=7))
    s.add(path(d, stroke=ol(base), w=40), path(d, stroke=s.down(base, 0.2, 0.1), w=32))
    s.add(path("M40 58l8 8M56 44l8 8M74 36l6 8M30 76l8 6", stroke=dark(base, 0.4), w=4))
    s.add(path("M24 80C36 56 58 40 86 34", stroke=light(base, 0.45), w=5, stroke_opacity=0.6, transform="translate(-2 -4)"))


def pie(s):
    crust, filling, tin = "#e4a04a", "#c01a36", "#b8c4d0"
    s.add(path("M10 64L20 100C24 112 44 118 64 118C84 118 104 112 108 100L118 64Z", s.down(tin, 0.2, 0.2), ol(tin)))
    s.add(ellipse(64, 62, 54, 30, s.ball(crust), ol(crust)))
    s.add(ellipse(64, 62, 42, 21, s.ball(filling, 40, 40, 80), ol(filling), 3))
    strips = []
    for k in (-26, -8, 10, 28):
        for dx, dy in ((1, 0.55), (1, -0.55)):
            seg = chord(64, 62, 42, 21, 64 + k, 62, dx, dy)
            if seg:
                (x0, y0), (x1, y1) = seg
                strips.append(f"M{num(x0)} {num(y0)}L{num(x1)} {num(y1)}")
    lattice = "".join(strips)
    s.add(path(lattice, stroke=ol(crust), w=9), path(lattice, stroke=crust, w=5))
    s.add(ellipse(64, 62, 48, 25, "none", ol(crust), 11), ellipse(64, 62, 48, 25, "none", crust, 6))
    s.add(path("M22 54C30 42 46 36 62 35", stroke="#fff", w=3, stroke_opacity=0.5))


def blueberries(s):
    base = "#3a58c8"
    g = s.ball(base, 35, 30, 80)
    leaf(s, "M60 24C66 8 88 4 98 12C92 28 72 32 60 24Z", "M63 24C74 19 86 15 96 13", "#5cb83a")
    for x, y, r in ((38, 48, 24), (86, 46, 24), (28, 90, 20), (100, 88, 20), (64, 84, 27)):
        s.add(circle(x, y, r, g, ol(base)))
        s.add(poly(star(x + r * 0.1, y - r * 0.2, r * 0.3, r * 0.12, 5), dark(base, 0.45)))
        s.add(shine(x - r * 0.45, y - r * 0.35, r * 0.16, r * 0.28, 30, 0.5))


def chocolate(s):
    choc, wrap, foil = "#6e3a1c", "#d8243a", "#d8dce4"
    pieces = "".join(rect(-24 + i * 25, -46 + j * 22, 21, 18, 3, light(choc, 0.12), dark(choc, 0.35), 2)
                     for i in range(2) for j in range(3))
    s.add(group([
        rect(-29, -50, 58, 90, 6, s.down(choc, 0.1, 0.2), ol(choc)),
        pieces,
        path("M-22-44h17M3-44h17M-22-22h17M3-22h17", stroke="#fff", w=2, stroke_opacity=0.4),
        path("M-33 22L-24 16L-14 22L-4 16L6 22L16 16L26 22L33 18L33 52L-33 52Z", foil, dark(foil, 0.5)),
        rect(-33, 28, 66, 28, 5, s.down(wrap, 0.15, 0.15), ol(wrap)),
        path("M-26 36h52", stroke="#ffd84a", w=3),
    ], transform="translate(64 60) rotate(-24)"))


def unknown(s):
    base = "#6a72d8"
    s.add(circle(64, 64, 52, s.ball(base, 35, 30, 80, 0.35, 0.25), ol(base)))
    s.add(circle(64, 64, 43, "none", light(base, 0.35), 3))
    mark = "M48 48C48 30 80 28 80 46C80 58 64 58 64 74"
    s.add(path(mark, stroke=ol(base), w=18), path(mark, stroke="#fff", w=11))
    s.add(circle(64, 92, 9, "#fff", ol(base), 3.5))
    s.add(shine(38, 36, 10, 5, -40, 0.4))


FOODS = [apple, orange, banana, strawberry, pear, cherries, watermelon, grapes, lemon, carrot, tomato, broccoli,
         corn, eggplant, mushroom, bread, croissant, cheese, fish, drumstick, egg, donut, cupcake, cookie, lollipop,
         candy, ice_cream, cake, pizza, burger, hot_dog, pretzel, pineapple, kiwi, peach, plum, coconut, avocado,
         pepper, potato, onion, honey_pot, jam_jar, milk, pancakes, waffle, sushi, taco, sausage, pie, blueberries,
         chocolate, golden_apple]


# Per icon nudges (dx, dy, scale about the centre) so each drawing sits centred at about 85%.
FIT = {"banana": (3, 0, 1), "watermelon": (6, 5, 1), "lemon": (0, 0, 1.1), "carrot": (-4, 5, 0.93),
       "candy": (0, 0, 0.9), "coconut": (0, -8, 1), "jam_jar": (0, -7, 1), "pancakes": (0, -6, 1),
       "sushi": (0, -4, 1), "taco": (0, -6, 1), "pie": (0, -10, 1), "bread": (0, -5, 1), "pizza": (0, -4, 1),
       "avocado": (4, -3, 1), "chocolate": (-3, 0, 1), "ice_cream": (0, -2, 1), "onion": (0, 0, 0.95),
       "honey_pot": (0, 1, 0.95), "croissant": (0, -4, 1.05), "drumstick": (2, 1, 1),
       "pretzel": (0, -3, 0.88), "sausage": (0, 0, 0.9)}


# ---- the nature badge: how the food flies, in the icon's corner ----

BADGE = (105, 105, 17)  # centre and radius, clear of the icon's transparent corner


def light_badge(s):
    """A white feather on sky blue: flies far on a short pull."""
    x, y, r = BADGE
    s.add(circle(x, y, r, s.ball("#5cb8f2", 35, 30, 80), "#ffffff", 3.5))
    s.add(path(f"M{x - 9} {y + 10}C{x - 8} {y - 2} {x - 2} {y - 10} {x + 10} {y - 11}C{x + 8} {y - 1} {x + 1} {y + 6}"
               f" {x - 9} {y + 10}Z", "#ffffff", "#1e5a8c", 2))
    s.add(path(f"M{x - 11} {y + 12}L{x + 4} {y - 4}", stroke="#1e5a8c", w=2))


def heavy_badge(s):
    """An iron weight on orange: needs a long pull."""
    x, y, r = BADGE
    s.add(circle(x, y, r, s.ball("#f2913a", 35, 30, 80), "#ffffff", 3.5))
    s.add(path(f"M{x - 5} {y - 4}C{x - 5} {y - 13} {x + 5} {y - 13} {x + 5} {y - 4}", stroke="#2a2a34", w=3.5))
    s.add(path(f"M{x - 7} {y - 5}L{x + 7} {y - 5}L{x + 11} {y + 9}L{x - 11} {y + 9}Z", "#3a3a48", "#16161e", 2))
    s.add(path(f"M{x - 5} {y - 1}L{x - 7} {y + 5}", stroke="#8a8aa0", w=2))


BADGES = {"light": light_badge, "heavy": heavy_badge}


def main():
    out = Output(__file__)
    drawings = [(f"food{i}", draw) for i, draw in enumerate(FOODS)] + [("unknown", unknown)]
    for name, draw in drawings:
        icon = Icon()
        draw(icon)
        if draw.__name__ in FIT:
            dx, dy, k = FIT[draw.__name__]
            icon.parts = [group(icon.parts, transform=f"translate({num(64 + dx)} {num(64 + dy)}) scale({k:g})"
                                f" translate(-64 -64)")]
        if name.startswith("food") and nature(int(name[4:])) in BADGES:
            BADGES[nature(int(name[4:]))](icon)
        text = out.svg_text(icon)
        if len(text) >= 4096:
            raise SystemExit(f"{name}.svg ({draw.__name__}) is {len(text)} bytes; keep it under 4 KB")
        out.write_text(f"{FOLDER}/{name}.svg", text)
    print(f"wrote {len(drawings)} icons to {out.path(FOLDER)}")


if __name__ == "__main__":
    main()
