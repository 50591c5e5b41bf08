#!/usr/bin/env python3
"""Writes the level themes' art.

    assets/themes/<theme>/sky.svg       the backdrop behind a level, 17.8 x 10 units (it rides with the camera)
    assets/themes/<theme>/floor.svg     the ground strip, 36 x 2 units; the floor line is 0.4 units below its top
    assets/themes/<theme>/platform.svg  a floating ledge, 0.5 units high, stretched to 1.5 .. 4 units wide
    assets/themes/<theme>/block.svg     an obstacle block, 1 x 2 units, stretched
    assets/themes/<theme>/mover.svg     a block that slides to and fro, 1 x 2 units, stretched
    assets/themes/<theme>/track.svg     the way a mover slides along, 4 x 0.36 units, stretched along it
    assets/themes/<theme>/gate.svg      a gate shut, 1 x 2 units, stretched; gate_open.svg the same
                                        place open (its frame and a ghost of the door), gate_warn.svg
                                        open but about to shut (the door glowing in)
    assets/themes/<theme>/skytarget.svg a ring of stars round a level's sky target, drawn 0.35 units beyond
                                        the target's box each side (2.7 x 1.9 units for a target 2 wide), stretched
    assets/themes/<theme>/bumper.svg    a bouncy wall, 0.6 x 3 units, stretched (beach: a surfboard)
    assets/themes/<theme>/ledge.svg     a shelf that breaks when hit, 3 x 0.6 units, stretched (cave: a
                                        crumbly shelf of rock under a curtain of stalactites)
    assets/themes/<theme>/ledge_piece.svg  one of the pieces a broken ledge falls into, 0.5 x 0.5 units
    assets/themes/castle/zzz.svg        a letter "Z" over a sleeping dragon, 1 x 1 unit (the castle's sleepers)
    assets/themes/skyband.svg           the glow over the sky zone at the top of a level, 40 x 1.2 units
    assets/ui/hints/mover.svg, gate.svg the pictures of the hints that teach them, 360 x 200
    assets/ui/hints/bank.svg, ledge.svg the hint pictures of the first levels with bumpers and ledges,
                                        360 x 200 pixels

for the ten worlds' themes: meadow, desert, snow, night and castle, then forest, beach, volcano,
cave and sky (the islands in the sky); the level table says which levels each one dresses. Each
theme's random numbers follow from its place in THEMES, so a new one goes at the end and leaves
the others' art as it was. Run it after changing anything here:

    python3 tools/make_theme_art.py

Drawings are in pixels at 72 per unit (the canvas scale of a level), y down. The backdrops keep
their scenery low and soft, so the top band (the score line, the sky zone) and the middle (where
food flies and dragons patrol) stay readable: the top of every sky is deep enough for the white
score line to read at 3:1 over the sky band (tests/WorldsTest.cpp measures it as drawn). Platforms and blocks get the dragons' ink outline:
they are things a food bumps into. Stretched sprites avoid round details that would squash.
Only the SVG subset that SDL_image's nanosvg draws is used: shapes, paths, groups, opacity and
gradients (no text, filters, clipping or masks).
"""
import math
import random

import artsvg  # the script's own folder is on the path
from artcolours import dark, light, mix
from artsvg import num
from generated import Output

FOLDER = "assets/themes"
PX = 72  # pixels per world unit

SKY_W, SKY_H = 1282, 720  # what a 16:9 screen shows of a backdrop
# A screen up to 21:9 shows more of it at both sides: the drawing spans SKY_LEFT .. SKY_RIGHT, its
# 16:9 part still at 0 .. SKY_W.
SKY_MARGIN = 200
SKY_LEFT, SKY_RIGHT = -SKY_MARGIN, SKY_W + SKY_MARGIN
SKY_SPAN = SKY_RIGHT - SKY_LEFT
FLOOR_W, FLOOR_H = 36 * PX, 2 * PX
FLOOR_LINE = round(0.4 * PX)  # the collider's top, from the strip's top
PLATFORM_W, PLATFORM_H = round(2.75 * PX), round(0.5 * PX)
BLOCK_W, BLOCK_H = PX, 2 * PX
BAND_W, BAND_H = 40 * PX, round(1.2 * PX)
BUMPER_W, BUMPER_H = round(0.6 * PX), 3 * PX
LEDGE_W, LEDGE_H = 3 * PX, round(0.6 * PX)
PIECE_W = round(0.5 * PX)
# Where the level floor's sprite starts on the backdrop (the camera shows y -5 .. 5; the strip's top is -3).
HORIZON = SKY_H - 2 * PX


# ---- SVG ----

class Svg(artsvg.Svg):
    """A drawing in pixels; every shape takes a fill, an optional outline (`stroke`, `sw` wide) and
    an opacity."""

    def __init__(self, w, h, left=0):
        super().__init__(w, h, stop_places=3, left=left)

    def _paint(self, tag, fill, stroke, sw, opacity, **geometry):
        self.shape(tag, **geometry, fill=fill, stroke=stroke, stroke_width=sw if stroke else None,
                   opacity=num(opacity, 2) if opacity is not None and opacity < 1 else None)

    def rect(self, x, y, w, h, fill, rx=0, stroke=None, sw=0, opacity=None):
        self._paint("rect", fill, stroke, sw, opacity, x=x, y=y, width=w, height=h, rx=rx or None)

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=0, opacity=None):
        self._paint("ellipse", fill, stroke, sw, opacity, cx=cx, cy=cy, rx=rx, ry=ry)

    def circle(self, cx, cy, r, fill, stroke=None, sw=0, opacity=None):
        self.ellipse(cx, cy, r, r, fill, stroke, sw, opacity)

    def poly(self, pts, fill, stroke=None, sw=0, opacity=None):
        self._paint("polygon", fill, stroke, sw, opacity, points=self.points(pts))

    def path(self, d, fill="none", stroke=None, sw=0, opacity=None):
        self._paint("path", fill, stroke, sw, opacity, d=d)

    def line(self, x1, y1, x2, y2, stroke, sw, opacity=None):
        self.path(f"M{num(x1)} {num(y1)}L{num(x2)} {num(y2)}", "none", stroke, sw, opacity)


def pts_d(pts):
    return "M" + "L".join(f"{num(x)} {num(y)}" for x, y in pts)


def ridge_d(pts, bottom):
    """A closed shape under a smooth line through `pts` (x ascending), down to `bottom`."""
    d = f"M{num(pts[0][0])} {num(bottom)}L{num(pts[0][0])} {num(pts[0][1])}"
    for i in range(len(pts) - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, len(pts) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f"C{num(c1[0])} {num(c1[1])} {num(c2[0])} {num(c2[1])} {num(p2[0])} {num(p2[1])}"
    return d + f"L{num(pts[-1][0])} {num(bottom)}Z"


def rolling(rng, x0, x1, base, amp, step):
    """Points of a gentle random skyline from x0 to x1."""
    pts, x = [], x0
    while x < x1 + step:
        pts.append((x, base - amp * (0.5 + 0.5 * math.sin(x / step * 1.7 + rng.random() * 2)) - rng.random() * amp * 0.3))
        x += step * (0.7 + rng.random() * 0.6)
    return pts


def height_at(pts, x):
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        if xa <= x <= xb:
            t = (x - xa) / (xb - xa)
            t = t * t * (3 - 2 * t)
            return ya + (yb - ya) * t
    return pts[-1][1]


def cloud(s, cx, cy, w, fill="#ffffff", opacity=0.9, shade=None):
    """A flat-bottomed puff of circles."""
    h = w * 0.28
    if shade:
        s.ellipse(cx, cy + h * 0.15, w * 0.5, h * 0.45, shade, opacity=opacity)
    s.ellipse(cx, cy, w * 0.5, h * 0.42, fill, opacity=opacity)
    for dx, dy, r in ((-0.25, -0.3, 0.2), (0.0, -0.48, 0.25), (0.24, -0.28, 0.18), (-0.06, -0.2, 0.2)):
        s.circle(cx + dx * w, cy + dy * h * 1.2, r * w * 0.8, fill, opacity=opacity)


def sparkle(s, cx, cy, r, fill, opacity=None):
    k = r * 0.22
    s.poly([(cx, cy - r), (cx + k, cy - k), (cx + r, cy), (cx + k, cy + k), (cx, cy + r), (cx - k, cy + k),
            (cx - r, cy), (cx - k, cy - k)], fill, opacity=opacity)


def glow(s, cx, cy, r, colour, strength=0.8):
    s.circle(cx, cy, r, s.radial([(0, colour, strength), (0.45, colour, strength * 0.35), (1, colour, 0)]))


# ---- shared pieces ----

def sky_svg():
    return Svg(SKY_SPAN, SKY_H, left=SKY_LEFT)


def wide(count):
    """How many of a thing scattered over the 16:9 part go over the whole backdrop."""
    return round(count * SKY_SPAN / SKY_W)


def sky_gradient(s, stops):
    s.rect(SKY_LEFT, 0, SKY_SPAN, SKY_H, s.linear(stops))


def tree(s, x, y, h, trunk, leaves, shade):
    """A round-topped tree standing at (x, y)."""
    s.rect(x - h * 0.06, y - h * 0.45, h * 0.12, h * 0.45, trunk)
    s.ellipse(x, y - h * 0.62, h * 0.3, h * 0.34, shade)
    s.ellipse(x - h * 0.05, y - h * 0.67, h * 0.25, h * 0.28, leaves)


def pine(s, x, y, h, body, snow=None, trunk="#5a4636"):
    s.rect(x - h * 0.05, y - h * 0.16, h * 0.1, h * 0.16, trunk)
    for k in range(3):
        top = y - h * (1.0 - k * 0.22)
        half = h * (0.18 + k * 0.08)
        bottom = y - h * (0.52 - k * 0.18)
        s.poly([(x, top), (x + half, bottom), (x - half, bottom)], body)
        if snow:
            s.poly([(x, top), (x + half * 0.45, top + (bottom - top) * 0.45), (x + half * 0.15, top + (bottom - top) * 0.38),
                    (x - half * 0.1, top + (bottom - top) * 0.5), (x - half * 0.45, top + (bottom - top) * 0.45)], snow)
            s.path(f"M{num(x - half)} {num(bottom)}Q{num(x)} {num(bottom - h * 0.06)} {num(x + half)} {num(bottom)}",
                   "none", snow, h * 0.035)


def cactus(s, x, y, h, fill, hi):
    w = h * 0.16
    s.line(x, y, x, y - h + w / 2, fill, w)
    s.line(x - w * 0.2, y - h * 0.1, x - w * 0.2, y - h + w, hi, w * 0.25)
    # arms: out, then up
    for side, at, up in ((-1, 0.45, 0.3), (1, 0.6, 0.25)):
        ax = x + side * h * 0.26
        ay = y - h * at
        s.path(f"M{num(x)} {num(ay)}L{num(ax)} {num(ay)}L{num(ax)} {num(ay - h * up)}", "none", fill, w * 0.75)


def birds(s, rng, n, x0, x1, y0, y1, colour, opacity=0.7):
    for _ in range(n):
        x, y, w = rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(7, 12)
        s.path(f"M{num(x - w)} {num(y - w * 0.4)}Q{num(x - w * 0.45)} {num(y - w * 0.6)} {num(x)} {num(y)}"
               f"Q{num(x + w * 0.45)} {num(y - w * 0.6)} {num(x + w)} {num(y - w * 0.4)}", "none", colour, 2.2, opacity)


def windmill(s, x, y, h, wall, roof, sail):
    """A small far windmill standing at (x, y), its sails turned a little."""
    w = h * 0.34
    s.poly([(x - w / 2, y), (x - w * 0.34, y - h * 0.72), (x + w * 0.34, y - h * 0.72), (x + w / 2, y)], wall)
    s.poly([(x - w * 0.44, y - h * 0.7), (x, y - h * 0.95), (x + w * 0.44, y - h * 0.7)], roof)
    s.rect(x - w * 0.1, y - h * 0.25, w * 0.2, h * 0.25, dark(wall, 0.25), rx=w * 0.1)
    hub = (x, y - h * 0.78)
    for k in range(4):
        a = math.radians(20 + k * 90)
        tip = (hub[0] + math.cos(a) * h * 0.62, hub[1] + math.sin(a) * h * 0.62)
        side = (math.cos(a + 1.5708) * h * 0.09, math.sin(a + 1.5708) * h * 0.09)
        mid = (hub[0] + math.cos(a) * h * 0.16, hub[1] + math.sin(a) * h * 0.16)
        s.line(hub[0], hub[1], tip[0], tip[1], dark(sail, 0.35), 2)
        s.poly([mid, tip, (tip[0] + side[0], tip[1] + side[1]), (mid[0] + side[0], mid[1] + side[1])], sail)
    s.circle(hub[0], hub[1], h * 0.04, dark(wall, 0.35))


# ---- meadow ----

def meadow_sky(rng):
    s = sky_svg()
    sky_gradient(s, [(0, "#2a74c8"), (0.55, "#86c4f2"), (0.85, "#d6efff"), (1, "#eaf8ff")])
    glow(s, 1060, 220, 230, "#ffffff", 0.75)
    glow(s, 1060, 220, 110, "#fff3b0", 0.9)
    s.circle(1060, 220, 42, "#fff8da")
    for cx, cy, w in ((180, 170, 230), (520, 120, 170), (820, 230, 260), (1230, 300, 200), (380, 300, 150)):
        cloud(s, cx, cy, w, "#ffffff", 0.85, "#dcecff")
    # far hills: pale and bluish, so the dragons in front stand out
    far = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 470, 70, 180)
    s.path(ridge_d(far, SKY_H), "#a9d3bd")
    for x in range(SKY_LEFT + 60, SKY_RIGHT, 150):
        y = height_at(far, x) + 14
        tree(s, x + rng.uniform(-30, 30), y + rng.uniform(0, 20), rng.uniform(30, 44), "#8fae9a", "#98c6a8", "#88b89a")
    windmill(s, 600, height_at(far, 600) + 8, 96, "#e9e2d2", "#c98f78", "#f6f1e4")
    birds(s, rng, 5, 700, 1000, 300, 370, "#4a6f9a")
    mid = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 530, 55, 230)
    s.path(ridge_d(mid, SKY_H), "#8cc78c")
    for x in range(SKY_LEFT + 100, SKY_RIGHT, 260):
        y = height_at(mid, x) + 10
        tree(s, x + rng.uniform(-60, 60), y, rng.uniform(50, 70), "#7a6a4e", "#6fb865", "#5fa558")
    near = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 585, 25, 160)
    s.path(ridge_d(near, SKY_H), "#72b86a")
    # flowers dotted over the nearest slope
    for _ in range(wide(60)):
        x = rng.uniform(SKY_LEFT, SKY_RIGHT)
        y = height_at(near, x) + rng.uniform(6, 40)
        s.circle(x, y, rng.uniform(1.8, 3), rng.choice(["#ffffff", "#ffe36b", "#ff9ec2"]), opacity=0.9)
    return s


