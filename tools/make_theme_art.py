#!/usr/bin/env python3
"""Writes the level themes' art.

    assets/themes/<theme>/sky.svg       the backdrop behind a level, 17.8 x 10 units (it rides with the camera)
    assets/themes/<theme>/floor.svg     the ground strip, 36 x 2 units; the floor line is 0.4 units below its top
    assets/themes/<theme>/platform.svg  a floating ledge, 0.5 units high, stretched to 1.5 .. 4 units wide
    assets/themes/<theme>/block.svg     an obstacle block, 1 x 2 units, stretched
    assets/themes/skyband.svg           the glow over the sky zone at the top of a level, 40 x 1.2 units

for the themes meadow, desert, snow, night and castle.  Run it after changing anything here:

    python3 tools/make_theme_art.py

Drawings are in pixels at 72 per unit (the canvas scale of a level), y down. The backdrops keep
their scenery low and soft, so the top band (the score line, the sky zone) and the middle (where
food flies and dragons patrol) stay readable. Platforms and blocks get the dragons' ink outline:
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

SKY_W, SKY_H = 1282, 720
FLOOR_W, FLOOR_H = 36 * PX, 2 * PX
FLOOR_LINE = round(0.4 * PX)  # the collider's top, from the strip's top
PLATFORM_W, PLATFORM_H = round(2.75 * PX), round(0.5 * PX)
BLOCK_W, BLOCK_H = PX, 2 * PX
BAND_W, BAND_H = 40 * PX, round(1.2 * PX)
# Where the level floor's sprite starts on the backdrop (the camera shows y -5 .. 5; the strip's top is -3).
HORIZON = SKY_H - 2 * PX


# ---- SVG ----

class Svg(artsvg.Svg):
    """A drawing in pixels; every shape takes a fill, an optional outline (`stroke`, `sw` wide) and
    an opacity."""

    def __init__(self, w, h):
        super().__init__(w, h, stop_places=3)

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

def sky_gradient(s, stops):
    s.rect(0, 0, SKY_W, SKY_H, s.linear(stops))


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
    s = Svg(SKY_W, SKY_H)
    sky_gradient(s, [(0, "#3d8ee0"), (0.55, "#86c4f2"), (0.85, "#d6efff"), (1, "#eaf8ff")])
    glow(s, 1060, 170, 260, "#ffffff", 0.75)
    glow(s, 1060, 170, 110, "#fff3b0", 0.9)
    s.circle(1060, 170, 42, "#fff8da")
    for cx, cy, w in ((180, 170, 230), (520, 120, 170), (820, 230, 260), (1230, 300, 200), (380, 300, 150)):
        cloud(s, cx, cy, w, "#ffffff", 0.85, "#dcecff")
    # far hills: pale and bluish, so the dragons in front stand out
    far = rolling(rng, -40, SKY_W + 40, 470, 70, 180)
    s.path(ridge_d(far, SKY_H), "#a9d3bd")
    for x in range(60, SKY_W, 150):
        y = height_at(far, x) + 14
        tree(s, x + rng.uniform(-30, 30), y + rng.uniform(0, 20), rng.uniform(30, 44), "#8fae9a", "#98c6a8", "#88b89a")
    windmill(s, 600, height_at(far, 600) + 8, 96, "#e9e2d2", "#c98f78", "#f6f1e4")
    birds(s, rng, 5, 700, 1000, 300, 370, "#4a6f9a")
    mid = rolling(rng, -40, SKY_W + 40, 530, 55, 230)
    s.path(ridge_d(mid, SKY_H), "#8cc78c")
    for x in range(100, SKY_W, 260):
        y = height_at(mid, x) + 10
        tree(s, x + rng.uniform(-60, 60), y, rng.uniform(50, 70), "#7a6a4e", "#6fb865", "#5fa558")
    near = rolling(rng, -40, SKY_W + 40, 585, 25, 160)
    s.path(ridge_d(near, SKY_H), "#72b86a")
    # flowers dotted over the nearest slope
    for _ in range(60):
        x = rng.uniform(0, SKY_W)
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
    s = Svg(SKY_W, SKY_H)
    sky_gradient(s, [(0, "#2f7fc6"), (0.45, "#7fbde0"), (0.72, "#f3d9a6"), (1, "#fbe7c0")])
    glow(s, 300, 230, 260, "#fff2c0", 0.8)
    s.circle(300, 230, 50, "#fff6d8")
    for cx, cy, w in ((760, 150, 300), (1140, 220, 200)):
        cloud(s, cx, cy, w, "#fff8ec", 0.55)
    # far mesas, flat-topped with a darker strata line
    for x0, w, top in ((-30, 260, 430), (420, 180, 455), (800, 320, 420), (1150, 180, 450)):
        base = 560
        s.poly([(x0, base), (x0 + 30, top), (x0 + w - 30, top), (x0 + w, base)], "#dfae86")
        s.poly([(x0 + 30, top), (x0 + w - 30, top), (x0 + w - 26, top + 12), (x0 + 26, top + 12)], "#e9c19e")
        s.line(x0 + 22, top + 40, x0 + w - 20, top + 40, "#cf9a73", 4)
        s.line(x0 + 14, top + 75, x0 + w - 12, top + 75, "#cf9a73", 3)
    far = rolling(rng, -40, SKY_W + 40, 535, 40, 260)
    s.path(ridge_d(far, SKY_H), "#f0cf98")
    mid = rolling(rng, -40, SKY_W + 40, 575, 35, 300)
    s.path(ridge_d(mid, SKY_H), "#eabd7a")
    for x in (150, 560, 930, 1200):
        cactus(s, x + rng.uniform(-40, 40), height_at(mid, x) + 16, rng.uniform(70, 100), "#7ea061", "#9cbd7c")
    for x in (360, 760, 1080):
        cactus(s, x, height_at(far, x) + 10, rng.uniform(34, 44), "#a9b587", "#bfc99e")
    near = rolling(rng, -40, SKY_W + 40, 600, 18, 200)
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
    s = Svg(SKY_W, SKY_H)
    sky_gradient(s, [(0, "#3f6fb8"), (0.5, "#84b0e0"), (0.85, "#d6e8fb"), (1, "#eef6ff")])
    glow(s, 1100, 200, 200, "#ffffff", 0.55)
    s.circle(1100, 200, 34, "#fffdf0", opacity=0.9)
    # peaks: two rows, each with a white cap over its top third
    for row, (base, colour, cap) in enumerate(((560, "#9db1d3", "#f4f8ff"), (585, "#7e97c0", "#e9f1ff"))):
        x = -120 + row * 110
        while x < SKY_W + 100:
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
    snowfield = rolling(rng, -40, SKY_W + 40, 590, 20, 220)
    s.path(ridge_d(snowfield, SKY_H), "#eef5ff")
    for x in range(-10, SKY_W + 20, 38):  # a pine wood along the foot of the peaks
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
    for _ in range(90):  # falling snow, fewer up high
        y = SKY_H * (1 - rng.random() ** 1.6)
        if y < 100:
            continue
        s.circle(rng.uniform(0, SKY_W), y, rng.uniform(1.5, 3.5), "#ffffff", opacity=rng.uniform(0.5, 0.9))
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
    s = Svg(SKY_W, SKY_H)
    sky_gradient(s, [(0, "#0e1642"), (0.5, "#23306e"), (0.8, "#45448c"), (1, "#6a5a9e")])
    for _ in range(170):
        y = SKY_H * 0.78 * rng.random() ** 0.8
        x = rng.uniform(0, SKY_W)
        r = rng.uniform(0.8, 2.2)
        s.circle(x, y, r, rng.choice(["#ffffff", "#fff3c4", "#cfe0ff"]), opacity=rng.uniform(0.4, 1.0))
    for _ in range(12):
        sparkle(s, rng.uniform(0, SKY_W), rng.uniform(110, 420), rng.uniform(5, 9), "#fff6d6", 0.9)
    s.path("M420 150L560 200", "none", s.linear([(0, "#ffffff", 0), (1, "#fff6d6", 0.9)], 0, 0, 100, 0), 3)
    sparkle(s, 562, 201, 9, "#fffbe6")
    # the moon with its glow and craters
    glow(s, 1040, 190, 200, "#cfd8ff", 0.5)
    s.circle(1040, 190, 56, "#fff4d2")
    for dx, dy, r in ((-18, -14, 11), (16, 10, 14), (-10, 24, 7), (22, -22, 6)):
        s.circle(1040 + dx, 190 + dy, r, "#eadfb8")
    far = rolling(rng, -40, SKY_W + 40, 500, 80, 220)
    s.path(ridge_d(far, SKY_H), "#2f3778")
    mid = rolling(rng, -40, SKY_W + 40, 560, 50, 260)
    s.path(ridge_d(mid, SKY_H), "#283066")
    # a little village with lit windows on the middle hills
    for x in (240, 300, 350, 860, 915):
        y = height_at(mid, x) + 12
        w, h = rng.uniform(30, 40), rng.uniform(26, 34)
        s.rect(x - w / 2, y - h, w, h, "#1e2552")
        s.poly([(x - w / 2 - 4, y - h), (x, y - h - 20), (x + w / 2 + 4, y - h)], "#1a2049")
        s.rect(x - 5, y - h + 9, 9, 9, "#ffd36b")
    for x in range(40, SKY_W, 70):
        y = height_at(mid, x) + 6
        pine(s, x + rng.uniform(-20, 20), y, rng.uniform(36, 60), "#1c2450", trunk="#1c2450")
    near = rolling(rng, -40, SKY_W + 40, 600, 22, 180)
    s.path(ridge_d(near, SKY_H), "#223a5a")
    for _ in range(24):  # fireflies
        x = rng.uniform(0, SKY_W)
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
    s = Svg(SKY_W, SKY_H)
    sky_gradient(s, [(0, "#3f4fa6"), (0.4, "#7f7fc8"), (0.7, "#eaa98c"), (1, "#f7cf9e")])
    glow(s, 640, 520, 360, "#ffe0a8", 0.6)
    for cx, cy, w in ((200, 160, 260), (700, 120, 200), (1120, 190, 280)):
        cloud(s, cx, cy, w, "#f6c6c0", 0.6)
    # the far keep on its hill
    hill = rolling(rng, -40, SKY_W + 40, 540, 30, 260)
    s.path(ridge_d(hill, SKY_H), "#8a7fae")
    far_wall, far_roof = "#a99fc6", "#b7708a"
    crenellated(s, 380, 900, 430, 560, 14, far_wall)
    for x, w, top in ((420, 52, 330), (560, 64, 270), (720, 70, 300), (870, 50, 350)):
        tower(s, x, w, top, 560, far_wall, far_roof, rng.choice(["#ffd35a", "#7fd0ff", "#ff8a8a"]))
    for x in range(410, 900, 46):
        s.rect(x, 470, 8, 18, "#7d74a4", rx=4)
    # the near curtain wall across the whole view, with hanging banners
    wall = "#8d86a8"
    crenellated(s, -20, SKY_W + 20, 500, SKY_H, 30, wall)
    for row in range(6):
        y = 512 + row * 22
        off = 0 if row % 2 else 30
        for x in range(-off, SKY_W + 60, 60):
            s.rect(x + 1, y + 1, 58, 20, "none", stroke="#7a7396", sw=2)
    s.rect(-20, 500, SKY_W + 40, 6, "#a39cc0")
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


THEMES = {
    "meadow": (meadow_sky, meadow_floor, meadow_platform, meadow_block),
    "desert": (desert_sky, desert_floor, desert_platform, desert_block),
    "snow": (snow_sky, snow_floor, snow_platform, snow_block),
    "night": (night_sky, night_floor, night_platform, night_block),
    "castle": (castle_sky, castle_floor, castle_platform, castle_block),
}


def main():
    out = Output(__file__)
    for seed, (theme, (sky, floor, platform, block)) in enumerate(THEMES.items()):
        out.svg(f"{FOLDER}/{theme}/sky.svg", sky(random.Random(seed * 2 + 1)))
        out.svg(f"{FOLDER}/{theme}/floor.svg", floor(random.Random(seed * 2 + 2)))
        out.svg(f"{FOLDER}/{theme}/platform.svg", platform())
        out.svg(f"{FOLDER}/{theme}/block.svg", block())
    out.svg(f"{FOLDER}/skyband.svg", skyband())


if __name__ == "__main__":
    main()