def meadow_floor(rng):
    s = Svg(FLOOR_W, FLOOR_H)
    L = FLOOR_LINE
    s.rect(0, L + 10, FLOOR_W, FLOOR_H - L - 10, s.linear([(0, "#8a5a2b"), (1, "#4e3217")]))
    for _ in range(90):  # stones in the soil
        x, y = rng.uniform(0, FLOOR_W), rng.uniform(L + 30, FLOOR_H - 8)
        rx = rng.uniform(4, 11)
        s.ellipse(x, y, rx, rx * 0.6, rng.choice(["#a77a4a", "#9b6d3e", "#6e4724"]))
    # the turf: a band from the line down, with blades rising above it
    s.rect(0, L - 2, FLOOR_W, 16, s.linear([(0, "#5dbb3c"), (1, "#3f9b2c")]))
    blades = [(0, L)]
    x = 0
    while x < FLOOR_W:
        x += rng.uniform(6, 11)
        blades.append((x, L - rng.uniform(6, 17)))
        x += rng.uniform(5, 9)
        blades.append((x, L - rng.uniform(0, 3)))
    blades += [(FLOOR_W, L), (FLOOR_W, L + 4), (0, L + 4)]
    s.poly(blades, "#6fcc45")
    s.rect(0, L + 12, FLOOR_W, 3, "#2f7a22")
    for _ in range(50):  # clover and flowers in the turf
        x = rng.uniform(0, FLOOR_W)
        colour = rng.choice(["#ffffff", "#ffe36b", "#ff8fb8", "#ffffff"])
        for k in range(5):
            a = k * math.tau / 5
            s.circle(x + 3.2 * math.cos(a), L + 2 + 3.2 * math.sin(a), 2.4, colour)
        s.circle(x, L + 2, 1.8, "#f0a030")
    return s


def meadow_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    W, H = PLATFORM_W, PLATFORM_H
    ink = "#3b2a12"
    # an earth slab that tapers a little underneath, with a grass top
    s.path(f"M2 9L{W - 2} 9L{W - 6} {H - 9}Q{W - 9} {H - 2} {W - 20} {H - 2}L20 {H - 2}Q9 {H - 2} 6 {H - 9}Z",
           s.linear([(0, "#9b6a36"), (1, "#6b4420")]), ink, 2)
    for x in (30, 70, 112, 150, 180):
        s.ellipse(x, H - 11 + (x % 3), 7, 3, "#b88550")
    s.line(14, H - 5, W - 14, H - 5, "#5a3818", 2)
    s.rect(1, 1, W - 2, 12, s.linear([(0, "#7fd452"), (1, "#4aa534")]), rx=5, stroke=ink, sw=2)
    for x in range(8, W - 6, 12):  # grass hanging over the edge
        s.poly([(x, 12), (x + 6, 12), (x + 3, 17)], "#4aa534")
    s.line(8, 4, W - 8, 4, "#b6ee8e", 2)
    return s


def meadow_block():
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    ink = "#3b2a12"
    for top in (2, H / 2 + 1):  # two stacked crates
        h = H / 2 - 3
        s.rect(2, top, W - 4, h, s.linear([(0, "#d9a25c"), (1, "#b07a3a")]), rx=3, stroke=ink, sw=2.5)
        s.rect(7, top + 5, W - 14, h - 10, "none", stroke="#8a5a26", sw=2)
        s.path(f"M9 {num(top + 7)}L{W - 9} {num(top + h - 7)}", "none", "#8a5a26", 5)
        s.path(f"M9 {num(top + 7)}L{W - 9} {num(top + h - 7)}", "none", "#e6b676", 2)
        for y in (top + h * 0.33, top + h * 0.66):
            s.line(7, y, W - 7, y, "#c08a48", 1.2)
    return s


# ---- desert ----

def desert_sky(rng):
    s = sky_svg()
    sky_gradient(s, [(0, "#2870b8"), (0.45, "#7fbde0"), (0.72, "#f3d9a6"), (1, "#fbe7c0")])
    glow(s, 300, 240, 230, "#fff2c0", 0.8)
    s.circle(300, 240, 50, "#fff6d8")
    for cx, cy, w in ((760, 150, 300), (1140, 220, 200)):
        cloud(s, cx, cy, w, "#fff8ec", 0.55)
    # far mesas, flat-topped with a darker strata line
    for x0, w, top in ((-30, 260, 430), (420, 180, 455), (800, 320, 420), (1150, 180, 450)):
        base = 560
        s.poly([(x0, base), (x0 + 30, top), (x0 + w - 30, top), (x0 + w, base)], "#dfae86")
        s.poly([(x0 + 30, top), (x0 + w - 30, top), (x0 + w - 26, top + 12), (x0 + 26, top + 12)], "#e9c19e")
        s.line(x0 + 22, top + 40, x0 + w - 20, top + 40, "#cf9a73", 4)
        s.line(x0 + 14, top + 75, x0 + w - 12, top + 75, "#cf9a73", 3)
    far = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 535, 40, 260)
    s.path(ridge_d(far, SKY_H), "#f0cf98")
    mid = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 575, 35, 300)
    s.path(ridge_d(mid, SKY_H), "#eabd7a")
    for x in (150, 560, 930, 1200):
        cactus(s, x + rng.uniform(-40, 40), height_at(mid, x) + 16, rng.uniform(70, 100), "#7ea061", "#9cbd7c")
    for x in (360, 760, 1080):
        cactus(s, x, height_at(far, x) + 10, rng.uniform(34, 44), "#a9b587", "#bfc99e")
    near = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 600, 18, 200)
    s.path(ridge_d(near, SKY_H), "#e3ad66")
    return s


def desert_floor(rng):
    s = Svg(FLOOR_W, FLOOR_H)
    L = FLOOR_LINE
    s.rect(0, L, FLOOR_W, FLOOR_H - L, s.linear([(0, "#f0c57e"), (0.3, "#e2ad62"), (1, "#b97e3c")]))
    for k in range(5):  # wind ripples
        y0 = L + 22 + k * 20
        d = f"M0 {y0}"
        x = 0
        while x < FLOOR_W:
            d += f"q30 {-7 + k} 60 0t60 0"
            x += 120
        s.path(d, "none", "#f6d79c" if k % 2 == 0 else "#c8904a", 2.5, opacity=0.8)
    for _ in range(45):  # pebbles and bits of bone-white shell
        x, y = rng.uniform(0, FLOOR_W), rng.uniform(L + 14, FLOOR_H - 10)
        rx = rng.uniform(3, 8)
        s.ellipse(x, y, rx, rx * 0.6, rng.choice(["#a0714a", "#c69466", "#fff1d8"]))
    s.rect(0, L, FLOOR_W, 5, "#f8dba2")
    s.rect(0, L + 5, FLOOR_W, 2, "#d49c58")
    for _ in range(28):  # dry tufts poking up
        x = rng.uniform(0, FLOOR_W)
        for dx, h in ((-5, 10), (0, 16), (5, 11), (-2, 13), (3, 9)):
            s.line(x, L + 2, x + dx * 1.4, L + 2 - h, "#b38a4a", 1.6)
    return s


def desert_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    W, H = PLATFORM_W, PLATFORM_H
    ink = "#5a3416"
    s.path(f"M2 4L{W - 2} 4L{W - 5} {H - 6}Q{W - 8} {H - 2} {W - 18} {H - 2}L18 {H - 2}Q8 {H - 2} 5 {H - 6}Z",
           s.linear([(0, "#e8b277"), (0.5, "#d18f55"), (1, "#a86536")]), ink, 2)
    s.line(6, 15, W - 6, 15, "#b9774a", 2)
    s.line(8, 24, W - 8, 24, "#b9774a", 1.5)
    for x in (40, 96, 150):  # cracks
        s.path(f"M{x} 6l3 6l-4 5l2 6", "none", "#9b5f34", 1.4)
    s.rect(1, 1, W - 2, 7, "#f6d3a0", rx=3, stroke=ink, sw=2)
    return s


def desert_block():
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    ink = "#5a3416"
    s.rect(3, 6, W - 6, H - 8, s.linear([(0, "#d18f55"), (0.3, "#e8b277"), (1, "#b87242")], 0, 0, 100, 0),
           rx=4, stroke=ink, sw=2.5)
    for y in (30, 58, 90, 118):  # strata
        s.line(5, y, W - 5, y + 2, "#b9774a", 2)
    s.path("M40 40l-5 9l6 7l-4 10", "none", "#9b5f34", 1.6)
    s.path("M22 96l6 8l-3 9", "none", "#9b5f34", 1.6)
    s.rect(1, 1, W - 2, 10, "#f6d3a0", rx=3, stroke=ink, sw=2)
    return s


# ---- snow ----

def snow_sky(rng):
    s = sky_svg()
    sky_gradient(s, [(0, "#3f6fb8"), (0.5, "#84b0e0"), (0.85, "#d6e8fb"), (1, "#eef6ff")])
    glow(s, 1100, 200, 200, "#ffffff", 0.55)
    s.circle(1100, 200, 34, "#fffdf0", opacity=0.9)
    # peaks: two rows, each with a white cap over its top third
    for row, (base, colour, cap) in enumerate(((560, "#9db1d3", "#f4f8ff"), (585, "#7e97c0", "#e9f1ff"))):
        x = SKY_LEFT - 120 + row * 110
        while x < SKY_RIGHT + 100:
            w = rng.uniform(280, 380) * (0.8 if row else 1)
            peak = base - rng.uniform(150, 205) * (0.75 if row else 1)
            cx = x + w / 2 + rng.uniform(-30, 30)
            s.poly([(x, base), (cx, peak), (x + w, base)], colour)
            s.poly([(x + (cx - x) * 0.66, base - (base - peak) * 0.66), (cx, peak),
                    (cx + (x + w - cx) * 0.34, base - (base - peak) * 0.66)] +
                   [(cx + (x + w - cx) * 0.34 - k * (w * 0.34) / 5, base - (base - peak) * (0.62 if k % 2 else 0.7))
                    for k in range(1, 5)], cap)
            s.poly([(cx, peak), (cx + (x + w - cx) * 0.34, base - (base - peak) * 0.66), (x + w, base), (cx + 10, base)],
                   "#5e78a8", opacity=0.18)
            x += w * rng.uniform(0.55, 0.8)
    snowfield = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 590, 20, 220)
    s.path(ridge_d(snowfield, SKY_H), "#eef5ff")
    for x in range(SKY_LEFT - 10, SKY_RIGHT + 20, 38):  # a pine wood along the foot of the peaks
        h = rng.uniform(46, 80)
        pine(s, x + rng.uniform(-10, 10), height_at(snowfield, x) + 8, h, "#3f6e78", "#f4f9ff")
    cx, cy = 640, height_at(snowfield, 640) + 10
    s.rect(cx - 34, cy - 34, 68, 34, "#8a5a3c")
    for k in range(3):
        s.line(cx - 34, cy - 8 - k * 10, cx + 34, cy - 8 - k * 10, "#6e452c", 2)
    s.rect(cx - 8, cy - 24, 16, 14, "#ffd36b")
    s.rect(cx + 14, cy - 58, 10, 22, "#7a6a64")
    s.poly([(cx - 44, cy - 32), (cx, cy - 62), (cx + 44, cy - 32)], "#f4f9ff")
    s.path(f"M{cx + 19} {cy - 60}q-12 -16 2 -30t0 -34", "none", "#ffffff", 7, 0.5)
    for _ in range(wide(90)):  # falling snow, fewer up high
        y = SKY_H * (1 - rng.random() ** 1.6)
        if y < 100:
            continue
        s.circle(rng.uniform(SKY_LEFT, SKY_RIGHT), y, rng.uniform(1.5, 3.5), "#ffffff", opacity=rng.uniform(0.5, 0.9))
    return s


def snow_floor(rng):
    s = Svg(FLOOR_W, FLOOR_H)
    L = FLOOR_LINE
    s.rect(0, L + 24, FLOOR_W, FLOOR_H - L - 24, s.linear([(0, "#7d93b8"), (1, "#4a5d80")]))
    for _ in range(70):  # frozen stones
        x, y = rng.uniform(0, FLOOR_W), rng.uniform(L + 38, FLOOR_H - 8)
        rx = rng.uniform(5, 12)
        s.ellipse(x, y, rx, rx * 0.6, rng.choice(["#92a7c8", "#6a7fa3", "#a9bcd9"]))
    # the snow blanket: soft lumps above the line, a blue underside
    lumps = [(0, L + 28)]
    x = 0
    while x < FLOOR_W:
        lumps.append((x, L - rng.uniform(0, 4)))
        x += rng.uniform(40, 90)
    lumps.append((FLOOR_W, L))
    d = f"M0 {L + 30}L0 {L}"
    for (xa, ya), (xb, yb) in zip(lumps[1:], lumps[2:]):
        d += f"Q{num((xa + xb) / 2)} {num(min(ya, yb) - rng.uniform(3, 7))} {num(xb)} {num(yb)}"
    d += f"L{FLOOR_W} {L + 30}"
    x = FLOOR_W
    while x > 0:  # a wavy lower edge of the snow
        x2 = max(0, x - rng.uniform(30, 60))
        d += f"Q{num((x + x2) / 2)} {num(L + 30 + rng.uniform(4, 9))} {num(x2)} {L + 30}"
        x = x2
    s.path(d + "Z", s.linear([(0, "#ffffff"), (0.6, "#e6f0ff"), (1, "#b9cdee")]))
    s.rect(0, L + 3, FLOOR_W, 2, "#d2e1f7")
    for _ in range(60):  # glints
        sparkle(s, rng.uniform(0, FLOOR_W), rng.uniform(L + 4, L + 24), rng.uniform(2.5, 4.5), "#ffffff")
    for _ in range(30):
        s.circle(rng.uniform(0, FLOOR_W), rng.uniform(L + 6, L + 26), 1.6, "#a9c4ee")
    return s


def snow_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    W, H = PLATFORM_W, PLATFORM_H
    ink = "#2c3f66"
    # an ice ledge under a snow cap; icicles hang inside the box
    for x in range(14, W - 10, 17):
        s.poly([(x - 5, 18), (x + 5, 18), (x, H - 2 - (x * 7) % 9)], "#b5d8ff", ink, 1.4)
    s.rect(3, 7, W - 6, 14, s.linear([(0, "#9fcaf8"), (1, "#5b8fd6")]), rx=4, stroke=ink, sw=2)
    s.line(10, 16, W - 60, 16, "#e6f3ff", 2)
    s.path(f"M2 10Q2 1 12 1L{W - 12} 1Q{W - 2} 1 {W - 2} 10Q{W * 0.75} 14 {W / 2} 11Q{W * 0.25} 14 2 10Z",
           "#ffffff", ink, 2)
    return s


def snow_block():
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    ink = "#2c3f66"
    s.rect(3, 8, W - 6, H - 10, s.linear([(0, "#d8ecff"), (0.5, "#a6ccf5"), (1, "#7aa3dc")], 0, 0, 100, 100),
           rx=5, stroke=ink, sw=2.5)
    s.poly([(10, 20), (24, 14), (14, 60)], "#ffffff", opacity=0.6)  # shine
    s.poly([(W - 16, H - 40), (W - 10, H - 50), (W - 12, H - 14)], "#ffffff", opacity=0.4)
    s.path("M40 40l-8 18l10 10l-6 22", "none", "#e8f4ff", 1.6)
    s.path(f"M2 14Q2 2 14 2L{W - 14} 2Q{W - 2} 2 {W - 2} 14Q{W / 2} 22 2 14Z", "#ffffff", ink, 2)
    return s


# ---- night ----

def night_sky(rng):
    s = sky_svg()
    sky_gradient(s, [(0, "#0e1642"), (0.5, "#23306e"), (0.8, "#45448c"), (1, "#6a5a9e")])
    for _ in range(wide(170)):
        y = SKY_H * 0.78 * rng.random() ** 0.8
        x = rng.uniform(SKY_LEFT, SKY_RIGHT)
        r = rng.uniform(0.8, 2.2)
        s.circle(x, y, r, rng.choice(["#ffffff", "#fff3c4", "#cfe0ff"]), opacity=rng.uniform(0.4, 1.0))
    for _ in range(wide(12)):
        sparkle(s, rng.uniform(SKY_LEFT, SKY_RIGHT), rng.uniform(110, 420), rng.uniform(5, 9), "#fff6d6", 0.9)
    s.path("M420 150L560 200", "none", s.linear([(0, "#ffffff", 0), (1, "#fff6d6", 0.9)], 0, 0, 100, 0), 3)
    sparkle(s, 562, 201, 9, "#fffbe6")
    # the moon with its glow and craters
    glow(s, 1040, 190, 200, "#cfd8ff", 0.5)
    s.circle(1040, 190, 56, "#fff4d2")
    for dx, dy, r in ((-18, -14, 11), (16, 10, 14), (-10, 24, 7), (22, -22, 6)):
        s.circle(1040 + dx, 190 + dy, r, "#eadfb8")
    far = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 500, 80, 220)
    s.path(ridge_d(far, SKY_H), "#2f3778")
    mid = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 560, 50, 260)
    s.path(ridge_d(mid, SKY_H), "#283066")
    # a little village with lit windows on the middle hills
    for x in (240, 300, 350, 860, 915):
        y = height_at(mid, x) + 12
        w, h = rng.uniform(30, 40), rng.uniform(26, 34)
        s.rect(x - w / 2, y - h, w, h, "#1e2552")
        s.poly([(x - w / 2 - 4, y - h), (x, y - h - 20), (x + w / 2 + 4, y - h)], "#1a2049")
        s.rect(x - 5, y - h + 9, 9, 9, "#ffd36b")
    for x in range(SKY_LEFT + 40, SKY_RIGHT, 70):
        y = height_at(mid, x) + 6
        pine(s, x + rng.uniform(-20, 20), y, rng.uniform(36, 60), "#1c2450", trunk="#1c2450")
    near = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 600, 22, 180)
    s.path(ridge_d(near, SKY_H), "#223a5a")
    for _ in range(wide(24)):  # fireflies
        x = rng.uniform(SKY_LEFT, SKY_RIGHT)
        y = rng.uniform(470, 590)
        glow(s, x, y, 9, "#e9ff7a", 0.9)
        s.circle(x, y, 1.6, "#f6ffc0")
    return s


def night_floor(rng):
    s = Svg(FLOOR_W, FLOOR_H)
    L = FLOOR_LINE
    s.rect(0, L + 8, FLOOR_W, FLOOR_H - L - 8, s.linear([(0, "#3a3152"), (1, "#1c1830")]))
    for _ in range(80):
        x, y = rng.uniform(0, FLOOR_W), rng.uniform(L + 26, FLOOR_H - 8)
        rx = rng.uniform(4, 10)
        s.ellipse(x, y, rx, rx * 0.6, rng.choice(["#4a4066", "#2c2544", "#54497a"]))
    s.rect(0, L - 2, FLOOR_W, 14, s.linear([(0, "#3f8a6e"), (1, "#2a5e52")]))
    blades = [(0, L)]
    x = 0
    while x < FLOOR_W:
        x += rng.uniform(6, 11)
        blades.append((x, L - rng.uniform(5, 15)))
        x += rng.uniform(5, 9)
        blades.append((x, L - rng.uniform(0, 3)))
    blades += [(FLOOR_W, L), (FLOOR_W, L + 4), (0, L + 4)]
    s.poly(blades, "#4fa283")
    s.rect(0, L + 10, FLOOR_W, 3, "#1f4a40")
    for _ in range(26):  # glowing mushrooms
        x = rng.uniform(0, FLOOR_W)
        glow(s, x, L + 2, 16, "#7ff0ff", 0.6)
        s.rect(x - 1.5, L + 1, 3, 8, "#d8f6ff")
        s.path(f"M{num(x - 6)} {L + 2}Q{num(x)} {L - 8} {num(x + 6)} {L + 2}Z", "#6fe6ff")
    return s


def night_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    W, H = PLATFORM_W, PLATFORM_H
    ink = "#0f0c22"
    s.path(f"M2 6L{W - 2} 6L{W - 6} {H - 7}Q{W - 9} {H - 2} {W - 20} {H - 2}L20 {H - 2}Q9 {H - 2} 6 {H - 7}Z",
           s.linear([(0, "#7a6fae"), (1, "#433a6e")]), ink, 2)
    for x in (26, 64, 100, 140, 176):  # block joints
        s.line(x, 12, x - 3, H - 5, "#2a2446", 1.6)
    s.rect(1, 1, W - 2, 10, s.linear([(0, "#6fd6b0"), (1, "#3d8f76")]), rx=4, stroke=ink, sw=2)  # moss
    for x in range(10, W - 6, 14):
        s.poly([(x, 10), (x + 7, 10), (x + 3.5, 15)], "#3d8f76")
    for x in (36, 118, 166):
        s.circle(x, 20, 2.2, "#b4ffef")
    s.line(8, 3.5, W - 8, 3.5, "#b4f5dc", 1.5)
    return s


def night_block():
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    ink = "#0f0c22"
    s.rect(3, 4, W - 6, H - 6, s.linear([(0, "#8378b8"), (0.5, "#635a98"), (1, "#443b6e")], 0, 0, 100, 0),
           rx=5, stroke=ink, sw=2.5)
    for y in (36, 72, 108):
        s.line(5, y, W - 5, y, "#2a2446", 2)
    s.line(36, 4, 36, 36, "#2a2446", 2)
    s.line(24, 72, 24, 108, "#2a2446", 2)
    s.line(48, 36, 48, 72, "#2a2446", 2)
    glow(s, W / 2, 90, 22, "#7ff0ff", 0.6)
    s.path(f"M{W / 2} 80l7 10l-7 10l-7 -10Z", "#b4fff4")  # a glowing rune
    s.line(8, 7, W - 8, 7, "#8f86c4", 2)
    return s


# ---- castle ----

def crenellated(s, x0, x1, top, bottom, merlon, fill):
    s.rect(x0, top, x1 - x0, bottom - top, fill)
    x = x0
    while x < x1:
        s.rect(x, top - merlon * 0.8, merlon, merlon * 0.8 + 1, fill)
        x += merlon * 2


def tower(s, x, w, top, bottom, wall, roof, flag):
    s.rect(x - w / 2, top, w, bottom - top, wall)
    s.poly([(x - w / 2 - 8, top + 2), (x, top - w * 1.1), (x + w / 2 + 8, top + 2)], roof)
    s.line(x, top - w * 1.1, x, top - w * 1.1 - 26, "#5a4a4a", 2.5)
    s.poly([(x, top - w * 1.1 - 26), (x + 24, top - w * 1.1 - 20), (x, top - w * 1.1 - 14)], flag)
    for k in range(2):
        y = top + 22 + k * 44
        if y + 16 < bottom:
            s.rect(x - 4, y, 8, 16, "#4a4470", rx=4)


def castle_sky(rng):
    s = sky_svg()
    sky_gradient(s, [(0, "#3f4fa6"), (0.4, "#7f7fc8"), (0.7, "#eaa98c"), (1, "#f7cf9e")])
    glow(s, 640, 520, 360, "#ffe0a8", 0.6)
    for cx, cy, w in ((200, 160, 260), (700, 120, 200), (1120, 190, 280)):
        cloud(s, cx, cy, w, "#f6c6c0", 0.6)
    # the far keep on its hill
    hill = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 540, 30, 260)
    s.path(ridge_d(hill, SKY_H), "#8a7fae")
    far_wall, far_roof = "#a99fc6", "#b7708a"
    crenellated(s, 380, 900, 430, 560, 14, far_wall)
    for x, w, top in ((420, 52, 330), (560, 64, 270), (720, 70, 300), (870, 50, 350)):
        tower(s, x, w, top, 560, far_wall, far_roof, rng.choice(["#ffd35a", "#7fd0ff", "#ff8a8a"]))
    for x in range(410, 900, 46):
        s.rect(x, 470, 8, 18, "#7d74a4", rx=4)
    # the near curtain wall across the whole view, with hanging banners
    wall = "#8d86a8"
    crenellated(s, SKY_LEFT - 20, SKY_RIGHT + 20, 500, SKY_H, 30, wall)
    for row in range(6):
        y = 512 + row * 22
        off = 0 if row % 2 else 30
        for x in range(SKY_LEFT - off, SKY_RIGHT + 60, 60):
            s.rect(x + 1, y + 1, 58, 20, "none", stroke="#7a7396", sw=2)
    s.rect(SKY_LEFT - 20, 500, SKY_SPAN + 40, 6, "#a39cc0")
    for x, colour in ((150, "#c9463d"), (470, "#3d6cc9"), (820, "#c9463d"), (1140, "#3d6cc9")):
        s.line(x - 28, 522, x + 28, 522, "#5a4a3a", 4)
        s.path(f"M{x - 24} 522L{x + 24} 522L{x + 24} 600L{x} 584L{x - 24} 600Z", colour)
        s.path(f"M{x - 24} 530L{x + 24} 530", "none", "#ffd35a", 3)
        s.poly([(x, 546), (x + 10, 560), (x, 574), (x - 10, 560)], "#ffd35a")
    for x in (300, 660, 990):  # torches between the banners
        s.rect(x - 3, 545, 6, 16, "#5a4a3a")
        glow(s, x, 538, 26, "#ffb347", 0.8)
        s.path(f"M{x - 6} 545Q{x} 524 {x + 6} 545Z", "#ffd35a")
    return s


def castle_floor(rng):
    s = Svg(FLOOR_W, FLOOR_H)
    L = FLOOR_LINE
    s.rect(0, L, FLOOR_W, FLOOR_H - L, s.linear([(0, "#6d6684"), (1, "#3b3650")]))
    # cobbles in staggered rows, getting darker with depth
    y, row = L + 8, 0
    while y < FLOOR_H:
        h = 16 + row * 2
        x = -rng.uniform(0, 20)
        while x < FLOOR_W:
            w = rng.uniform(24, 40)
            shade = mix(rng.choice(["#a39cb8", "#958ead", "#b0a9c2"]), "#3b3650", min(0.6, row * 0.14))
            s.rect(x + 2, y + 2, w - 4, h - 4, shade, rx=6)
            s.rect(x + 5, y + 3, w - 12, 3, light(shade, 0.3), rx=1.5)
            x += w
        y += h
        row += 1
    s.rect(0, L - 4, FLOOR_W, 14, s.linear([(0, "#c8c1da"), (1, "#8f88aa")]))  # the kerb along the line
    for x in range(0, FLOOR_W, 64):
        s.line(x, L - 4, x, L + 10, "#6d6684", 2)
    s.line(0, L - 3, FLOOR_W, L - 3, "#e2ddee", 2)
    for _ in range(40):  # tufts between the stones
        x = rng.uniform(0, FLOOR_W)
        s.poly([(x - 5, L + 12), (x - 2, L + 2), (x, L + 9), (x + 3, L + 1), (x + 5, L + 12)], "#6c9a4a")
    return s


def castle_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    W, H = PLATFORM_W, PLATFORM_H
    ink = "#2a1a10"
    # a timber beam on iron brackets
    s.rect(2, 2, W - 4, H - 12, s.linear([(0, "#c98a4a"), (1, "#8e5a2a")]), rx=4, stroke=ink, sw=2)
    s.line(8, 10, W - 8, 10, "#a86d35", 1.5)
    s.line(12, 18, W - 40, 18, "#a86d35", 1.5)
    s.line(6, 5, W - 6, 5, "#e6b078", 1.5)
    for x in (18, W - 18):
        s.path(f"M{x - 6} {H - 10}L{x + 6} {H - 10}L{x} {H - 2}Z", "#5d5a6e", ink, 1.5)
        s.rect(x - 6, 4, 12, H - 15, "#6e6a82", stroke=ink, sw=1.5)
        s.circle(x, 10, 2, "#c8c4d8")
    return s


def castle_block():
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    ink = "#3a2414"
    # warm sandstone, so the pillar stands out from the cool grey walls behind it
    s.rect(3, 3, W - 6, H - 5, s.linear([(0, "#c99a66"), (0.35, "#e0b887"), (1, "#b3834f")], 0, 0, 100, 0),
           rx=3, stroke=ink, sw=2.5)
    row = 0
    for y in range(16, H - 4, 18):  # bricks
        s.line(5, y, W - 5, y, "#92643a", 2)
        for x in ((24, 48) if row % 2 else (36,)):
            s.line(x, y - 18 if y > 16 else 14, x, y, "#92643a", 2)
        row += 1
    s.rect(1, 1, W - 2, 13, "#ead2ae", rx=3, stroke=ink, sw=2)  # capstone
    s.rect(1, H - 12, W - 2, 11, "#a8794a", rx=3, stroke=ink, sw=2)  # plinth
    s.line(8, 5, W - 8, 5, "#fff3dc", 2)
    return s


def castle_zzz():
    """A "Z" of sleep, in the castle's heraldry: a gilt letter with an ink outline, as on a banner.
    Drawn as a filled outline (nanosvg draws no text)."""
    n = PX
    s = Svg(n, n)
    ink = "#3a2414"
    u = n / 100
    pts = [(14, 12), (86, 12), (86, 28), (40, 72), (88, 72), (88, 88), (12, 88), (12, 72), (58, 28), (14, 28)]
    d = "M" + "L".join(f"{num(x * u)} {num(y * u)}" for x, y in pts) + "Z"
    s.path(d, s.linear([(0, "#ffe48a"), (0.5, "#f0c050"), (1, "#c8902a")]), ink, 5 * u)
    s.line(18 * u, 17 * u, 80 * u, 17 * u, "#fff6d0", 2.5 * u)
    return s


# ---- forest ----

def broadleaf(s, x, y, h, trunk, leaves, shade):
    """A tall forest tree standing at (x, y): a long trunk under a crown of overlapping puffs."""
    s.line(x, y, x, y - h * 0.6, trunk, h * 0.07)
    s.line(x, y - h * 0.42, x + h * 0.12, y - h * 0.58, trunk, h * 0.03)
    for dx, dy, r, colour in ((-0.17, -0.66, 0.2, shade), (0.17, -0.68, 0.19, shade), (0, -0.84, 0.22, shade),
                              (-0.1, -0.74, 0.19, leaves), (0.08, -0.8, 0.18, leaves)):
        s.circle(x + dx * h, y + dy * h, r * h, colour)


def mushroom(s, x, y, h, cap, spots="#ffffff"):
    s.rect(x - h * 0.14, y - h * 0.6, h * 0.28, h * 0.6, "#f3e6cf", rx=h * 0.1)
    s.path(f"M{num(x - h * 0.5)} {num(y - h * 0.52)}Q{num(x)} {num(y - h * 1.25)} {num(x + h * 0.5)} {num(y - h * 0.52)}Z", cap)
    for dx, dy in ((-0.22, -0.68), (0.12, -0.8), (0.3, -0.62)):
        s.circle(x + dx * h, y + dy * h, h * 0.07, spots)


def forest_sky(rng):
    s = sky_svg()
    sky_gradient(s, [(0, "#2a6a8e"), (0.45, "#6fa9bf"), (0.75, "#bcdcc9"), (1, "#d9ebcf")])
    glow(s, 980, 230, 240, "#fff6c8", 0.6)
    s.circle(980, 230, 30, "#fffbe6", opacity=0.9)
    for cx, cy, w in ((260, 180, 220), (640, 130, 160), (1200, 170, 170)):
        cloud(s, cx, cy, w, "#f4fbff", 0.6)
    # ranks of firs in the haze, paler the farther, taller than the meadow's trees
    for base, colour, size, gap in ((470, "#a6c8bd", 120, 0.3), (515, "#7fab98", 150, 0.34), (550, "#5a8c72", 170, 0.4)):
        x = SKY_LEFT - 20
        while x < SKY_RIGHT + 30:
            pine(s, x, base + rng.uniform(-10, 10), rng.uniform(size * 0.7, size * 1.2), colour, trunk=dark(colour, 0.2))
            x += rng.uniform(size * gap * 0.7, size * gap * 1.3)
        s.path(ridge_d(rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, base - 4, 8, 200), SKY_H), colour)  # the ground they stand on
    # sunbeams fanning down from the glow through the wood, fading out below
    beam = s.linear([(0, "#fff8d8", 0), (0.35, "#fff8d8", 0.22), (1, "#fff8d8", 0)])
    for a, w in ((100, 5), (112, 8), (126, 4), (140, 7)):
        r0, r1 = math.radians(a - w / 2), math.radians(a + w / 2)
        s.poly([(980, 230), (980 + math.cos(r0) * 520, 230 + math.sin(r0) * 520),
                (980 + math.cos(r1) * 520, 230 + math.sin(r1) * 520)], beam)
    mid = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 560, 20, 240)
    s.path(ridge_d(mid, SKY_H), "#3f7a4c")
    for x in (120, 430, 820, 1150):  # a few great trees in front
        broadleaf(s, x + rng.uniform(-40, 40), height_at(mid, x) + 24, rng.uniform(190, 230), "#4b3a2a", "#4a9248",
                  "#3a7840")
    near = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 592, 16, 150)
    s.path(ridge_d(near, SKY_H), "#356b3c")
    for _ in range(wide(24)):  # ferns and toadstools on the nearest bank
        x = rng.uniform(SKY_LEFT, SKY_RIGHT)
        y = height_at(near, x) + 8
        for k in range(5):
            a = math.radians(-150 + k * 30)
            s.path(f"M{num(x)} {num(y)}Q{num(x + math.cos(a) * 10)} {num(y + math.sin(a) * 22)} "
                   f"{num(x + math.cos(a) * 24)} {num(y + math.sin(a) * 16)}", "none", "#5fae58", 3)
    for x in (250, 620, 980, 1240):
        mushroom(s, x + rng.uniform(-30, 30), height_at(near, x) + 12, rng.uniform(20, 28), "#d9473a")
    return s


def forest_floor(rng):
    s = Svg(FLOOR_W, FLOOR_H)
    L = FLOOR_LINE
    s.rect(0, L + 8, FLOOR_W, FLOOR_H - L - 8, s.linear([(0, "#5a3d26"), (1, "#2e1e12")]))
    for _ in range(34):  # roots winding through the soil
        x, y = rng.uniform(0, FLOOR_W), rng.uniform(L + 16, L + 40)
        d = f"M{num(x)} {num(y)}"
        for _ in range(3):
            x += rng.uniform(20, 40)
            y += rng.uniform(4, 16)
            d += f"Q{num(x - 10)} {num(y - 14)} {num(x)} {num(y)}"
        s.path(d, "none", "#7a5634", rng.uniform(2.5, 4.5))
    for _ in range(70):
        x, y = rng.uniform(0, FLOOR_W), rng.uniform(L + 30, FLOOR_H - 8)
        rx = rng.uniform(4, 10)
        s.ellipse(x, y, rx, rx * 0.6, rng.choice(["#7a6a5a", "#6a4a30", "#8a7a66"]))
    # moss over the line, fallen leaves on it, ferns rising from it
    s.rect(0, L - 3, FLOOR_W, 14, s.linear([(0, "#4f9a3e"), (1, "#2f6a2a")]))
    x = 0
    while x < FLOOR_W:
        x += rng.uniform(10, 22)
        s.ellipse(x, L - 3, rng.uniform(8, 14), rng.uniform(4, 7), "#4f9a3e")
    for _ in range(140):
        x = rng.uniform(0, FLOOR_W)
        s.ellipse(x, L + rng.uniform(-1, 8), rng.uniform(3, 5), rng.uniform(1.5, 2.5),
                  rng.choice(["#d98a32", "#b8632a", "#e6b43c", "#8a4a22"]))
    for _ in range(30):
        x = rng.uniform(0, FLOOR_W)
        for k in range(4):
            a = math.radians(-155 + k * 43)
            s.path(f"M{num(x)} {L}Q{num(x + math.cos(a) * 8)} {num(L + math.sin(a) * 18)} "
                   f"{num(x + math.cos(a) * 18)} {num(L + math.sin(a) * 11)}", "none", "#6fbf52", 2.6)
    s.rect(0, L + 9, FLOOR_W, 3, "#24501f")
    for _ in range(14):
        mushroom(s, rng.uniform(0, FLOOR_W), L + 3, rng.uniform(9, 13), rng.choice(["#d9473a", "#c98a3a"]))
    return s


def forest_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    W, H = PLATFORM_W, PLATFORM_H
    ink = "#2a1c0e"
    # a fallen log, cut square at both ends, moss along its back
    s.rect(2, 7, W - 4, H - 9, s.linear([(0, "#9a6a3e"), (0.5, "#7a5030"), (1, "#4e321c")]), rx=4, stroke=ink, sw=2)
    for k, y in enumerate((15, 22, 28)):  # bark
        d = f"M8 {y}"
        for x in range(8, W - 30, 24):
            d += f"q6 {-2 + k} 12 0t12 0"
        s.path(d, "none", "#5a3a20", 1.6)
    for x in (20, W - 20):
        s.line(x, 9, x, H - 4, "#5a3a20", 1.6)
    s.path(f"M3 9Q3 1 12 2L{W - 12} 2Q{W - 3} 1 {W - 3} 9Q{W * 0.7} 13 {W / 2} 10Q{W * 0.3} 13 3 9Z",
           s.linear([(0, "#7fca52"), (1, "#4a9a3a")]), ink, 2)
    for x in (40, 104, 150):
        s.poly([(x, 10), (x + 8, 10), (x + 4, 16)], "#4a9a3a")
    s.line(12, 4.5, W - 12, 4.5, "#b8ea8a", 1.6)
    return s


def forest_block():
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    ink = "#2a1c0e"
    # a broken trunk: bark in long grooves, a mossy cap, a shelf fungus on its side
    s.rect(3, 6, W - 6, H - 8, s.linear([(0, "#6a4a2c"), (0.4, "#8e6440"), (1, "#50361f")], 0, 0, 100, 0),
           rx=4, stroke=ink, sw=2.5)
    for x, top, bottom in ((14, 20, 120), (26, 12, 80), (38, 40, 136), (50, 14, 100), (60, 60, 130)):
        s.line(x, top, x + 1, bottom, "#4a3018", 2)
    s.path("M40 96L62 96L60 104L42 104Z", "#e0b060", ink, 1.6)
    s.path("M44 112L62 112L60 118L46 118Z", "#d49a48", ink, 1.4)
    s.path(f"M2 12Q2 2 12 2L{W - 12} 2Q{W - 2} 2 {W - 2} 12Q{W - 12} 20 {W / 2} 16Q14 22 2 12Z",
           s.linear([(0, "#7fca52"), (1, "#4a9a3a")]), ink, 2)
    s.line(10, 5, W - 14, 5, "#b8ea8a", 1.6)
    return s


# ---- beach ----

def palm(s, x, y, h, lean, trunk, leaf):
    """A palm standing at (x, y), its trunk curving `lean` (a fraction of its height) aside."""
    tx, ty = x + lean * h, y - h
    s.path(f"M{num(x)} {num(y)}Q{num(x + lean * h * 0.1)} {num(y - h * 0.6)} {num(tx)} {num(ty)}", "none", trunk, h * 0.07)
    for k in range(5):  # rings on the trunk
        t = 0.15 + k * 0.17
        s.circle(x + lean * h * t * t, y - h * t, h * 0.04, dark(trunk, 0.15))
    for a, l in ((200, 0.5), (240, 0.42), (300, 0.44), (340, 0.5), (160, 0.4), (20, 0.38)):
        r = math.radians(a)
        ex, ey = tx + math.cos(r) * h * l, ty + math.sin(r) * h * l * 0.5 + h * 0.12
        mx, my = tx + math.cos(r) * h * l * 0.5, ty - h * 0.12 + math.sin(r) * h * 0.1
        s.path(f"M{num(tx)} {num(ty)}Q{num(mx)} {num(my)} {num(ex)} {num(ey)}", "none", leaf, h * 0.06)
    s.circle(tx, ty + h * 0.03, h * 0.04, "#6a4a2a")


def sailboat(s, x, y, w):
    s.path(f"M{num(x - w / 2)} {num(y)}L{num(x + w / 2)} {num(y)}L{num(x + w * 0.38)} {num(y + w * 0.18)}"
           f"L{num(x - w * 0.4)} {num(y + w * 0.18)}Z", "#b5523a")
    s.line(x, y, x, y - w * 0.9, "#6a4a3a", 2)
    s.poly([(x + 2, y - w * 0.86), (x + w * 0.42, y - 4), (x + 2, y - 4)], "#ffffff")
    s.poly([(x - 2, y - w * 0.7), (x - w * 0.3, y - 4), (x - 2, y - 4)], "#ffe6b0")


def beach_sky(rng):
    s = sky_svg()
    sky_gradient(s, [(0, "#1c6cc0"), (0.4, "#5cb0ea"), (0.62, "#bfe6fa"), (1, "#dff4ff")])
    glow(s, 1040, 200, 230, "#ffffff", 0.6)
    s.circle(1040, 200, 40, "#fffbe6")
    for cx, cy, w in ((170, 200, 240), (560, 150, 180), (800, 280, 150)):
        cloud(s, cx, cy, w, "#ffffff", 0.85, "#d6ecfb")
    birds(s, rng, 6, 380, 760, 250, 340, "#3a5f88")
    # the sea to the horizon, with a far island and a sail on it
    sea_top = 430
    s.ellipse(250, sea_top + 4, 150, 26, "#7fb89a")
    palm(s, 200, sea_top - 6, 46, 0.12, "#8a9a7a", "#6a9a70")
    palm(s, 262, sea_top - 10, 54, -0.1, "#8a9a7a", "#6a9a70")
    s.rect(SKY_LEFT, sea_top, SKY_SPAN, SKY_H - sea_top, s.linear([(0, "#4fb8d8"), (0.4, "#2fa4c4"), (1, "#3ac2c8")]))
    s.rect(SKY_LEFT, sea_top, SKY_SPAN, 3, "#a6e0f0")
    sailboat(s, 880, sea_top + 28, 56)
    for _ in range(wide(60)):  # waves and glitter on the water
        x, y = rng.uniform(SKY_LEFT, SKY_RIGHT), rng.uniform(sea_top + 10, 560)
        w = rng.uniform(10, 26) * (0.6 + (y - sea_top) / 200)
        s.path(f"M{num(x - w)} {num(y)}Q{num(x)} {num(y - 4)} {num(x + w)} {num(y)}", "none", "#bff0ff", 2, 0.7)
    for _ in range(16):
        sparkle(s, rng.uniform(900, 1200), rng.uniform(sea_top + 8, 520), rng.uniform(3, 6), "#ffffff", 0.85)
    # the surf, then the dry sand with its grasses and palms
    foam = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 100, 560, 10, 120)
    s.path(ridge_d(foam, SKY_H), "#e6fbff")
    sand = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 100, 580, 20, 200)
    s.path(ridge_d(sand, SKY_H), "#f2d9a2")
    for x, lean, h in ((90, 0.22, 150), (1130, -0.2, 170), (1220, 0.1, 120)):
        palm(s, x, height_at(sand, x) + 14, h, lean, "#a47a4a", "#3f9a52")
    for _ in range(wide(16)):
        x = rng.uniform(SKY_LEFT, SKY_RIGHT)
        y = height_at(sand, x) + 6
        for dx, hh in ((-6, 12), (0, 20), (6, 14)):
            s.line(x, y, x + dx, y - hh, "#9aac5a", 2)
    return s


def starfish(s, x, y, r, fill, turn=0):
    pts = []
    for k in range(10):
        a = math.radians(turn - 90 + k * 36)
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
    s.poly(pts, fill, dark(fill, 0.3), 1.2)


def beach_floor(rng):
    s = Svg(FLOOR_W, FLOOR_H)
    L = FLOOR_LINE
    s.rect(0, L, FLOOR_W, FLOOR_H - L, s.linear([(0, "#f6e0ad"), (0.35, "#ecc98a"), (1, "#c99a5a")]))
    s.rect(0, L + 64, FLOOR_W, FLOOR_H - L - 64, s.linear([(0, "#c99a5a", 0.3), (1, "#a87a44", 0.8)]))
    for _ in range(200):  # grains
        s.circle(rng.uniform(0, FLOOR_W), rng.uniform(L + 8, FLOOR_H - 4), rng.uniform(1, 2),
                 rng.choice(["#fff3d0", "#d8ae70", "#c49058"]), opacity=0.8)
    for _ in range(26):  # shells: little fans with ribs
        x, y, r = rng.uniform(0, FLOOR_W), rng.uniform(L + 16, FLOOR_H - 16), rng.uniform(5, 8)
        colour = rng.choice(["#fff4ea", "#ffd4c4", "#f6e6c8"])
        s.path(f"M{num(x)} {num(y + r * 0.6)}L{num(x - r)} {num(y - r * 0.3)}Q{num(x)} {num(y - r * 1.3)} "
               f"{num(x + r)} {num(y - r * 0.3)}Z", colour, "#b88a6a", 1)
        for k in (-0.5, 0, 0.5):
            s.line(x, y + r * 0.6, x + k * r, y - r * 0.6, "#c89a7a", 0.8)
    for _ in range(9):
        starfish(s, rng.uniform(0, FLOOR_W), rng.uniform(L + 22, FLOOR_H - 20), rng.uniform(7, 10),
                 rng.choice(["#f08a5a", "#f06a7a", "#f0b04a"]), rng.uniform(0, 72))
    # the dry crest at the line, a little ridged by the wind
    s.rect(0, L - 2, FLOOR_W, 7, "#fbecc4")
    x = 0
    while x < FLOOR_W:
        w = rng.uniform(30, 60)
        s.ellipse(x + w / 2, L - 2, w / 2, rng.uniform(2, 4), "#fbecc4")
        x += w * 0.8
    s.rect(0, L + 5, FLOOR_W, 2, "#e2bd7c")
    return s


def beach_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    W, H = PLATFORM_W, PLATFORM_H
    ink = "#3a2412"
    # jetty boards across two beams, a rope lashed round each end
    for x in (24, W - 24):
        s.rect(x - 6, 10, 12, H - 11, "#7a5232", stroke=ink, sw=1.5)
    s.rect(2, 3, W - 4, 16, s.linear([(0, "#e0b27a"), (1, "#b07a48")]), rx=3, stroke=ink, sw=2)
    for x in range(36, W - 20, 32):  # board joints and their nails
        s.line(x, 4, x, 18, "#8a5a32", 1.6)
        s.circle(x - 5, 8, 1.4, "#5a4a3a")
        s.circle(x + 5, 14, 1.4, "#5a4a3a")
    s.line(6, 6, W - 6, 6, "#f4d4a4", 1.4)
    for x in (24, W - 24):
        for k in range(3):
            s.line(x - 9, 20 + k * 4, x + 9, 22 + k * 4, "#e8d6a8", 2.4)
        s.line(x - 9, 20, x + 9, 30, "#b89a6a", 1)
    return s


def beach_block():
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    ink = "#5a3a1a"
    # a sandcastle tower: battlements, a slit window, shells pressed into its wall
    body = s.linear([(0, "#dcb276"), (0.4, "#f0d29a"), (1, "#c89a5a")], 0, 0, 100, 0)
    s.path(f"M4 {H - 2}L4 14L14 14L14 4L26 4L26 14L{W - 26} 14L{W - 26} 4L{W - 14} 4L{W - 14} 14"
           f"L{W - 4} 14L{W - 4} {H - 2}Z", body, ink, 2.5)
    for y in (40, 74, 108):
        s.line(6, y, W - 6, y + 1, "#c8985a", 1.6)
    s.rect(W / 2 - 5, 48, 10, 20, "#7a5232", rx=2)
    for x, y in ((18, 90), (54, 120), (22, 128)):
        s.path(f"M{x} {y + 4}L{x - 6} {y - 2}Q{x} {y - 9} {x + 6} {y - 2}Z", "#fff0e4", "#b88a6a", 1)
    s.line(9, 18, 9, H - 8, "#fbe6b8", 2)
    return s


# ---- volcano ----

def volcano_sky(rng):
    s = sky_svg()
    sky_gradient(s, [(0, "#2a1232"), (0.4, "#5a1f3e"), (0.72, "#b8442e"), (1, "#f08a3c")])
    # the mountain, its crater aglow and a plume of smoke leaning away
    cx, top = 420, 300
    glow(s, cx, top, 240, "#ff8a3a", 0.55)
    for k in range(5):  # the plume: puffs growing and blown right as they rise, under the score line
        w = 120 + k * 40
        cloud(s, cx + 40 + k * 80, top - 50 - k * 26, w, mix("#7a4a5a", "#4a2a44", k / 5), 0.7 - k * 0.08)
    s.poly([(cx - 420, 560), (cx - 60, top + 6), (cx + 60, top + 6), (cx + 440, 560)], "#4a2a3c")
    s.poly([(cx + 20, top + 6), (cx + 60, top + 6), (cx + 440, 560), (cx + 120, 560)], "#3a2030")  # its shaded side
    s.poly([(cx - 60, top + 6), (cx + 60, top + 6), (cx + 40, top + 20), (cx - 44, top + 18)], "#ff9a3a")
    for d in ("M{0} {1}q-20 60 -60 110t-70 140", "M{0} {1}q30 70 20 120t60 140"):  # lava down its sides
        path = d.format(cx - 10, top + 16)
        s.path(path, "none", "#ff5a1a", 22, 0.25)
        s.path(path, "none", "#ff8a2a", 9)
        s.path(path, "none", "#ffd06a", 3)
    for _ in range(wide(50)):  # embers drifting up
        x = rng.uniform(SKY_LEFT, SKY_RIGHT)
        y = rng.uniform(110, 520)
        s.circle(x, y, rng.uniform(1.2, 2.8), rng.choice(["#ffb04a", "#ff7a3a", "#ffd27a"]), opacity=rng.uniform(0.5, 0.95))
    # a far ridge of cones, then the dark basalt, cracked with light
    for x0, w, h in ((780, 260, 120), (1010, 320, 160), (-60, 240, 90)):
        s.poly([(x0, 560), (x0 + w * 0.45, 560 - h), (x0 + w * 0.55, 560 - h), (x0 + w, 560)], "#3a2232")
    mid = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 540, 30, 220)
    s.path(ridge_d(mid, SKY_H), "#2e1a28")
    for x in (140, 520, 860, 1180):  # fissures across the basalt
        y = height_at(mid, x) + 20
        d = f"M{num(x - 60)} {num(y)}"
        for k in range(6):
            d += f"L{num(x - 60 + (k + 1) * 20)} {num(y + (6 if k % 2 else -2) + rng.uniform(-3, 3))}"
        s.path(d, "none", "#ff5a1a", 8, 0.3)
        s.path(d, "none", "#ffb04a", 2.4)
    near = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 40, 590, 16, 170)
    s.path(ridge_d(near, SKY_H), "#24141e")
    for x in (230, 700, 1100):  # pools of lava on the near slope
        y = height_at(near, x) + 14
        glow(s, x, y, 60, "#ff8a3a", 0.5)
        s.ellipse(x, y, 36, 7, "#ffb04a")
        s.ellipse(x, y, 20, 3.5, "#ffe08a")
    return s


def volcano_floor(rng):
    s = Svg(FLOOR_W, FLOOR_H)
    L = FLOOR_LINE
    s.rect(0, L, FLOOR_W, FLOOR_H - L, s.linear([(0, "#4a3038"), (0.4, "#33202a"), (1, "#1c1018")]))
    for _ in range(60):  # cooled stones
        x, y = rng.uniform(0, FLOOR_W), rng.uniform(L + 20, FLOOR_H - 8)
        rx = rng.uniform(5, 12)
        s.ellipse(x, y, rx, rx * 0.6, rng.choice(["#5a4048", "#3e2a34", "#624a52"]))
    for _ in range(16):  # cracks with the lava showing through
        x, y = rng.uniform(0, FLOOR_W), rng.uniform(L + 18, L + 50)
        d = f"M{num(x)} {num(y)}"
        for k in range(6):
            d += f"l{num(rng.uniform(14, 30))} {num(rng.uniform(-6, 6) + (4 if k % 2 else -4))}"
        s.path(d, "none", "#ff6a2a", 7, 0.35)
        s.path(d, "none", "#ffb04a", 2.4)
    # the crust along the line: rough rock, lit orange from below
    crust = [(0, L + 6)]
    x = 0
    while x < FLOOR_W:
        x += rng.uniform(10, 24)
        crust.append((x, L - rng.uniform(0, 6)))
    crust += [(FLOOR_W, L), (FLOOR_W, L + 10), (0, L + 10)]
    s.poly(crust, "#5a3e46")
    s.rect(0, L + 8, FLOOR_W, 3, "#e8642a")
    s.rect(0, L + 11, FLOOR_W, 2, "#7a2a1e")
    for _ in range(30):  # embers on the crust
        s.circle(rng.uniform(0, FLOOR_W), L + rng.uniform(-2, 6), rng.uniform(1.2, 2.2), "#ffb04a")
    return s


def volcano_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    W, H = PLATFORM_W, PLATFORM_H
    ink = "#140a10"
    # a slab of basalt, seamed with glowing lava, its top dusted with pale ash so it shows on the dark
    s.path(f"M2 5L{W - 2} 5L{W - 6} {H - 7}Q{W - 9} {H - 2} {W - 20} {H - 2}L20 {H - 2}Q9 {H - 2} 6 {H - 7}Z",
           s.linear([(0, "#7a5a62"), (0.6, "#4a3038"), (1, "#e0602a")]), ink, 2)
    for d in ("M20 12l14 6l12 -2l10 8", "M90 10l-6 9l12 7l10 -4", "M136 13l16 4l10 8l14 -2"):
        s.path(d, "none", "#ff6a2a", 6, 0.5)
        s.path(d, "none", "#ffd06a", 2.2)
    s.rect(1, 1, W - 2, 9, s.linear([(0, "#d8ccc8"), (1, "#9a8a8a")]), rx=3, stroke=ink, sw=2)
    s.line(8, 3.5, W - 8, 3.5, "#f4eeea", 1.4)
    return s


def volcano_block():
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    ink = "#140a10"
    # a column of basalt in its six-sided joints, a seam of lava down it
    # lighter than the slopes behind it, and lit red from below
    s.rect(3, 4, W - 6, H - 6, s.linear([(0, "#5a4048"), (0.35, "#86686e"), (1, "#4a3038")], 0, 0, 100, 0),
           rx=4, stroke=ink, sw=2.5)
    s.rect(4, H - 40, W - 8, 37, s.linear([(0, "#e0602a", 0), (1, "#e0602a", 0.7)]), rx=3)
    for x in (22, 48):
        s.line(x, 10, x, H - 6, "#3a262e", 2)
    for y, x0, x1 in ((40, 5, 22), (66, 22, 48), (96, 48, W - 5), (110, 5, 22)):
        s.line(x0, y, x1, y + 3, "#3a262e", 2)
    d = "M36 14l-6 18l8 14l-5 20l7 16l-6 22l4 20"
    s.path(d, "none", "#ff6a2a", 7, 0.4)
    s.path(d, "none", "#ffb04a", 2.4)
    s.rect(1, 1, W - 2, 11, s.linear([(0, "#d8ccc8"), (1, "#9a8a8a")]), rx=3, stroke=ink, sw=2)
    s.line(7, 4, W - 7, 4, "#f4eeea", 1.6)
    return s


# ---- cave ----

def crystal(s, x, y, h, fill, tilt=0):
    """A pointed crystal standing at (x, y), leaning `tilt` pixels at its tip."""
    w = h * 0.22
    s.poly([(x - w, y), (x - w + tilt * 0.3, y - h * 0.7), (x + tilt, y - h), (x + w + tilt * 0.3, y - h * 0.7), (x + w, y)], fill)
    s.poly([(x, y), (x + tilt * 0.3, y - h * 0.7), (x + tilt, y - h), (x + w + tilt * 0.3, y - h * 0.7), (x + w, y)],
           dark(fill, 0.25))
    s.line(x - w * 0.5, y - 4, x - w * 0.4 + tilt * 0.3, y - h * 0.6, light(fill, 0.5), 1.5)


def cave_sky(rng):
    s = sky_svg()
    sky_gradient(s, [(0, "#120c22"), (0.3, "#231a40"), (0.7, "#35295a"), (1, "#3f3266")])
    for x, y, r, colour in ((220, 430, 260, "#5fe0f0"), (640, 380, 300, "#d070e0"), (1060, 420, 260, "#7a6aff")):
        glow(s, x, y, r, colour, 0.3)
    # the far wall: columns where the roof meets the floor, teeth hanging between them
    for x0, w in ((90, 80), (470, 60), (820, 100), (1180, 70)):
        s.path(f"M{x0} 0L{x0 + w} 0Q{x0 + w * 0.6} 260 {x0 + w * 0.9} {SKY_H}L{x0 + w * 0.1} {SKY_H}"
               f"Q{x0 + w * 0.4} 260 {x0} 0Z", "#2e2450")
        s.path(f"M{x0 + w * 0.15} 0Q{x0 + w * 0.5} 260 {x0 + w * 0.25} {SKY_H}", "none", "#44387a", 3)
    x = SKY_LEFT
    while x < SKY_RIGHT:
        w, h = rng.uniform(18, 40), rng.uniform(90, 210)
        s.poly([(x, 0), (x + w, 0), (x + w * 0.5, h)], "#2a2048")
        s.line(x + w * 0.3, 10, x + w * 0.45, h * 0.8, "#3e3270", 2)
        x += rng.uniform(70, 150)
    # the roof itself, dark and low-toothed, under the score line
    roof = [(x, rng.uniform(24, 50)) for x in range(SKY_LEFT - 40, SKY_RIGHT + 80, 60)]
    s.path(ridge_d(roof, 0), "#140e26")
    x = SKY_LEFT - 10
    while x < SKY_RIGHT + 20:
        w = rng.uniform(24, 50)
        s.poly([(x, 20), (x + w, 20), (x + w * 0.5, height_at(roof, x + w / 2) + rng.uniform(14, 34))], "#140e26")
        x += w * 0.9
    far = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 100, 490, 50, 200)
    s.path(ridge_d(far, SKY_H), "#3e3266")
    x = SKY_LEFT
    while x < SKY_RIGHT:
        x += rng.uniform(50, 140)
        y = height_at(far, x) + 12
        colour = rng.choice(["#5fc8e0", "#b86ad8", "#7a6ae8"])
        glow(s, x, y - 16, 40, colour, 0.35)
        for dx, h, t in ((-9, 26, -5), (0, 44, 1), (9, 30, 6)):
            crystal(s, x + dx, y, h * rng.uniform(0.8, 1.2), colour, t)
    # a still pool, lit from below
    mid = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 100, 540, 20, 220)
    s.path(ridge_d(mid, SKY_H), "#30265a")
    glow(s, 680, 560, 200, "#5fe0f0", 0.35)
    s.ellipse(680, 560, 320, 26, "#2f6f96")
    s.ellipse(680, 556, 260, 14, "#4fa8c8", opacity=0.6)
    for _ in range(12):
        x = rng.uniform(440, 920)
        y = 558 + rng.uniform(-8, 8)
        s.line(x - 16, y, x + 16, y, "#a6f0ff", 1.6, 0.7)
    near = rolling(rng, SKY_LEFT - 40, SKY_RIGHT + 100, 588, 20, 170)
    s.path(ridge_d(near, SKY_H), "#271f46")
    for x in (70, 300, 1040, 1220):
        y = height_at(near, x) + 12
        colour = rng.choice(["#6fe0f0", "#c07ae8"])
        glow(s, x, y - 26, 70, colour, 0.5)
        for dx, h, t in ((-16, 48, -8), (0, 80, 2), (16, 44, 9)):
            crystal(s, x + dx, y, h, colour, t)
    for _ in range(wide(70)):  # glow-worms on the walls
        x, y = rng.uniform(SKY_LEFT, SKY_RIGHT), rng.uniform(90, 470)
        s.circle(x, y, rng.uniform(1, 2.4), rng.choice(["#bff8ff", "#e8c8ff"]), opacity=rng.uniform(0.4, 0.9))
    return s


def cave_floor(rng):
    s = Svg(FLOOR_W, FLOOR_H)
    L = FLOOR_LINE
    s.rect(0, L, FLOOR_W, FLOOR_H - L, s.linear([(0, "#4a4066"), (0.35, "#342c4c"), (1, "#1a1528")]))
    for _ in range(80):
        x, y = rng.uniform(0, FLOOR_W), rng.uniform(L + 18, FLOOR_H - 8)
        rx = rng.uniform(5, 12)
        s.ellipse(x, y, rx, rx * 0.6, rng.choice(["#564a78", "#3a3054", "#5e5484"]))
    for _ in range(22):  # crystal veins in the rock
        x, y = rng.uniform(0, FLOOR_W), rng.uniform(L + 30, FLOOR_H - 20)
        colour = rng.choice(["#6fd8f0", "#c07ae8"])
        s.poly([(x - 6, y + 3), (x, y - 8), (x + 7, y + 2), (x + 1, y + 7)], colour, opacity=0.8)
    # the rock's edge at the line, and crystals growing from it
    s.rect(0, L - 2, FLOOR_W, 10, s.linear([(0, "#7a6ea4"), (1, "#4e4472")]))
    s.line(0, L - 1, FLOOR_W, L - 1, "#a498d0", 2)
    x = 0
    while x < FLOOR_W:
        x += rng.uniform(60, 160)
        colour = rng.choice(["#6fe0f0", "#c07ae8", "#8a7aff"])
        glow(s, x, L - 4, 22, colour, 0.35)
        for dx, h, t in ((-6, 14, -3), (0, 22, 1), (6, 12, 4)):
            crystal(s, x + dx, L + 2, h, colour, t)
    s.rect(0, L + 8, FLOOR_W, 2, "#2a2244")
    return s


def cave_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    W, H = PLATFORM_W, PLATFORM_H
    ink = "#120e22"
    # a pale ledge of rock, rough underneath, with glowing crystals set along its face
    s.path(f"M2 4L{W - 2} 4L{W - 8} {H - 8}L{W - 30} {H - 2}L{W * 0.6} {H - 6}L{W * 0.35} {H - 2}L24 {H - 5}L6 {H - 9}Z",
           s.linear([(0, "#a296cc"), (1, "#5e5290")]), ink, 2)
    for x, colour in ((30, "#6fe0f0"), (78, "#e08af0"), (124, "#6fe0f0"), (168, "#e08af0")):
        s.poly([(x - 8, 21), (x, 10), (x + 8, 21), (x, 30)], colour, ink, 1.2)
        s.line(x - 3, 19, x, 13, "#ffffff", 1.2)
    s.rect(1, 1, W - 2, 8, "#c6bee6", rx=3, stroke=ink, sw=2)
    s.line(8, 3.5, W - 8, 3.5, "#eeeaff", 1.4)
    return s


def cave_block():
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    ink = "#120e22"
    # a great amethyst prism: facets in three shades, a bevelled top
    s.path(f"M4 {H - 2}L4 16L{W / 2} 3L{W - 4} 16L{W - 4} {H - 2}Z", "#9a62d0", ink, 2.5)
    s.path(f"M{W / 2} 3L{W - 4} 16L{W - 4} {H - 2}L{W / 2 + 6} {H - 2}L{W / 2 + 6} 18Z", "#7444aa")
    s.path(f"M4 16L{W / 2} 3L{W / 2 + 6} 18L{W / 2 + 6} {H - 2}L18 {H - 2}L18 22Z", "#b482e6")
    s.path(f"M4 16L{W / 2} 3L{W - 4} 16L{W - 4} {H - 2}L4 {H - 2}Z", "none", ink, 2.5)
    s.line(W / 2 + 6, 18, W / 2 + 6, H - 4, "#5a3088", 1.6)
    s.line(18, 22, 18, H - 4, "#d8b8f6", 1.6)
    s.line(10, 20, 10, 70, "#f0e0ff", 2)
    sparkle(s, 26, 44, 6, "#ffffff", 0.9)
    return s


# ---- the islands in the sky ----

def island(s, rng, x, y, w, grass, rock, trees=0, fall=False, temple=False):
    """A floating island: a grass top at height y, from x - w/2 to x + w/2, over a jagged rocky
    point with roots hanging from it."""
    h = w * 0.62
    if fall:  # a waterfall off its edge, thinning into spray
        s.rect(x + w * 0.2, y, w * 0.09, h * 1.8, s.linear([(0, "#f4fbff", 1), (0.7, "#e6f4ff", 0.6), (1, "#e6f4ff", 0)]))
        s.rect(x + w * 0.225, y, w * 0.02, h * 1.5, "#ffffff", opacity=0.8)
    under = [(x - w / 2, y), (x - w * 0.4, y + h * 0.28), (x - w * 0.22, y + h * 0.5), (x - w * 0.08, y + h),
             (x + w * 0.08, y + h * 0.72), (x + w * 0.28, y + h * 0.45), (x + w * 0.42, y + h * 0.22), (x + w / 2, y)]
    s.poly(under, rock)
    s.poly([(x - w * 0.08, y + h), (x + w * 0.08, y + h * 0.72), (x + w * 0.28, y + h * 0.45), (x + w * 0.42, y + h * 0.22),
            (x + w / 2, y), (x + w * 0.05, y)], dark(rock, 0.18))
    s.poly([(x - w / 2, y), (x + w / 2, y), (x + w * 0.45, y + h * 0.14), (x - w * 0.44, y + h * 0.16)], "#a07a5a")
    for k in range(4):  # roots
        rx = x - w * 0.3 + k * w * 0.2 + rng.uniform(-4, 4)
        ry = y + h * 0.2
        s.path(f"M{num(rx)} {num(ry)}q{num(rng.uniform(-6, 6))} {num(h * 0.3)} {num(rng.uniform(-4, 4))} {num(h * 0.55)}",
               "none", dark(rock, 0.3), max(1.2, w * 0.012))
    if temple:  # a little shrine of white columns
        for k in range(3):
            s.rect(x + w * (0.08 + k * 0.1), y - w * 0.2, w * 0.035, w * 0.2, "#fbf6ff")
        s.poly([(x + w * 0.04, y - w * 0.2), (x + w * 0.35, y - w * 0.2), (x + w * 0.195, y - w * 0.29)], "#fbf6ff")
        s.rect(x + w * 0.04, y - w * 0.215, w * 0.31, w * 0.03, "#f0c050")
    for k in range(trees):
        tx = x - w * 0.38 + k * w * 0.28 + rng.uniform(-4, 4)
        tree(s, tx, y - w * 0.01, w * 0.3, dark(rock, 0.25), light(grass, 0.15), grass)
    s.rect(x - w / 2 - 3, y - w * 0.04, w + 6, w * 0.08, grass, rx=w * 0.035)
    for k in range(int(w / 14)):
        gx = x - w / 2 + 4 + k * 14
        s.poly([(gx, y + w * 0.03), (gx + 7, y + w * 0.03), (gx + 3.5, y + w * 0.03 + 6)], dark(grass, 0.15))


def sky_sky(rng):
    s = sky_svg()
    sky_gradient(s, [(0, "#34509e"), (0.35, "#6f78c8"), (0.62, "#e6a0c0"), (0.85, "#ffd0a8"), (1, "#ffe6c0")])
    # dawn over a sea of cloud
    glow(s, 300, 470, 300, "#fff0c0", 0.75)
    s.circle(300, 470, 46, "#fff8e0")
    for _ in range(wide(40)):  # the last stars, high up
        s.circle(rng.uniform(SKY_LEFT, SKY_RIGHT), rng.uniform(100, 260), rng.uniform(0.8, 1.8), "#ffffff", opacity=rng.uniform(0.4, 0.9))
    for cx, cy, w in ((760, 170, 220), (1160, 240, 180), (110, 250, 150)):
        cloud(s, cx, cy, w, "#ffe6f0", 0.6)
    island(s, rng, 560, 270, 64, "#a8dca0", "#c2aec4")
    island(s, rng, 1010, 320, 110, "#9ad88a", "#b8a0b8", 1, True)
    birds(s, rng, 5, 600, 860, 300, 370, "#5a4a8a")
    island(s, rng, 720, 385, 200, "#6cc46a", "#9a7a8a", 2, True, True)
    island(s, rng, 150, 370, 130, "#6cc46a", "#9a7a8a", 3)
    # the sea of cloud in rolling banks, deeper in colour the nearer, so the cloud floor stands out
    for base, colour, step in ((505, "#fbe2ec", 90), (540, "#f2cfe2", 110), (572, "#e6bed8", 130)):
        x = SKY_LEFT - 60
        while x < SKY_RIGHT + 60:
            w = rng.uniform(step * 1.3, step * 2)
            s.ellipse(x, base, w * 0.5, w * 0.22, colour)
            x += step
        s.rect(SKY_LEFT, base, SKY_SPAN, SKY_H - base, colour)
    for _ in range(wide(12)):
        sparkle(s, rng.uniform(SKY_LEFT, SKY_RIGHT), rng.uniform(300, 500), rng.uniform(3, 5), "#fffbe6", 0.8)
    return s


def sky_floor(rng):
    s = Svg(FLOOR_W, FLOOR_H)
    L = FLOOR_LINE
    # a bank of cloud to stand on: puffs above the line, solid from it down, lilac in its depths
    s.rect(0, L, FLOOR_W, FLOOR_H - L, s.linear([(0, "#ffffff"), (0.4, "#f0e4f6"), (1, "#c8b4e0")]))
    x = -10
    while x < FLOOR_W + 10:
        r = rng.uniform(12, 22)
        s.circle(x, L + r * 0.55, r, "#ffffff")
        x += r * rng.uniform(1.1, 1.6)
    for _ in range(40):  # deeper puffs, shaded
        x, y, r = rng.uniform(0, FLOOR_W), rng.uniform(L + 40, FLOOR_H - 10), rng.uniform(14, 26)
        s.circle(x, y, r, rng.choice(["#e6d8f0", "#dccbea", "#f4ecfa"]), opacity=0.8)
    s.rect(0, L + 10, FLOOR_W, 2, "#f6d8a8", opacity=0.6)  # the dawn on its top
    for _ in range(30):
        sparkle(s, rng.uniform(0, FLOOR_W), rng.uniform(L + 4, L + 30), rng.uniform(2.5, 4), "#ffe6a8", 0.9)
    return s


def sky_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    W, H = PLATFORM_W, PLATFORM_H
    ink = "#3a2a4a"
    # a marble lintel with a band of gold and cloud curling under its ends
    s.rect(2, 2, W - 4, H - 12, s.linear([(0, "#fbf6ff"), (0.6, "#e2d6ee"), (1, "#c2b2d6")]), rx=3, stroke=ink, sw=2)
    s.rect(4, 10, W - 8, 5, "#f0c050", stroke="#b08a2a", sw=1)
    for x in range(20, W - 10, 26):
        s.line(x, 17, x, H - 12, "#cfc0e0", 1.4)
    s.line(8, 5, W - 8, 5, "#ffffff", 1.6)
    for x in (14, W - 14):
        s.ellipse(x, H - 8, 14, 6, "#ffffff", opacity=0.9)
        s.ellipse(x + (8 if x < W / 2 else -8), H - 6, 10, 5, "#f4ecfa", opacity=0.9)
    return s


def sky_block():
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    ink = "#3a2a4a"
    # a marble column: base, fluted shaft, a capital with a gold ring
    s.rect(12, 14, W - 24, H - 28, s.linear([(0, "#d6c8e6"), (0.4, "#fbf6ff"), (1, "#bcaad2")], 0, 0, 100, 0),
           stroke=ink, sw=2)
    for x in (21, 30, 39, 48):
        s.line(x + 1, 18, x + 1, H - 18, "#c4b4da", 2)
    s.rect(3, 2, W - 6, 12, "#f4eefa", rx=3, stroke=ink, sw=2)
    s.rect(8, 14, W - 16, 5, "#f0c050", stroke="#b08a2a", sw=1)
    s.rect(3, H - 14, W - 6, 12, "#e6dcf0", rx=3, stroke=ink, sw=2)
    s.line(8, 5, W - 8, 5, "#ffffff", 1.6)
    return s


# ---- the sky zone ----

def skyband():
    s = Svg(BAND_W, BAND_H)
    # A soft glow rising from the zone's lower edge and a faint rainbow ribbon along it: it marks
    # where the bonus starts without fighting the score line drawn over the band.
    s.rect(0, 0, BAND_W, BAND_H, s.linear([(0, "#ffffff", 0), (0.6, "#fff6d0", 0.15), (1, "#fff6d0", 0)]))
    ribbon = [(0, "#ff6b6b", 0), (0.15, "#ff6b6b", 0.35), (0.33, "#ffc94d", 0.4), (0.5, "#8fe07c", 0.35),
              (0.68, "#5db4f7", 0.35), (0.85, "#b197fc", 0.3), (1, "#b197fc", 0)]
    s.rect(0, BAND_H - 34, BAND_W, 32, s.linear(ribbon))
    rng = random.Random(7)
    x = 0
    while x < BAND_W:  # a few sparkles riding on the ribbon
        x += rng.uniform(90, 200)
        sparkle(s, x, BAND_H - rng.uniform(14, 34), rng.uniform(3, 5.5), "#fffbe6", 0.8)
    return s


# ---- things that move: sliding blocks and gates, in each theme's stone ----

TRACK_W, TRACK_H = 4 * PX, round(0.36 * PX)

# light, body, shade, ink, accent (inlay, arrows, glow of a gate about to shut)
MECH = {
    "meadow": ("#e6d8b0", "#c2ab7a", "#8a7550", "#3e3320", "#f0c040"),
    "forest": ("#c49a66", "#8a6438", "#5e4224", "#2a1c10", "#9ad060"),
    "beach": ("#f6e4b8", "#d8bd86", "#a8885a", "#5a4426", "#3ab0d8"),
    "desert": ("#f6d3a0", "#e8b277", "#b87242", "#5a3416", "#2a9cb0"),
    "volcano": ("#9a8a8a", "#5a4048", "#3a262e", "#140a10", "#ff6a2a"),
    "cave": ("#c8a2ee", "#9a62d0", "#6a3ca0", "#120e22", "#f4e4ff"),
    "snow": ("#f6faff", "#c8daf0", "#8eaed0", "#2a3a56", "#5ab8f0"),
    "castle": ("#d0c8bc", "#9a9288", "#6a6258", "#2a2620", "#d04848"),
    "night": ("#7a80b8", "#4a5088", "#2e3260", "#0e1030", "#f0d060"),
    "sky": ("#fbf6ff", "#e2d6ee", "#b8a6d0", "#3a2a4a", "#f0c050"),
}


def chevrons(s, x, y, size, colour, up=True):
    """Two arrowheads pointing away from each other about (x, y): it slides both ways."""
    k = -1 if up else 1
    for d in (-1, 1):
        tip = y + d * k * size * 1.6
        s.path(f"M{num(x - size)} {num(tip - d * k * size * 0.8)}L{num(x)} {num(tip)}L{num(x + size)} {num(tip - d * k * size * 0.8)}",
               "none", colour, 3)


def mover_art(theme):
    hi, body, shade, ink, accent = MECH[theme]
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    s.rect(3, 4, W - 6, H - 8, s.linear([(0, shade), (0.3, light(body, 0.15)), (1, dark(body, 0.15))], 0, 0, 100, 0),
           rx=5, stroke=ink, sw=2.5)
    if theme == "desert":  # a sandstone slab: its strata, a carved eye inlaid in turquoise
        for y in (34, 62, 104, 122):
            s.line(6, y, W - 6, y + 2, "#b9774a", 2)
        s.ellipse(W / 2, 82, 16, 9, "#f6d3a0", ink, 2)
        s.circle(W / 2, 82, 5.5, accent, ink, 1.5)
        s.path(f"M{W / 2 - 16} 82q-4 10 -10 12", "none", ink, 2)
    elif theme == "volcano":  # a basalt slab split by a glowing seam
        d = "M36 16l-6 18l8 14l-5 22l7 16l-6 20l4 20"
        s.path(d, "none", accent, 7, 0.4)
        s.path(d, "none", "#ffb04a", 2.4)
    else:
        for y in (46, 98):
            s.line(7, y, W - 7, y, shade, 2)
        s.circle(W / 2, H / 2, 6, accent, ink, 1.5)
    chevrons(s, W / 2, H / 2, 7, light(accent, 0.3) if theme != "desert" else accent)
    for y in (1, H - 12):  # caps at both ends: it may slide either way
        s.rect(1, y, W - 2, 11, s.linear([(0, hi), (1, body)]), rx=3, stroke=ink, sw=2)
    return s


def track_art(theme):
    hi, body, shade, ink, accent = MECH[theme]
    s = Svg(TRACK_W, TRACK_H)
    W, H = TRACK_W, TRACK_H
    s.rect(2, 3, W - 4, H - 6, dark(shade, 0.35), rx=H / 2 - 3, opacity=0.55)  # the groove
    if theme == "desert":  # wooden sleepers under two iron rails
        for x in range(12, W - 6, 18):
            s.rect(x, 2, 7, H - 4, "#8a5a32", rx=1.5, stroke=ink, sw=1)
        rail = "#6a6a72"
    elif theme == "volcano":  # a lava channel between two rails
        s.rect(6, H / 2 - 2.5, W - 12, 5, accent, rx=2.5, opacity=0.8)
        s.rect(6, H / 2 - 1, W - 12, 2, "#ffd08a", rx=1)
        rail = "#86686e"
    else:
        for x in range(14, W - 6, 24):
            s.rect(x, 3, 5, H - 6, shade, rx=1.5)
        rail = body
    for y in (6, H - 6):
        s.line(6, y, W - 6, y, rail, 3)
        s.line(6, y, W - 6, y, ink, 0.8)
    for x in (7, W - 7):  # the stops at its ends
        s.circle(x, H / 2, H / 2 - 2, hi, ink, 2)
    return s


def gate_frame(s, theme, opacity=None):
    hi, body, shade, ink, accent = MECH[theme]
    W, H = BLOCK_W, BLOCK_H
    s.rect(0, 0, W, 12, s.linear([(0, hi), (1, shade)]), rx=3, stroke=ink, sw=2, opacity=opacity)  # lintel
    s.rect(0, H - 8, W, 8, shade, rx=2, stroke=ink, sw=2, opacity=opacity)  # sill


def gate_door(s, theme, opacity=None, glow=None):
    hi, body, shade, ink, accent = MECH[theme]
    W, H = BLOCK_W, BLOCK_H
    fill = s.linear([(0, glow), (0.5, light(glow, 0.4)), (1, glow)], 0, 0, 100, 0) if glow else \
        s.linear([(0, shade), (0.35, body), (1, dark(body, 0.2))], 0, 0, 100, 0)
    s.rect(6, 10, W - 12, H - 18, fill, rx=3, stroke=ink, sw=2.5, opacity=opacity)
    if theme == "volcano":  # a rock door held by iron bands, lava in its cracks
        d = "M24 18l8 20l-6 18l10 22l-6 20l6 26"
        s.path(d, "none", accent, 6, 0.45 if opacity is None else opacity * 0.45)
        s.path(d, "none", "#ffb04a", 2.2, opacity)
        for y in (40, 104):
            s.rect(6, y, W - 12, 7, "#2a2024", stroke=ink, sw=1.5, opacity=opacity)
    elif theme == "desert":  # a sandstone door carved with a sun
        s.circle(W / 2, 56, 11, hi, ink, 2, opacity)
        for k in range(8):
            a = k * math.pi / 4
            s.line(W / 2 + 14 * math.cos(a), 56 + 14 * math.sin(a), W / 2 + 20 * math.cos(a), 56 + 20 * math.sin(a),
                   ink, 2, opacity)
        for y in (90, 110):
            s.line(10, y, W - 10, y, "#b9774a", 2, opacity)
    else:
        for x in (24, 48):
            s.line(x, 14, x, H - 12, dark(body, 0.3), 2, opacity)
        s.circle(W - 16, H / 2, 4, accent, ink, 1.5, opacity)


def gate_art(theme):
    s = Svg(BLOCK_W, BLOCK_H)
    gate_door(s, theme)
    gate_frame(s, theme)
    return s


def gate_open_art(theme):
    hi, body, shade, ink, accent = MECH[theme]
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    # Where the door will come down: a faint ghost of it and a dashed edge, so the way reads as open.
    s.rect(6, 10, W - 12, H - 18, body, rx=3, opacity=0.12)
    for y in range(14, H - 12, 14):
        for x in (6, W - 6):
            s.line(x, y, x, y + 7, ink, 2, 0.5)
    gate_frame(s, theme)
    return s


def gate_warn_art(theme):
    hi, body, shade, ink, accent = MECH[theme]
    s = Svg(BLOCK_W, BLOCK_H)
    W, H = BLOCK_W, BLOCK_H
    # Every world warns in the same warm glow, its own accent mixed in: a door about to shut.
    warm = mix(accent, "#ff9a2a", 0.7)
    glow(s, W / 2, H / 2, W * 0.7, warm, 0.7)
    gate_door(s, theme, opacity=0.6, glow=warm)
    gate_frame(s, theme)
    return s


HINT_W, HINT_H = 360, 200


def hint_arrow(s, pts, colour="#ffffff"):
    """A throw's arc through `pts`, ending in an arrowhead."""
    d = f"M{num(pts[0][0])} {num(pts[0][1])}Q{num(pts[1][0])} {num(pts[1][1])} {num(pts[2][0])} {num(pts[2][1])}"
    s.path(d, "none", "#1a1a2a", 9)
    s.path(d, "none", colour, 5)
    (x1, y1), (x2, y2) = pts[1], pts[2]
    a = math.atan2(y2 - y1, x2 - x1)
    head = [(x2 + 14 * math.cos(a), y2 + 14 * math.sin(a)), (x2 + 12 * math.cos(a + 2.3), y2 + 12 * math.sin(a + 2.3)),
            (x2 + 12 * math.cos(a - 2.3), y2 + 12 * math.sin(a - 2.3))]
    s.poly(head, colour, "#1a1a2a", 2)


def hint_scene(theme):
    s = Svg(HINT_W, HINT_H)
    hi, body, shade, ink, accent = MECH[theme]
    s.rect(0, 0, HINT_W, HINT_H, s.linear([(0, "#5a8ad0"), (1, "#cfe4f8")]), rx=18)
    s.rect(0, 164, HINT_W, 36, dark(body, 0.2), rx=0)
    s.circle(44, 120, 15, "#e04a3a", "#1a1a2a", 2.5)  # the food
    s.circle(39, 115, 4, "#ffffff", opacity=0.7)
    # the dragon's open mouth, waiting on the right
    s.ellipse(318, 138, 26, 22, "#6cc46a", "#1a1a2a", 2.5)
    s.path("M296 132l-16 -6l16 18Z", "#b0303a", "#1a1a2a", 2)
    s.circle(322, 126, 4, "#1a1a2a")
    return s


def mover_hint():
    s = hint_scene("desert")
    hi, body, shade, ink, accent = MECH["desert"]
    s.rect(176, 18, 10, 146, dark(shade, 0.3), rx=5, opacity=0.6)  # its track, up and down
    s.rect(162, 30, 38, 76, s.linear([(0, shade), (0.4, hi), (1, body)], 0, 0, 100, 0), rx=5, stroke=ink, sw=2.5)
    for y in (12, 124):  # it slides both ways
        d = 1 if y > 100 else -1
        s.poly([(181, y + d * 10 + (0 if d > 0 else 10)), (171, y + (10 if d < 0 else 0)), (191, y + (10 if d < 0 else 0))],
               "#ffffff", "#1a1a2a", 2)
    hint_arrow(s, [(60, 120), (180, 120), (290, 134)])  # through the gap it leaves below
    return s


def gate_hint():
    s = hint_scene("volcano")
    s.rect(0, 164, HINT_W, 36, "#3a262e")
    s.rect(162, 30, 38, 134, "#ff6a2a", rx=4, opacity=0.25)  # the gate, open
    for y in range(34, 160, 14):
        s.line(162, y, 162, y + 7, "#140a10", 2.5)
        s.line(200, y, 200, y + 7, "#140a10", 2.5)
    s.rect(156, 20, 50, 12, "#86686e", rx=3, stroke="#140a10", sw=2)
    # a clock face: open, then shut, and round again
    s.circle(100, 46, 22, "#fff6e0", "#1a1a2a", 2.5)
    s.path("M100 46L100 24A22 22 0 0 1 122 46Z", "#8fe07c")
    s.path("M100 46L122 46A22 22 0 0 1 100 68Z", "#e0602a")
    s.line(100, 46, 112, 34, "#1a1a2a", 3)
    hint_arrow(s, [(60, 118), (180, 80), (290, 132)])  # through while it stands open
    return s


# A sky target: the zone's box (2 x 1.2 units as drawn) and the frame round it, in pixels.
TARGET_BOX = (2 * PX, round(1.2 * PX))
TARGET_FRAME = round(0.35 * PX)
TARGET_W, TARGET_H = TARGET_BOX[0] + 2 * TARGET_FRAME, TARGET_BOX[1] + 2 * TARGET_FRAME
# Each world's ring: the band, its ink, the stars on it and the glow of the gap. Bright stars
# outlined in ink read over every sky's deep top; the band takes the world's colour.
TARGET_STYLE = {
    "meadow": {"band": "#7bd35a", "ink": "#2f5a1e", "star": "#ffd84a", "glow": "#fff6c0"},
    "forest": {"band": "#4fae5c", "ink": "#1f4424", "star": "#ffe066", "glow": "#fff2b0", "leaves": "#2e8a3e"},
    "beach": {"band": "#4fd0e0", "ink": "#155a66", "star": "#ff9a6a", "glow": "#fff0d8"},
    "desert": {"band": "#f0b055", "ink": "#6a3a12", "star": "#ffe07a", "glow": "#fff3c8"},
    "volcano": {"band": "#ff7a2e", "ink": "#4a1406", "star": "#ffd23f", "glow": "#ffd9a0"},
    "cave": {"band": "#9a7cf0", "ink": "#2c1d5c", "star": "#7ef0ff", "glow": "#e0d8ff"},
    "snow": {"band": "#bfe6ff", "ink": "#2c5a80", "star": "#ffffff", "glow": "#eef8ff"},
    "castle": {"band": "#a45ad8", "ink": "#3a1458", "star": "#ffd23f", "glow": "#fbe8ff"},
    "night": {"band": "#5a78d8", "ink": "#141e4a", "star": "#fff3a0", "glow": "#dfe6ff"},
    "sky": {"band": "#ffffff", "ink": "#4a6a9a", "star": "#ffd23f", "glow": "#fffbe6", "clouds": True},
}


def star_points(cx, cy, r, inner=0.45, turn=-90):
    return [(cx + (r if k % 2 == 0 else r * inner) * math.cos(math.radians(turn + 36 * k)),
             cy + (r if k % 2 == 0 else r * inner) * math.sin(math.radians(turn + 36 * k))) for k in range(10)]


def skytarget(theme):
    """The gap to throw through: a glowing hoop round the target's box, studded with stars."""
    st = TARGET_STYLE[theme]
    s = Svg(TARGET_W, TARGET_H)
    cx, cy = TARGET_W / 2, TARGET_H / 2
    band = 9
    inset = TARGET_FRAME / 2  # the band runs through the middle of the frame
    w, h = TARGET_W - 2 * inset, TARGET_H - 2 * inset
    s.ellipse(cx, cy, w / 2, h / 2, s.radial([(0, st["glow"], 0.55), (0.7, st["glow"], 0.25), (1, st["glow"], 0)]))
    if st.get("clouds"):
        for x in (inset + 6, TARGET_W - inset - 6):
            cloud(s, x, TARGET_H - inset + 4, 58, "#ffffff", 0.95, shade="#c8dcf0")
    s.rect(inset, inset, w, h, "none", rx=h / 2, stroke=st["ink"], sw=band + 5)
    s.rect(inset, inset, w, h, "none", rx=h / 2, stroke=st["band"], sw=band)
    if st.get("leaves"):
        for x in (inset + h / 2, TARGET_W - inset - h / 2):
            for dy in (-1, 1):
                s.ellipse(x, cy + dy * (h / 2), 12, 6, st["leaves"], stroke=st["ink"], sw=2)
    # Stars evenly round the hoop, one at the top of its middle.
    straight, r_end = w - h, h / 2
    length = 2 * straight + math.pi * h
    spots = []
    for k in range(10):
        d = (length * k / 10 + straight / 2) % length  # from the top's left end, clockwise
        if d < straight:
            spots.append((inset + r_end + d, inset))
        elif d < straight + math.pi * r_end:
            a = (d - straight) / r_end - math.pi / 2
            spots.append((inset + r_end + straight + r_end * math.cos(a), cy + r_end * math.sin(a)))
        elif d < 2 * straight + math.pi * r_end:
            spots.append((inset + r_end + straight - (d - straight - math.pi * r_end), TARGET_H - inset))
        else:
            a = (d - 2 * straight - math.pi * r_end) / r_end + math.pi / 2
            spots.append((inset + r_end + r_end * math.cos(a), cy + r_end * math.sin(a)))
    for i, (x, y) in enumerate(spots):
        r = 14 if i % 2 == 0 else 11
        s.poly(star_points(x, y, r + 2.5), st["ink"])
        s.poly(star_points(x, y, r), st["star"])
        s.poly(star_points(x - r * 0.15, y - r * 0.2, r * 0.4), "#ffffff", opacity=0.6)
    return s


# ---- bumpers and ledges ----
# Each world's bouncy wall and brittle shelf share one drawing in its own colours: bright and
# rubbery for the bumper (stripes and a spring coil, so it reads as springy), chipped and cracked
# for the ledge (so it reads as about to break). The beach's bumper is a surfboard and the cave's
# ledge a shelf of rock hung with stalactites: the worlds that teach them.

# body, stripe, ink of a bumper; rock, light, crack of a ledge
SPRINGY = {
    "meadow": ("#ff8a5c", "#fff1c2", "#3a2418"), "desert": ("#e0603a", "#ffd79a", "#3a1a10"),
    "snow": ("#5cb8ff", "#ffffff", "#14304a"), "night": ("#b06cff", "#ffe680", "#1a1030"),
    "castle": ("#d04848", "#ffd24a", "#2a1010"), "forest": ("#7ac94a", "#fff0b0", "#1a3010"),
    "volcano": ("#ff5a2a", "#ffd05a", "#2a0c04"), "cave": ("#4ad0d8", "#e8a0ff", "#120e22"),
    "sky": ("#ff9ad0", "#ffffff", "#3a1a40"),
}
BRITTLE = {
    "meadow": ("#b49a78", "#dcc8a8", "#5a4630"), "desert": ("#d0a060", "#f0d0a0", "#6a4420"),
    "snow": ("#b8d4ec", "#f4faff", "#4a6a8a"), "night": ("#5a5a7a", "#8a8aae", "#1c1c30"),
    "castle": ("#9a9288", "#c8c0b4", "#3a342c"), "forest": ("#8a7250", "#b89e74", "#3a2a14"),
    "beach": ("#d8b27a", "#f4dcae", "#6a4a22"), "volcano": ("#4a3a38", "#7a5a50", "#ff6a2a"),
    "sky": ("#e4e0f4", "#ffffff", "#8a84b4"),
}


def surfboard():
    """The beach's bumper: a surfboard stood on its tail, a stripe down it and a wax sheen."""
    s = Svg(BUMPER_W, BUMPER_H)
    W, H = BUMPER_W, BUMPER_H
    ink = "#2a3a4a"
    s.path(f"M{W / 2} 2C{W - 2} 30 {W - 2} {H - 40} {W / 2 + 6} {H - 3}L{W / 2 - 6} {H - 3}"
           f"C2 {H - 40} 2 30 {W / 2} 2Z", s.linear([(0, "#38c8e8"), (0.5, "#7ae8f8"), (1, "#2aa0c8")], 0, 0, 100, 0),
           ink, 2.5)
    s.path(f"M{W / 2 - 4} 14L{W / 2 + 4} 14L{W / 2 + 4} {H - 14}L{W / 2 - 4} {H - 14}Z", "#ff7a4a")
    s.line(W / 2 - 9, 24, W / 2 - 9, H - 30, "#e8fcff", 2.4, 0.8)
    for y in (60, 110, 160):  # hibiscus dots along the stripe
        s.circle(W / 2, y, 5, "#fff2a8", ink, 1)
    s.poly([(W / 2, H - 10), (W / 2 + 9, H - 26), (W / 2 - 9, H - 26)], "#1a6a8a")  # the fin's shadow
    return s


def springy_wall(theme):
    body, stripe, ink = SPRINGY[theme]
    s = Svg(BUMPER_W, BUMPER_H)
    W, H = BUMPER_W, BUMPER_H
    # a rubber post: rounded ends, bold stripes and a spring coil showing through its middle
    s.rect(3, 3, W - 6, H - 6, s.linear([(0, light(body, 0.3)), (0.5, body), (1, dark(body, 0.25))], 0, 0, 100, 0),
           rx=W / 2 - 4, stroke=ink, sw=2.5)
    for y in (26, H - 34):
        s.rect(5, y, W - 10, 8, stripe, rx=3)
    coil = "M" + "L".join(f"{num(10 if k % 2 else W - 10)} {num(50 + k * 11)}" for k in range(11))
    s.path(coil, "none", dark(body, 0.45), 3.2)
    s.path(coil, "none", stripe, 1.2, 0.8)
    s.line(10, 14, 10, H - 16, light(body, 0.6), 2, 0.7)
    return s


def bumper(theme):
    return surfboard() if theme == "beach" else springy_wall(theme)


def cave_shelf():
    """The cave's ledge: a crumbly shelf of pale rock with a curtain of stalactites under it."""
    s = Svg(LEDGE_W, LEDGE_H)
    W, H = LEDGE_W, LEDGE_H
    ink = "#120e22"
    for x in range(10, W - 6, 22):  # the curtain
        h = H - 6 - (x * 7 % 13)
        s.poly([(x - 8, 16), (x + 8, 16), (x + 1, h)], s.linear([(0, "#8a7eb8"), (1, "#4a3e78")]), ink, 1.4)
    s.path(f"M2 6L{W - 3} 4L{W - 6} 19L{W * 0.7} 22L{W * 0.45} 18L{W * 0.2} 22L5 18Z",
           s.linear([(0, "#b4aad6"), (1, "#6a5e98")]), ink, 2)
    for x0 in (W * 0.28, W * 0.62):  # cracks
        s.path(f"M{num(x0)} 5L{num(x0 + 6)} 11L{num(x0 - 2)} 15L{num(x0 + 4)} 20", "none", ink, 1.6)
    s.line(8, 7, W - 10, 6, "#e6e0ff", 1.4)
    sparkle(s, W * 0.85, 12, 4, "#6fe0f0", 0.9)
    return s


def cracked_shelf(theme):
    rock, lit, crack = BRITTLE[theme]
    s = Svg(LEDGE_W, LEDGE_H)
    W, H = LEDGE_W, LEDGE_H
    # a slab chipped along its underside, split by cracks, loose chips hanging from it
    s.path(f"M2 4L{W - 2} 3L{W - 4} {H - 14}L{W * 0.8} {H - 8}L{W * 0.6} {H - 13}L{W * 0.4} {H - 6}"
           f"L{W * 0.18} {H - 12}L4 {H - 9}Z", s.linear([(0, lit), (1, rock)]), dark(rock, 0.55), 2)
    for x0 in (W * 0.22, W * 0.5, W * 0.78):
        s.path(f"M{num(x0)} 4L{num(x0 + 5)} 12L{num(x0 - 3)} 19L{num(x0 + 3)} {num(H - 10)}", "none", crack, 1.8)
    for x in (W * 0.3, W * 0.68):  # chips about to drop
        s.poly([(x, H - 8), (x + 7, H - 7), (x + 3, H - 1)], rock, dark(rock, 0.55), 1)
    s.line(6, 6, W - 8, 5, light(lit, 0.5), 1.4)
    return s


def ledge(theme):
    return cave_shelf() if theme == "cave" else cracked_shelf(theme)


def ledge_piece(theme):
    rock, lit, _ = BRITTLE.get(theme, ("#8a7eb8", "#b4aad6", "#120e22"))
    s = Svg(PIECE_W, PIECE_W)
    W = PIECE_W
    s.poly([(4, 12), (16, 3), (31, 8), (33, 24), (20, 33), (6, 27)], s.linear([(0, lit), (1, rock)]),
           dark(rock, 0.55), 2)
    s.line(10, 13, 18, 7, light(lit, 0.5), 1.4)
    return s


# ---- hints: the new shot, in a picture a child reads at a glance ----

HINT_W, HINT_H = 360, 200
INK = "#2a2a3a"


def hint_dragon(s, x, y, body, facing=1):
    """A small dragon's head and neck peeking up at (x, y), its open mouth towards `facing`."""
    s.ellipse(x - facing * 14, y + 22, 22, 16, body, INK, 2)
    s.ellipse(x, y, 17, 13, body, INK, 2)
    s.poly([(x + facing * 10, y - 4), (x + facing * 30, y - 2), (x + facing * 12, y + 6)], "#c23a3a", INK, 1.5)
    s.circle(x - facing * 3, y - 5, 3.2, "#ffffff", INK, 1)
    s.circle(x - facing * 2.4, y - 5, 1.4, INK)


def hint_food(s, x, y):
    s.circle(x, y, 11, "#e8402a", INK, 2)
    s.path(f"M{num(x)} {num(y - 10)}Q{num(x + 3)} {num(y - 18)} {num(x + 8)} {num(y - 17)}", "none", "#3a7a2a", 2.4)


def dotted(s, pts, colour="#ffffff"):
    for x, y in pts:
        s.circle(x, y, 3.2, colour, INK, 1)


def arrow_head(s, x, y, dx, dy, colour="#ffd23f"):
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    s.poly([(x + ux * 12, y + uy * 12), (x - uy * 8, y + ux * 8), (x + uy * 8, y - ux * 8)], colour, INK, 1.5)


def parabola(x0, y0, x1, y1, top, n):
    """n points on a parabola from (x0, y0) to (x1, y1) rising to height `top` (y down)."""
    pts = []
    for i in range(n + 1):
        t = i / n
        pts.append((x0 + (x1 - x0) * t, (1 - t) * y0 + t * y1 - 4 * (min(y0, y1) - top) * t * (1 - t)))
    return pts


def bank_hint():
    """The bank shot: over the roof, off the surfboard, back under the roof into the mouth."""
    s = Svg(HINT_W, HINT_H)
    s.rect(0, 0, HINT_W, HINT_H, s.linear([(0, "#6fc8f0"), (1, "#c8ecff")]), rx=14)
    s.rect(0, 168, HINT_W, 32, "#f0d29a")
    s.rect(0, 166, HINT_W, 4, "#e2bd7c")
    s.rect(120, 80, 14, 88, "#e0b27a", INK, 2)  # the wall
    s.rect(114, 72, 126, 12, "#c8925a", INK, 2)  # the roof
    hint_dragon(s, 208, 140, "#a070d8", facing=1)
    s.path("M318 30C332 60 332 140 322 168L310 168C300 140 300 60 318 30Z", "#38c8e8", INK, 2)  # the board
    s.line(318, 44, 318, 160, "#ff7a4a", 3)
    hint_food(s, 34, 120)
    way_out = parabola(48, 112, 300, 118, 20, 14)
    dotted(s, way_out)
    arrow_head(s, 300, 118, 12, 6)
    back = [(296 - 14 * i, 122 + 1.6 * i + 0.25 * i * i) for i in range(1, 6)]
    dotted(s, back, "#ffd23f")
    arrow_head(s, 232, 136, -12, 5)
    return s


def ledge_hint():
    """Breaking a ledge, in two pictures: a throw cracks the shelf over the dragon; then, the shelf
    gone, the next throw drops into the mouth."""
    s = Svg(HINT_W, HINT_H)
    s.rect(0, 0, HINT_W, HINT_H, s.linear([(0, "#2a2448"), (1, "#4a3e78")]), rx=14)
    s.rect(0, 168, HINT_W, 32, "#3a3260")
    for left, broken in ((0, False), (184, True)):
        s.rect(left + 62, 96, 10, 72, "#7a6ab0", INK, 2)  # the rock wall
        hint_dragon(s, left + 118, 146, "#6ad06a", facing=-1)
        hint_food(s, left + 18, 112)
        if broken:
            for x, y in ((left + 80, 162), (left + 164, 164), (left + 175, 159)):  # its pieces, fallen
                s.poly([(x - 6, y - 4), (x + 5, y - 7), (x + 7, y + 4), (x - 3, y + 7)], "#8a7eb8", INK, 1.2)
            way = parabola(left + 30, 104, left + 100, 138, 24, 12)
            dotted(s, way, "#ffd23f")
            arrow_head(s, left + 100, 138, 2, 12)
        else:
            s.path(f"M{left + 62} 84L{left + 170} 82L{left + 166} 96L{left + 120} 99L{left + 90} 96L{left + 66} 99Z",
                   "#b4aad6", INK, 2)  # the shelf, cracked
            for x0 in (left + 100, left + 138):
                s.path(f"M{x0} 83L{x0 + 5} 89L{x0 - 2} 93L{x0 + 3} 98", "none", INK, 2)
            way = parabola(left + 30, 104, left + 112, 78, 40, 8)
            dotted(s, way)
            arrow_head(s, left + 112, 78, 8, 6)
            for dx, dy in ((-9, -9), (9, -9), (12, 2), (-12, 2)):  # the crack's burst
                s.line(left + 114 + dx * 0.6, 78 + dy * 0.6, left + 114 + dx * 1.6, 78 + dy * 1.6, "#ffd23f", 3)
    s.path("M172 40L190 40", "none", "#ffffff", 4)  # first this, then that
    arrow_head(s, 190, 40, 1, 0, "#ffffff")
    return s


THEMES = {
    "meadow": (meadow_sky, meadow_floor, meadow_platform, meadow_block),
    "desert": (desert_sky, desert_floor, desert_platform, desert_block),
    "snow": (snow_sky, snow_floor, snow_platform, snow_block),
    "night": (night_sky, night_floor, night_platform, night_block),
    "castle": (castle_sky, castle_floor, castle_platform, castle_block),
    "forest": (forest_sky, forest_floor, forest_platform, forest_block),
    "beach": (beach_sky, beach_floor, beach_platform, beach_block),
    "volcano": (volcano_sky, volcano_floor, volcano_platform, volcano_block),
    "cave": (cave_sky, cave_floor, cave_platform, cave_block),
    "sky": (sky_sky, sky_floor, sky_platform, sky_block),
}


def main():
    out = Output(__file__)
    for seed, (theme, (sky, floor, platform, block)) in enumerate(THEMES.items()):
        out.svg(f"{FOLDER}/{theme}/sky.svg", sky(random.Random(seed * 2 + 1)))
        out.svg(f"{FOLDER}/{theme}/floor.svg", floor(random.Random(seed * 2 + 2)))
        out.svg(f"{FOLDER}/{theme}/platform.svg", platform())
        out.svg(f"{FOLDER}/{theme}/block.svg", block())
        out.svg(f"{FOLDER}/{theme}/skytarget.svg", skytarget(theme))
        out.svg(f"{FOLDER}/{theme}/bumper.svg", bumper(theme))
        out.svg(f"{FOLDER}/{theme}/ledge.svg", ledge(theme))
        out.svg(f"{FOLDER}/{theme}/ledge_piece.svg", ledge_piece(theme))
    out.svg(f"{FOLDER}/castle/zzz.svg", castle_zzz())
    out.svg(f"{FOLDER}/skyband.svg", skyband())
    for theme in THEMES:
        for name, art in (("mover", mover_art), ("track", track_art), ("gate", gate_art), ("gate_open", gate_open_art),
                          ("gate_warn", gate_warn_art)):
            out.svg(f"{FOLDER}/{theme}/{name}.svg", art(theme))
    out.svg("assets/ui/hints/mover.svg", mover_hint())
    out.svg("assets/ui/hints/gate.svg", gate_hint())
    out.svg("assets/ui/hints/bank.svg", bank_hint())
    out.svg("assets/ui/hints/ledge.svg", ledge_hint())


if __name__ == "__main__":
    main()
