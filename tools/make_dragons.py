#!/usr/bin/env python3
"""Writes the dragons and the catch effects: their art, clips and templates.

    assets/dragon/<colour>/<part>.svg    a cartoon dragon in parts, in green, red and purple
    assets/dragon/green/portrait.svg     the green one whole, as it stands, for pictures of the game
    assets/effects/*.svg                 the points popups, crumbs, stars and sparkles and confetti
    assets/ui/hints/flying_dragon.svg    the hint pictures of a dragon that always flies and of one
    assets/ui/hints/sleeping_dragon.svg  that sleeps
    scenes/clips/dragon.json             the eight dragon states (per slot where they call the relay), the
                                         three of a dragon that always flies, its yawn and its sleep
    scenes/clips/effects.json            the popups' rise and fade, the two bursts
    scenes/templates/dragons.json        Dragon1..Dragon9 (green), Dragon<N>Red, Dragon<N>Purple
    scenes/templates/effects.json        pontos3, pontos5, efeitoFx, efeitoFxCeu

Run it after changing anything here:  python3 tools/make_dragons.py

The dragon faces +x with its origin between its feet. Its parts hang on pivots (an object at the
joint, the sprite a child offset from it), so clips turn legs at the hip, wings at the shoulder and
the lower jaw at its hinge. Only the SVG subset that SDL_image's nanosvg draws is used: shapes,
groups and gradients in percentages.
"""
import math

import artsvg  # the script's own folder is on the path
from artcolours import dark, light, mix
from generated import Output

SLOTS = range(1, 10)
PX = 200  # SVG pixels per world unit


# ---- colours ----

COLOURS = {
    "green": {"skin": "#56b847", "belly": "#e3ef9c", "wing": "#9ddc6e", "horn": "#f6e7bf",
              "spike": "#ffae3d", "ink": "#1d4f1a"},
    "red": {"skin": "#e5533c", "belly": "#ffd98e", "wing": "#ff9d6e", "horn": "#fff1cf",
            "spike": "#ffd23f", "ink": "#5e170c"},
    "purple": {"skin": "#9363d0", "belly": "#f4dcff", "wing": "#c8a2f2", "horn": "#fff4d8",
               "spike": "#5fe0c8", "ink": "#341b5a"},
}
TEMPLATE_SUFFIX = {"green": "", "red": "Red", "purple": "Purple"}


# ---- SVG in part units (y up, origin at the sprite's centre) ----

def num(v):
    return artsvg.num(v, 2)


class Svg(artsvg.Svg):
    """One sprite, `w` x `h` world units; shapes are given in units about its centre, y up."""

    def __init__(self, w, h):
        super().__init__(w * PX, h * PX, places=2)
        self.w, self.h = w, h

    def x(self, u):
        return (u + self.w / 2) * PX

    def y(self, v):
        return (self.h / 2 - v) * PX

    def pt(self, p):
        return f"{num(self.x(p[0]))} {num(self.y(p[1]))}"

    def shade(self, base, cx=35, cy=25, r=80):
        return self.radial([(0, light(base, 0.35)), (0.6, base), (1, dark(base, 0.22))], cx, cy, r)

    def _paint(self, tag, fill, stroke, w, paint, **geometry):
        """A shape: its fill, an outline `w` units wide when `stroke` is given, then `paint` (opacities)."""
        self.shape(tag, **geometry, fill=fill, stroke=stroke, stroke_width=w * PX if stroke else None, **paint)

    def path(self, d, fill="none", stroke=None, w=None, **paint):
        self._paint("path", fill, stroke, w, paint, d=d)

    def ellipse(self, c, rx, ry, fill, stroke=None, w=None, **paint):
        self._paint("ellipse", fill, stroke, w, paint, cx=self.x(c[0]), cy=self.y(c[1]), rx=rx * PX, ry=ry * PX)

    def circle(self, c, r, fill, stroke=None, w=None, **paint):
        self.ellipse(c, r, r, fill, stroke, w, **paint)

    def poly(self, pts, fill, stroke=None, w=None, **paint):
        self._paint("polygon", fill, stroke, w, paint, points=self.points((self.x(u), self.y(v)) for u, v in pts))

    def d(self, *steps):
        """Path data from ("M", p), ("L", p), ("C", p1, p2, p3), ("Q", p1, p2) and ("Z",)."""
        out = []
        for s in steps:
            out.append(s[0] + " ".join(self.pt(p) for p in s[1:]))
        return "".join(out)


def smooth(svg, pts):
    """A closed smooth path through the midpoints of a polygon (its corners become control points)."""
    n = len(pts)
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
    steps = [("M", mids[-1])] + [("Q", p, m) for p, m in zip(pts, mids)] + [("Z",)]
    return svg.d(*steps)


OUTLINE = 0.035  # outline width, units


# ---- the parts ----
# Sizes in units; every part is drawn about its own centre.

SIZES = {
    "body": (1.8, 1.3), "head": (1.05, 1.05), "upper_jaw": (0.62, 0.38), "lower_jaw": (0.56, 0.26),
    "mouth": (0.52, 0.4), "eye": (0.28, 0.3), "eye_happy": (0.28, 0.3),
    "eye_sleepy": (0.28, 0.3), "eye_shut": (0.28, 0.3), "wing": (1.25, 1.1), "front_leg": (0.46, 0.68),
    "back_leg": (0.52, 0.7), "tail": (1.45, 0.85),
}


def body(c):
    s = Svg(*SIZES["body"])
    ink = c["ink"]
    outline = [(0.62, 0.62), (0.86, 0.3), (0.8, -0.2), (0.55, -0.6), (-0.1, -0.64), (-0.72, -0.5),
               (-0.88, -0.05), (-0.66, 0.4), (-0.15, 0.52), (0.32, 0.46)]
    # back spikes, along the top from the tail to the neck
    for i in range(5):
        t = i / 4
        bx, by = -0.62 + t * 1.0, 0.4 + math.sin(t * math.pi) * 0.12 - t * 0.02
        s.poly([(bx - 0.09, by - 0.04), (bx - 0.02, by + 0.17), (bx + 0.09, by - 0.03)], c["spike"], dark(c["spike"], 0.45),
               OUTLINE * 0.8)
    s.path(smooth(s, outline), s.shade(c["skin"], 40, 20, 85), ink, OUTLINE)
    belly = [(0.7, 0.2), (0.66, -0.3), (0.3, -0.58), (-0.3, -0.58), (-0.35, -0.35), (0.1, -0.2), (0.45, 0.1)]
    s.path(smooth(s, belly), s.linear([(0, light(c["belly"], 0.3)), (1, c["belly"])]), dark(c["belly"], 0.4),
           OUTLINE * 0.6)
    for i in range(4):  # belly plates
        t = i / 3
        a = (0.56 - t * 0.5, 0.06 - t * 0.42)
        b = (0.2 - t * 0.45, -0.18 - t * 0.34)
        s.path(s.d(("M", a), ("Q", ((a[0] + b[0]) / 2 - 0.04, (a[1] + b[1]) / 2 - 0.06), b)),
               stroke=dark(c["belly"], 0.3), w=0.022)
    for p, r in (((-0.4, 0.15), 0.07), ((-0.58, -0.1), 0.05), ((-0.2, 0.3), 0.05), ((0.1, 0.3), 0.04)):
        s.circle(p, r, dark(c["skin"], 0.15))
    s.ellipse((-0.2, 0.28), 0.28, 0.1, "#ffffff", fill_opacity=0.25)
    return s


def horn(s, base, tip, half, bend, fill, ink):
    """A curved cone from `base` (its width 2 x `half`) to `tip`, bowed by `bend` to its left."""
    dx, dy = tip[0] - base[0], tip[1] - base[1]
    n = math.hypot(dx, dy)
    nx, ny = -dy / n, dx / n
    mid = ((base[0] + tip[0]) / 2 + nx * bend, (base[1] + tip[1]) / 2 + ny * bend)
    d = s.d(("M", (base[0] - nx * half, base[1] - ny * half)),
            ("Q", (mid[0] - nx * half * 0.5, mid[1] - ny * half * 0.5), tip),
            ("Q", (mid[0] + nx * half * 0.5, mid[1] + ny * half * 0.5), (base[0] + nx * half, base[1] + ny * half)),
            ("Z",))
    s.path(d, fill, ink, OUTLINE * 0.8)


def head(c):
    s = Svg(*SIZES["head"])
    ink = c["ink"]
    horn_fill = s.linear([(0, c["horn"]), (1, mix(c["horn"], "#a8875a", 0.45))], 0, 100, 100, 0)
    horn(s, (0.06, 0.26), (-0.3, 0.47), 0.06, 0.06, horn_fill, ink)
    horn(s, (-0.1, 0.22), (-0.46, 0.36), 0.06, 0.05, horn_fill, ink)
    # an ear fin at the back of the head
    fin = s.d(("M", (-0.22, 0.02)), ("Q", (-0.42, 0.02), (-0.5, 0.16)), ("Q", (-0.36, 0.2), (-0.2, 0.16)), ("Z",))
    s.path(fin, c["wing"], ink, OUTLINE * 0.8)
    s.path(s.d(("M", (-0.24, 0.09)), ("L", (-0.44, 0.15))), stroke=dark(c["wing"], 0.3), w=0.02)
    # skull and neck in one piece; the neck goes down behind the body
    skull = [(0.05, 0.36), (0.34, 0.3), (0.44, 0.04), (0.3, -0.16), (0.08, -0.2), (0.0, -0.52),
             (-0.36, -0.52), (-0.34, -0.1), (-0.28, 0.26)]
    s.path(smooth(s, skull), s.shade(c["skin"], 45, 25, 80), ink, OUTLINE)
    # cheek, brow and shine
    s.ellipse((0.16, -0.06), 0.12, 0.07, light(c["skin"], 0.25), fill_opacity=0.6)
    s.ellipse((0.17, -0.05), 0.05, 0.03, "#ff8a8a", fill_opacity=0.45)
    s.path(s.d(("M", (0.0, 0.25)), ("Q", (0.14, 0.33), (0.3, 0.22))), stroke=ink, w=0.04)
    s.ellipse((-0.1, 0.18), 0.12, 0.05, "#ffffff", fill_opacity=0.25)
    return s


def upper_jaw(c):
    s = Svg(*SIZES["upper_jaw"])
    ink = c["ink"]
    for x in (-0.1, 0.03, 0.15):  # teeth hang from the lower edge
        s.poly([(x - 0.04, -0.07), (x, -0.145), (x + 0.04, -0.07)], "#ffffff", dark(c["horn"], 0.4), 0.012)
    snout = [(-0.3, 0.15), (0.02, 0.2), (0.27, 0.13), (0.3, -0.02), (0.2, -0.09), (-0.1, -0.08), (-0.3, -0.08)]
    s.path(smooth(s, snout), s.shade(c["skin"], 40, 20, 80), ink, OUTLINE)
    s.ellipse((0.17, 0.07), 0.03, 0.022, ink)  # nostril
    s.ellipse((-0.04, 0.1), 0.13, 0.035, "#ffffff", fill_opacity=0.3)
    return s


def lower_jaw(c):
    s = Svg(*SIZES["lower_jaw"])
    ink = c["ink"]
    for x in (-0.04, 0.1):  # two teeth point up
        s.poly([(x - 0.035, 0.05), (x, 0.115), (x + 0.035, 0.05)], "#ffffff", dark(c["horn"], 0.4), 0.012)
    jaw = [(-0.27, 0.06), (0.0, 0.07), (0.24, 0.05), (0.26, -0.04), (0.08, -0.1), (-0.18, -0.1), (-0.27, -0.05)]
    s.path(smooth(s, jaw), s.linear([(0, c["skin"]), (1, light(c["belly"], 0.1))]), ink, OUTLINE)
    s.path(s.d(("M", (-0.16, -0.035)), ("Q", (0.04, -0.075), (0.18, -0.02))), stroke=dark(c["belly"], 0.35),
           w=0.02)
    return s


def mouth(c):
    s = Svg(*SIZES["mouth"])
    inside = [(-0.24, 0.12), (0.08, 0.16), (0.24, 0.05), (0.2, -0.15), (-0.05, -0.18), (-0.24, -0.08)]
    s.path(smooth(s, inside), s.radial([(0, "#b0303a"), (1, "#4a0d16")], 40, 40, 70), "#3a0a10", OUTLINE * 0.7)
    s.path(smooth(s, [(-0.18, -0.06), (0.04, 0.0), (0.17, -0.07), (0.12, -0.14), (-0.14, -0.14)]), "#ff7f8e",
           "#a83345", 0.015)
    return s


def eye(c):
    s = Svg(*SIZES["eye"])
    s.ellipse((0, 0), 0.11, 0.125, "#ffffff", c["ink"], 0.025)
    s.ellipse((0.035, -0.005), 0.062, 0.085, "#2a1a10")
    s.circle((0.055, 0.04), 0.025, "#ffffff")
    s.circle((0.01, -0.04), 0.012, "#ffffff")
    return s


def eye_happy(c):
    """The eye screwed shut with delight while chewing."""
    s = Svg(*SIZES["eye_happy"])
    s.path(s.d(("M", (-0.09, -0.03)), ("Q", (0.0, 0.1), (0.09, -0.03))), stroke=c["ink"], w=0.045)
    return s


def eye_sleepy(c):
    """The eye half shut under a heavy lid: a dragon about to doze off."""
    s = eye(c)
    s.path(s.d(("M", (-0.12, 0.0)), ("Q", (0.0, 0.2), (0.12, 0.0)), ("L", (-0.12, 0.0))), c["skin"], c["ink"], 0.025)
    s.path(s.d(("M", (-0.11, 0.0)), ("Q", (0.0, -0.03), (0.11, 0.0))), stroke=c["ink"], w=0.03)
    return s


def eye_shut(c):
    """The eye shut in sleep: a lid drooping down, with lashes."""
    s = Svg(*SIZES["eye_shut"])
    s.path(s.d(("M", (-0.1, 0.02)), ("Q", (0.0, -0.09), (0.1, 0.02))), stroke=c["ink"], w=0.04)
    for x, y, dx in ((-0.06, -0.035, -0.03), (0.0, -0.05, 0.0), (0.06, -0.035, 0.03)):
        s.path(s.d(("M", (x, y)), ("L", (x + dx, y - 0.05))), stroke=c["ink"], w=0.025)
    return s


def wing(c):
    s = Svg(*SIZES["wing"])
    ink = c["ink"]
    shoulder, wrist = (0.45, -0.42), (0.1, 0.44)
    tips = [(-0.58, 0.36), (-0.52, -0.04), (-0.28, -0.4)]

    def toward(a, b, k):
        return (a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k)

    # membrane: the leading edge bows up, the trailing edge dips in between the finger tips
    steps = [("M", shoulder), ("Q", (0.14, -0.02), wrist), ("Q", (-0.2, 0.5), tips[0])]
    edge = tips + [shoulder]
    for a, b in zip(edge, edge[1:]):
        steps.append(("Q", toward(toward(a, b, 0.5), wrist, 0.32), b))
    steps.append(("Z",))
    s.path(s.d(*steps), s.linear([(0, light(c["wing"], 0.3)), (1, c["wing"])], 100, 0, 0, 100), ink, OUTLINE)
    for t in tips:  # the finger bones
        s.path(s.d(("M", wrist), ("Q", toward(toward(wrist, t, 0.5), (0.2, 0.6), 0.08), t)),
               stroke=dark(c["skin"], 0.08), w=0.04)
    s.path(s.d(("M", shoulder), ("Q", (0.14, -0.02), wrist)), stroke=c["skin"], w=0.085)
    s.path(s.d(("M", shoulder), ("Q", (0.14, -0.02), wrist)), stroke=ink, w=0.02, stroke_opacity=0.3)
    horn(s, (wrist[0] + 0.02, wrist[1] - 0.02), (wrist[0] + 0.1, wrist[1] + 0.12), 0.035, 0.0, c["horn"], ink)
    return s


def leg(c, w, h, thigh):
    s = Svg(w, h)
    ink = c["ink"]
    top = h / 2
    shape = [(-thigh, top - 0.06), (thigh * 0.3, top), (thigh, top - 0.12), (thigh * 0.55, -h / 2 + 0.2),
             (0.17, -h / 2 + 0.12), (0.2, -h / 2 + 0.02), (-0.05, -h / 2 + 0.02), (-0.16, -h / 2 + 0.08),
             (-0.14, -h / 2 + 0.2)]
    s.path(smooth(s, shape), s.shade(c["skin"], 40, 20, 90), ink, OUTLINE)
    for x in (0.02, 0.1, 0.18):  # claws
        y = -h / 2 + 0.04
        s.poly([(x - 0.03, y + 0.03), (x + 0.055, y - 0.01), (x - 0.005, y - 0.035)], c["horn"], ink, 0.012)
    s.ellipse((-thigh * 0.35, top - 0.15), thigh * 0.45, 0.08, "#ffffff", fill_opacity=0.22)
    return s


def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def tail(c):
    s = Svg(*SIZES["tail"])
    ink = c["ink"]
    # a tapering tube along a curve from the body (right) to the tip (upper left)
    line = ((0.68, 0.04), (0.2, -0.2), (-0.22, -0.22), (-0.44, 0.12))
    n = 10
    upper, lower = [], []
    for i in range(n + 1):
        t = i / n
        x, y = bezier(*line, t)
        x2, y2 = bezier(*line, min(1, t + 0.01))
        x1, y1 = bezier(*line, max(0, t - 0.01))
        dx, dy = x2 - x1, y2 - y1
        k = math.hypot(dx, dy)
        nx, ny = -dy / k, dx / k
        half = 0.13 * (1 - t) + 0.03 * t
        upper.append((x + nx * half, y + ny * half))
        lower.append((x - nx * half, y - ny * half))
    # the spade at the tip, pointing along the tail
    b = line[3]
    p = (b[0] - 0.2, b[1] + 0.22)
    mid = ((b[0] + p[0]) / 2, (b[1] + p[1]) / 2)
    nx, ny = -(p[1] - b[1]), p[0] - b[0]
    k = math.hypot(nx, ny)
    nx, ny = nx / k * 0.14, ny / k * 0.14
    spade = s.d(("M", (b[0] + 0.02, b[1] - 0.04)), ("Q", (mid[0] + nx, mid[1] + ny), p),
                ("Q", (mid[0] - nx, mid[1] - ny), (b[0] + 0.02, b[1] - 0.04)), ("Z",))
    s.path(spade, s.linear([(0, light(c["spike"], 0.3)), (1, c["spike"])]), dark(c["spike"], 0.45), OUTLINE * 0.8)
    s.path(smooth(s, upper + lower[::-1]), s.shade(c["skin"], 60, 30, 90), ink, OUTLINE)
    for t in (0.25, 0.5, 0.72):  # small spikes along the top of the tail
        x, y = bezier(*line, t)
        half = 0.13 * (1 - t) + 0.03 * t
        top = (x, y + half)
        sz = 0.06 * (1 - t) + 0.03
        s.poly([(top[0] - sz, top[1] - 0.01), (top[0] - sz * 0.2, top[1] + sz * 1.5), (top[0] + sz, top[1] - 0.01)],
               c["spike"], dark(c["spike"], 0.45), 0.015)
    return s


PARTS = {
    "body": body, "head": head, "upper_jaw": upper_jaw, "lower_jaw": lower_jaw, "mouth": mouth, "eye": eye, "eye_happy": eye_happy,
    "eye_sleepy": eye_sleepy, "eye_shut": eye_shut,
    "wing": wing, "front_leg": lambda c: leg(c, *SIZES["front_leg"], 0.15),
    "back_leg": lambda c: leg(c, *SIZES["back_leg"], 0.19), "tail": tail,
}


# ---- the rig ----
# Joints in the dragon's own units (facing +x, origin between the feet); `z` orders the parts
# (higher is farther); far-side limbs are tinted darker.

FAR = [0.72, 0.72, 0.78, 1]
HEAD_AT = (0.62, 1.28)
MOUTH_AT = (0.8, 0.04)  # the trigger's centre in the head's frame
MOUTH_SIZE = [0.9, 0.7]
ZZZ_AT = (1.25, 2.45)  # the letters of sleep, over the head
ZZZ_LETTERS = [(0.0, 0.0, 0.34), (0.32, 0.34, 0.44), (0.7, 0.76, 0.56)]  # x, y, size: each higher and larger
ZZZ_ART = "themes/castle/zzz.svg"  # the sleepers are the castle's
HEAD_AREA_AT = (0.42, 0.22)  # the head's area (skull and jaws) about the head's pivot
HEAD_AREA_SIZE = [1.25, 1.0]
# A catch squashes the head about its neck (wider, lower); a food that only touches it makes it flinch.
HEAD_SQUASH = {"type": "Pulse", "peak": [1.22, 0.8, 1], "duration": 0.35}
HEAD_FLINCH = [0.88, 1.14, 1]
BODY_AREA_AT, BODY_AREA_SIZE = (0.0, 0.86), [1.6, 1.1]  # the body's sprite, less its outline
# The stars that spin off the head as the dragon flinches.
HEAD_STARS = {"type": "ParticleEmitter", "emitOnStart": False, "burst": {
    "sprites": ["effects/star_gold.svg", "effects/star_white.svg"], "count": 5, "life": 0.6, "lifeSpread": 0.1,
    "speed": 2.2, "speedSpread": 0.6, "direction": 90, "spread": 140, "gravity": 4, "size": 0.36, "endSize": 0.16,
    "spin": 360, "fadeAfter": 0.5}}


def touch():
    """The parts of the dragon that food may touch: it then flinches, its head's stars fly."""
    return {"type": "DragonTouch", "cabeca": "Rig/Head", "estrelas": "HeadArea", "susto": HEAD_FLINCH,
            "tempoSusto": 0.25, "ordemAtras": 0,
            "partes": [{"lugar": "HeadArea", "tamanho": HEAD_AREA_SIZE}, {"lugar": "BodyArea", "tamanho": BODY_AREA_SIZE}]}


def sprite(name, part, colour, offset, z, tint=None):
    r = {"type": "SpriteRenderer", "sprite": f"dragon/{colour}/{part}.svg", "size": list(SIZES[part]),
         "sortingOrder": 1}
    if tint:
        r["color"] = tint
    return {"name": name, "position": [offset[0], offset[1], z], "components": [r]}


def pivot(name, at, z, child):
    return {"name": name, "position": [at[0], at[1], z], "children": [child]}


def rig(colour):
    return {"name": "Rig", "children": [
        pivot("WingFar", (-0.05, 1.32), 0.09, sprite("Sprite", "wing", colour, (-0.4, 0.42), 0, FAR)),
        pivot("BackLegFar", (-0.5, 0.62), 0.08, sprite("Sprite", "back_leg", colour, (0.02, -0.3), 0, FAR)),
        pivot("FrontLegFar", (0.28, 0.62), 0.08, sprite("Sprite", "front_leg", colour, (0.02, -0.3), 0, FAR)),
        pivot("Tail", (-0.62, 0.62), 0.07, sprite("Sprite", "tail", colour, (-0.64, 0.02), 0)),
        sprite("Body", "body", colour, (0.0, 0.86), 0.06),
        pivot("BackLeg", (-0.42, 0.58), 0.05, sprite("Sprite", "back_leg", colour, (0, -0.3), 0)),
        pivot("FrontLeg", (0.4, 0.58), 0.05, sprite("Sprite", "front_leg", colour, (0, -0.3), 0)),
        # the head sits just behind the body, so the body's outline covers the neck's base
        {"name": "Head", "position": [HEAD_AT[0], HEAD_AT[1], 0.061], "components": [HEAD_SQUASH], "children": [
            sprite("Throat", "mouth", colour, (0.6, 0.02), 0.004),
            pivot("Jaw", (0.34, 0.02), 0.003, sprite("Sprite", "lower_jaw", colour, (0.25, -0.01), 0)),
            sprite("Skull", "head", colour, (0.22, 0.32), 0.002),
            pivot("UpperJaw", (0.36, 0.12), 0.001, sprite("Sprite", "upper_jaw", colour, (0.28, 0.06), 0)),
            sprite("Eye", "eye", colour, (0.3, 0.44), 0),
            dict(sprite("EyeHappy", "eye_happy", colour, (0.3, 0.44), 0), active=False),
            dict(sprite("EyeSleepy", "eye_sleepy", colour, (0.3, 0.44), 0), active=False),
            dict(sprite("EyeShut", "eye_shut", colour, (0.3, 0.44), 0), active=False),
        ]},
        pivot("Wing", (0.0, 1.36), -0.01, sprite("Sprite", "wing", colour, (-0.4, 0.42), 0)),
    ]}


# ---- clips ----

def keys_num(pairs):
    return [{"time": round(t, 4), "number": round(v, 3)} for t, v in pairs]


def keys_vec(pairs):
    return [{"time": round(t, 4), "vector": [round(a, 4) for a in v]} for t, v in pairs]


def keys_on(pairs):
    return [{"time": round(t, 4), "on": v} for t, v in pairs]


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def wave(length, period, lo, hi, phase=0.0, steps=4):
    """A smooth back-and-forth between lo and hi, as keys every quarter period."""
    out = []
    n = int(round(length / period * steps))
    for i in range(n + 1):
        t = i * length / n
        out.append((t, lo + (hi - lo) * (0.5 - 0.5 * math.cos(2 * math.pi * (t / period + phase)))))
    return out


JAW_OPEN, UPPER_OPEN = -30, 9


def mouth_tracks(pose, length):
    """The jaw pose over a clip: "open" (breathing a little), "closed" or "closing" (a bite, then chewing)."""
    if pose == "open":
        jaw = wave(length, length / 2, JAW_OPEN, JAW_OPEN + 6)
        upper = [(0, UPPER_OPEN), (length, UPPER_OPEN)]
    elif pose == "closed":
        jaw = [(0, 0), (length, 0)]
        upper = [(0, 0), (length, 0)]
    else:
        jaw = [(0, JAW_OPEN), (0.1, 2)]
        t = 0.25
        while t + 0.3 <= length:
            jaw += [(t, 0), (t + 0.15, -7), (t + 0.3, 0)]
            t += 0.35
        jaw.append((length, 0))
        upper = [(0, UPPER_OPEN), (0.1, -2), (0.2, 0), (length, 0)]
    # the inside of the mouth shrinks behind the jaws as they close
    shut = (0.8, 0.35, 1)
    if pose == "open":
        throat = [(0, (1, 1, 1)), (length, (1, 1, 1))]
    elif pose == "closed":
        throat = [(0, shut), (length, shut)]
    else:
        throat = [(0, (1, 1, 1)), (0.1, shut), (length, shut)]
    return [track("Rig/Head/Jaw", "rotation", keys_num(jaw)), track("Rig/Head/UpperJaw", "rotation", keys_num(upper)),
            track("Rig/Head/Throat", "scale", keys_vec(throat))]


def blink(length, at):
    k = [(0, (1, 1, 1)), (at, (1, 1, 1)), (at + 0.06, (1, 0.1, 1)), (at + 0.12, (1, 1, 1)), (length, (1, 1, 1))]
    return track("Rig/Head/Eye", "scale", keys_vec(k))


def eyes(length, happy, sleepy=None):
    """Every clip says which eye shows and whether the letters of sleep do, so none is left over
    from the clip before. `sleepy`: "drowsy" (the lid droops) or "asleep" (shut, the letters rise)."""
    others = [track("Rig/Head/EyeSleepy", "active", keys_on([(0, sleepy == "drowsy")])),
              track("Rig/Head/EyeShut", "active", keys_on([(0, sleepy == "asleep")]))]
    if not sleepy:
        others.append(track("Zzz", "active", keys_on([(0, False)])))
    if sleepy:
        return [track("Rig/Head/Eye", "active", keys_on([(0, False)])),
                track("Rig/Head/EyeHappy", "active", keys_on([(0, False)]))] + others
    if not happy:
        return [track("Rig/Head/Eye", "active", keys_on([(0, True)])),
                track("Rig/Head/EyeHappy", "active", keys_on([(0, False)]))] + others
    return [track("Rig/Head/Eye", "active", keys_on([(0, True), (0.08, False), (length - 0.15, True)])),
            track("Rig/Head/EyeHappy", "active", keys_on([(0, False), (0.08, True), (length - 0.15, False)]))] + others


def rig_height(pairs):
    return track("Rig", "position", keys_vec([(t, (0, y, 0)) for t, y in pairs]))


def mouth_follows(pairs, head_turn=0.0):
    """The trigger area stays on the mouth as the rig rises and falls."""
    a = math.radians(head_turn)
    mx = HEAD_AT[0] + MOUTH_AT[0] * math.cos(a) - MOUTH_AT[1] * math.sin(a)
    my = HEAD_AT[1] + MOUTH_AT[0] * math.sin(a) + MOUTH_AT[1] * math.cos(a)
    return track("Mouth", "position", keys_vec([(t, (mx, my + y, 0)) for t, y in pairs]))


def catching(on, length):
    return track("Mouth", "collider", keys_on([(0, on), (length, on)]))


def folded_wings(length):
    return [track("Wing", "rotation", keys_num(wave(length, length, -4, 4))),
            track("WingFar", "rotation", keys_num(wave(length, length, 2, 8, 0.25)))]


def idle(pose, length=2.4):
    height = wave(length, length, 0, 0.035)
    return {"length": length, "loop": pose != "closing", "events": [], "tracks": [
        rig_height(height), mouth_follows(height),
        track("Rig/Head", "rotation", keys_num(wave(length, length, -2, 3))),
        track("Rig/Tail", "rotation", keys_num(wave(length, length, -7, 7))),
        track("Rig/FrontLeg", "rotation", keys_num([(0, 0), (length, 0)])),
        track("Rig/BackLeg", "rotation", keys_num([(0, 0), (length, 0)])),
        track("Rig/FrontLegFar", "rotation", keys_num([(0, 0), (length, 0)])),
        track("Rig/BackLegFar", "rotation", keys_num([(0, 0), (length, 0)])),
        *[dict(t, path="Rig/" + t["path"]) for t in folded_wings(length)],
        *mouth_tracks(pose, length),
        blink(length, length * 0.7), *eyes(length, pose == "closing"),
        catching(pose == "open", length),
    ]}


def walk(pose, cycles=2, period=0.8):
    length = cycles * period
    height = wave(length, period / 2, 0, 0.07)
    return {"length": length, "loop": pose != "closing", "events": [], "tracks": [
        rig_height(height), mouth_follows(height),
        track("Rig/FrontLeg", "rotation", keys_num(wave(length, period, -24, 24))),
        track("Rig/BackLegFar", "rotation", keys_num(wave(length, period, -22, 22))),
        track("Rig/BackLeg", "rotation", keys_num(wave(length, period, -22, 22, 0.5))),
        track("Rig/FrontLegFar", "rotation", keys_num(wave(length, period, -24, 24, 0.5))),
        track("Rig/Head", "rotation", keys_num(wave(length, period / 2, -3, 2))),
        track("Rig/Tail", "rotation", keys_num(wave(length, period, -10, 10, 0.25))),
        *[dict(t, path="Rig/" + t["path"]) for t in folded_wings(length)],
        *mouth_tracks(pose, length),
        blink(length, length * 0.6), *eyes(length, pose == "closing"),
        catching(pose == "open", length),
    ]}


FLIGHT = 1.1  # how high the dragon flies above its patrol line


def fly_up(length=3.2, flap=0.4):
    """Take off, hover with the wings beating, come down again; one pass of a loop."""
    def ease(a, b, t0, t1, n=6):
        return [(t0 + (t1 - t0) * i / n, a + (b - a) * (0.5 - 0.5 * math.cos(math.pi * i / n))) for i in range(n + 1)]
    height = ease(0, FLIGHT, 0, 0.7)
    hover = wave(length - 1.4, 0.8, 0, 0.12)
    height += [(0.7 + t, FLIGHT - y) for t, y in hover[1:]]
    height += ease(FLIGHT, 0, length - 0.7, length)[1:]
    return {"length": length, "loop": True, "events": [], "tracks": [
        rig_height(height), mouth_follows(height),
        track("Rig/Wing", "rotation", keys_num(wave(length, flap, 38, -42))),
        track("Rig/WingFar", "rotation", keys_num(wave(length, flap, 30, -36, 0.08))),
        track("Rig/FrontLeg", "rotation", keys_num([(0, 0), (0.5, -28), (length - 0.5, -28), (length, 0)])),
        track("Rig/FrontLegFar", "rotation", keys_num([(0, 0), (0.5, -24), (length - 0.5, -24), (length, 0)])),
        track("Rig/BackLeg", "rotation", keys_num([(0, 0), (0.5, -35), (length - 0.5, -35), (length, 0)])),
        track("Rig/BackLegFar", "rotation", keys_num([(0, 0), (0.5, -30), (length - 0.5, -30), (length, 0)])),
        track("Rig/Tail", "rotation", keys_num(wave(length, flap * 2, -14, 6))),
        track("Rig/Head", "rotation", keys_num(wave(length, flap * 2, 0, 4))),
        *mouth_tracks("open", length),
        blink(length, 1.9), *eyes(length, False),
        catching(True, length),
    ]}


def fly_down(length=1.6):
    """A catch in the air: glide down with the wings spread, chewing."""
    height = [(length * i / 8, FLIGHT * (0.5 + 0.5 * math.cos(math.pi * i / 8))) for i in range(9)]
    return {"length": length, "loop": False, "events": [], "tracks": [
        rig_height(height), mouth_follows(height),
        track("Rig/Wing", "rotation", keys_num(wave(length, length / 2, 22, 30)[:-1] + [(length, 0)])),
        track("Rig/WingFar", "rotation", keys_num(wave(length, length / 2, 16, 24)[:-1] + [(length, 4)])),
        track("Rig/FrontLeg", "rotation", keys_num([(0, -28), (length - 0.3, -10), (length, 0)])),
        track("Rig/FrontLegFar", "rotation", keys_num([(0, -24), (length - 0.3, -8), (length, 0)])),
        track("Rig/BackLeg", "rotation", keys_num([(0, -35), (length - 0.3, -10), (length, 0)])),
        track("Rig/BackLegFar", "rotation", keys_num([(0, -30), (length - 0.3, -8), (length, 0)])),
        track("Rig/Tail", "rotation", keys_num([(0, 4), (length, -4)])),
        track("Rig/Head", "rotation", keys_num([(0, 6), (0.15, -4), (length, 0)])),
        *mouth_tracks("closing", length),
        blink(length, length - 0.1), *eyes(length, True),
        catching(False, length),
    ]}


HOVER_BOB = 0.12  # LevelTable::kHoverBob


def hover(pose, length=1.6, flap=0.4):
    """A dragon that always flies: it hangs on its beating wings where its patrol puts it, legs tucked."""
    height = wave(length, length / 2, 0, HOVER_BOB)
    return {"length": length, "loop": pose != "closing", "events": [], "tracks": [
        rig_height(height), mouth_follows(height),
        track("Rig/Wing", "rotation", keys_num(wave(length, flap, 38, -42))),
        track("Rig/WingFar", "rotation", keys_num(wave(length, flap, 30, -36, 0.08))),
        track("Rig/FrontLeg", "rotation", keys_num([(0, -28), (length, -28)])),
        track("Rig/FrontLegFar", "rotation", keys_num([(0, -24), (length, -24)])),
        track("Rig/BackLeg", "rotation", keys_num([(0, -35), (length, -35)])),
        track("Rig/BackLegFar", "rotation", keys_num([(0, -30), (length, -30)])),
        track("Rig/Tail", "rotation", keys_num(wave(length, flap * 2, -14, 6))),
        track("Rig/Head", "rotation", keys_num(wave(length, flap * 2, 0, 4))),
        *mouth_tracks(pose, length),
        blink(length, length * 0.6), *eyes(length, pose == "closing"),
        catching(pose == "open", length),
    ]}


def resting(length, head):
    """Standing still, the legs at rest, the head at `head` keys: what a yawn and a sleep share."""
    height = wave(length, length, 0, 0.035)
    return [rig_height(height), mouth_follows(height),
            track("Rig/Head", "rotation", keys_num(head)),
            track("Rig/Tail", "rotation", keys_num(wave(length, length, -4, 4))),
            track("Rig/FrontLeg", "rotation", keys_num([(0, 0), (length, 0)])),
            track("Rig/BackLeg", "rotation", keys_num([(0, 0), (length, 0)])),
            track("Rig/FrontLegFar", "rotation", keys_num([(0, 0), (length, 0)])),
            track("Rig/BackLegFar", "rotation", keys_num([(0, 0), (length, 0)])),
            *[dict(t, path="Rig/" + t["path"]) for t in folded_wings(length)]]


YAWN = 1.6  # DragonAnimation::kBocejo


def yawn(length=YAWN):
    """The cue before a sleep: the head tips back, the jaws gape slowly and shut, the lids droop,
    a first "Z" comes. Its mouth no longer catches."""
    jaw = [(0, 0), (0.5, JAW_OPEN * 1.4), (1.0, JAW_OPEN * 1.4), (1.35, 0), (length, 0)]
    upper = [(0, 0), (0.5, UPPER_OPEN * 1.5), (1.0, UPPER_OPEN * 1.5), (1.35, 0), (length, 0)]
    throat = [(0, (0.8, 0.35, 1)), (0.5, (1.1, 1.2, 1)), (1.0, (1.1, 1.2, 1)), (1.35, (0.8, 0.35, 1)),
              (length, (0.8, 0.35, 1))]
    return {"length": length, "loop": False, "events": [], "tracks": [
        *resting(length, [(0, 0), (0.5, 14), (1.0, 14), (1.35, -4), (length, -10)]),
        track("Rig/Head/Jaw", "rotation", keys_num(jaw)), track("Rig/Head/UpperJaw", "rotation", keys_num(upper)),
        track("Rig/Head/Throat", "scale", keys_vec(throat)),
        *eyes(length, False, "drowsy"),
        # the first letter of sleep comes as the jaws shut
        track("Zzz", "active", keys_on([(0, True)])),
        track("Zzz", "position", keys_vec([(0, (ZZZ_AT[0], ZZZ_AT[1], 0)), (length, (ZZZ_AT[0], ZZZ_AT[1], 0))])),
        track("Zzz/Z1", "alpha", keys_num([(0, 0), (0.9, 0), (1.3, 1), (length, 1)])),
        track("Zzz/Z2", "alpha", keys_num([(0, 0), (length, 0)])),
        track("Zzz/Z3", "alpha", keys_num([(0, 0), (length, 0)])),
        catching(False, length),
    ]}


SNORE = 2.4  # one breath of a sleep: in through the nose, out with a snore


def sleep(length=SNORE):
    """Asleep: the head hangs, the mouth shut, breathing slowly; a snore each breath, and the
    letters "Z z z" coming one by one, rising, fading together. Its mouth does not catch."""
    shut = (0.8, 0.35, 1)
    letters = []
    for i in range(3):  # the first is there from the start: it came with the yawn
        t = 0.5 * i
        alpha = ([(0, 1)] if i == 0 else [(0, 0), (t, 0), (t + 0.25, 1)]) + [(length - 0.45, 1), (length - 0.1, 0),
                                                                              (length, 0)]
        letters.append(track(f"Zzz/Z{i + 1}", "alpha", keys_num(alpha)))
    rise = [(t, (ZZZ_AT[0], ZZZ_AT[1] + 0.2 * t / length, 0)) for t in (0, length)]
    return {"length": length, "loop": True, "events": [{"time": 1.0, "function": "Ronca"}], "tracks": [
        *resting(length, wave(length, length, -16, -11)),
        track("Rig/Head/Jaw", "rotation", keys_num([(0, 0), (length, 0)])),
        track("Rig/Head/UpperJaw", "rotation", keys_num([(0, 0), (length, 0)])),
        track("Rig/Head/Throat", "scale", keys_vec([(0, shut), (length, shut)])),
        *eyes(length, False, "asleep"),
        track("Zzz", "active", keys_on([(0, True)])), track("Zzz", "position", keys_vec(rise)),
        *letters,
        catching(False, length),
    ]}


STATES = [  # (state, clip builder, calls the relay at the end of each pass)
    ("Idle_Aberto", lambda: idle("open"), False),
    ("Voar_Up", fly_up, True),
    ("Walk_Aberto", lambda: walk("open"), False),
    ("Idle_Fechado", lambda: idle("closed"), False),
    ("Walk_Fechado", lambda: walk("closed"), False),
    ("Idle_Boca_Fecha", lambda: idle("closing", 1.5), True),
    ("Voar_Down", fly_down, True),
    ("Walk_Fechado_Ponto", lambda: walk("closing", 2), True),
    # a dragon that always flies
    ("Voar_Aberto", lambda: hover("open"), False),
    ("Voar_Fechado", lambda: hover("closed"), False),
    ("Voar_Ponto", lambda: hover("closing"), True),
    # a dragon that sleeps
    ("Bocejar", yawn, False),
    ("Dormir", sleep, False),
]
DEFAULT_STATE = "Idle_Fechado"


def relay(slot):
    return "ChamarAnimNumero" if slot == 1 else "ChamarAnimNumero%d" % slot


def clip_name(state, slot, calls):
    return f"Dragon{slot}_{state}" if calls else f"Dragon_{state}"


def dragon_clips():
    clips = {}
    for state, build, calls in STATES:
        if not calls:
            clips[clip_name(state, 0, False)] = build()
            continue
        for slot in SLOTS:
            c = build()
            c["events"] = [{"time": c["length"], "function": relay(slot)}]
            clips[clip_name(state, slot, True)] = c
    return clips


def dragon_template(slot, colour):
    return {
        "name": f"Dragon{slot}{TEMPLATE_SUFFIX[colour]}",
        # The art faces +x; mirrored, a dragon standing on pointA faces the player until its first
        # step, which turns it round towards pointB.
        "scale": [-1, 1],
        "components": [
            {"type": f"DragonAnimation{slot}_Script", "speed": 1.2, "pointA": f"PointA{slot}",
             "pointB": f"PointB{slot}", "zzz": "Zzz"},
            {"type": "Animator", "defaultState": DEFAULT_STATE,
             "states": [{"name": state, "clip": clip_name(state, slot, calls)} for state, _, calls in STATES]},
            {"type": f"DragonNumberAnim{slot}_Script"},
            touch(),
        ],
        "children": [
            rig(colour),
            {"name": "Mouth", "layer": "IgnoreRaycast",
             "position": [HEAD_AT[0] + MOUTH_AT[0], HEAD_AT[1] + MOUTH_AT[1]],
             "components": [
                 {"type": "BoxCollider2D", "isTrigger": True, "size": MOUTH_SIZE, "enabled": False},
                 {"type": f"IdentificaPontos{slot}_Script", "pontos3": "pontos3", "pontos5": "pontos5",
                  "efeitoFx": "efeitoFx", "cabeca": "Rig/Head"},
             ]},
            {"name": "BodyArea", "position": list(BODY_AREA_AT)},
            {"name": "Zzz", "active": False, "position": list(ZZZ_AT), "children": [
                {"name": f"Z{i + 1}", "position": [x, y, -0.01],
                 "components": [{"type": "SpriteRenderer", "sprite": ZZZ_ART, "size": [size, size], "sortingOrder": 3}]}
                for i, (x, y, size) in enumerate(ZZZ_LETTERS)]},
            {"name": "HeadArea", "position": [HEAD_AT[0] + HEAD_AREA_AT[0], HEAD_AT[1] + HEAD_AREA_AT[1]],
             "components": [HEAD_STARS]},
        ],
    }


def dragon_templates():
    out = {}
    for colour in COLOURS:
        for slot in SLOTS:
            t = dragon_template(slot, colour)
            out[t.pop("name")] = t
    return out


# ---- effects ----

GOLD, GOLD_INK = "#ffd23a", "#7a3c00"
GLYPHS = {  # strokes in a 100 x 140 cell, y down
    "+": ["M22 72 H78", "M50 44 V100"],
    "3": ["M26 34 C38 14 80 16 78 44 C77 62 60 68 46 68 C64 68 82 76 80 100 C78 128 36 128 22 108"],
    "5": ["M76 20 H34 L28 66 C44 54 82 56 80 92 C78 126 40 128 22 110"],
}


def popup(label):
    w, h = 1.2, 0.75
    s = Svg(w, h)
    cells = len(label)
    scale = h * PX / 140 * 0.92
    x0 = (w * PX - cells * 100 * scale * 0.8) / 2
    strokes = []
    for i, ch in enumerate(label):
        dx = x0 + i * 100 * scale * 0.8 - 10 * scale
        for d in GLYPHS[ch]:
            strokes.append((dx, d))
    # glyph strokes: a dark rim, a gold body, a light shine
    for colour, width in ((GOLD_INK, 30), (GOLD, 18), (light(GOLD, 0.6), 5)):
        for dx, d in strokes:
            s.add(s.group([s.el("path", d=d, fill="none", stroke=colour, stroke_width=width)],
                          transform=f"translate({num(dx)} {num(h * PX * 0.04)}) scale({num(scale)})"))
    return s


def star_shape(s, c, r_out, r_in, fill, ink, n=5, turn=90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + 180 * i / n)
        pts.append((c[0] + r * math.cos(a), c[1] + r * math.sin(a)))
    s.poly(pts, fill, ink, 0.02)


def star_art(fill):
    s = Svg(0.4, 0.4)
    star_shape(s, (0, 0), 0.18, 0.08, s.radial([(0, light(fill, 0.6)), (1, fill)], 50, 40, 60), dark(fill, 0.5))
    return s


def crumb_art(fill):
    s = Svg(0.24, 0.2)
    s.path(smooth(s, [(-0.1, 0.02), (-0.02, 0.08), (0.09, 0.05), (0.1, -0.05), (0.0, -0.08), (-0.08, -0.06)]),
           s.shade(fill, 35, 25, 80), dark(fill, 0.5), 0.015)
    return s


def sparkle_art(fill):
    s = Svg(0.5, 0.5)
    r, c = 0.22, (0, 0)
    d = s.d(("M", (0, r)), ("Q", c, (r, 0)), ("Q", c, (0, -r)), ("Q", c, (-r, 0)), ("Q", c, (0, r)), ("Z",))
    s.path(d, s.radial([(0, "#ffffff"), (0.5, light(fill, 0.3)), (1, fill)], 50, 50, 55))
    return s


RAINBOW = ["#ff4b4b", "#ff9b2f", "#ffe03a", "#5fd35a", "#3fa9ff", "#8a5cff"]


def rainbow_art():
    s = Svg(4.0, 2.2)
    for i, colour in enumerate(RAINBOW):
        r = 1.85 - i * 0.16
        d = s.d(("M", (-r, -1.0)), ("C", (-r, -1.0 + r * 1.33), (r, -1.0 + r * 1.33), (r, -1.0)))
        s.path(d, stroke=colour, w=0.17)
    return s


def confetti_art(fill):
    s = Svg(0.2, 0.12)
    s.path(s.d(("M", (-0.09, -0.05)), ("L", (0.09, -0.04)), ("L", (0.08, 0.05)), ("L", (-0.08, 0.04)), ("Z",)),
           s.shade(fill, 35, 25, 80), dark(fill, 0.4), 0.008)
    return s


def effect_art():
    art = {"pontos3": popup("+3"), "pontos5": popup("+5"), "rainbow": rainbow_art()}
    for i, colour in enumerate(RAINBOW):
        art["confetti%d" % i] = confetti_art(colour)
    for name, fill in (("star_gold", "#ffd23a"), ("star_white", "#fff6d8")):
        art[name] = star_art(fill)
    for name, fill in (("crumb_brown", "#c98a45"), ("crumb_light", "#f0c27a")):
        art[name] = crumb_art(fill)
    for i, colour in enumerate(RAINBOW):
        art["sparkle%d" % i] = sparkle_art(colour)
    return art


def popup_clip():
    return {"length": 1.0, "loop": False,
            "tracks": [track("", "scale", keys_vec([(0, (0.3, 0.3, 1)), (0.12, (1.25, 1.25, 1)),
                                                    (0.24, (1, 1, 1)), (1.0, (1, 1, 1))])),
                       track("", "alpha", keys_num([(0, 1), (0.65, 1), (1.0, 0)]))],
            "events": [{"time": 1.0, "function": "DestroyPontosAnim"}]}


def burst_clip(parts, length, reach, spin):
    tracks = []
    for i, (name, angle, dist) in enumerate(parts):
        a = math.radians(angle)
        end = (math.cos(a) * dist * reach, math.sin(a) * dist * reach - 0.15 * (i % 2), 0)
        tracks.append(track(name, "position", keys_vec([(0, (0, 0, 0)), (length * 0.45, tuple(e * 0.85 for e in end)),
                                                        (length, end)])))
        tracks.append(track(name, "rotation", keys_num([(0, 0), (length, spin * (1 if i % 2 else -1))])))
        tracks.append(track(name, "scale", keys_vec([(0, (0.4, 0.4, 1)), (length * 0.2, (1.2, 1.2, 1)),
                                                     (length * 0.7, (1, 1, 1)), (length, (0.7, 0.7, 1))])))
        tracks.append(track(name, "alpha", keys_num([(0, 1), (length * 0.6, 1), (length, 0)])))
    return {"length": length, "loop": False, "tracks": tracks, "events": []}


CATCH_PARTS = [("P%d" % i, 90 + (i - 3.5) * 26, 0.8 + 0.25 * (i % 3)) for i in range(8)]
CATCH_ART = ["star_gold", "crumb_brown", "star_white", "crumb_light", "star_gold", "crumb_light", "star_white",
             "crumb_brown"]
SKY_PARTS = [("S%d" % i, i * 30 + 15, 1.0 + 0.3 * (i % 2)) for i in range(12)]


def particle(name, art, size, order=6):
    return {"name": name, "components": [{"type": "SpriteRenderer", "sprite": f"effects/{art}.svg",
                                          "size": list(size), "sortingOrder": order}]}


def effect_clips():
    sky = burst_clip(SKY_PARTS, 1.2, 1.9, 200)
    sky["tracks"] += [track("Rainbow", "scale", keys_vec([(0, (0.5, 0.5, 1)), (0.3, (1.05, 1.05, 1)), (1.2, (1, 1, 1))])),
                      track("Rainbow", "alpha", keys_num([(0, 0), (0.2, 0.95), (0.8, 0.95), (1.2, 0)]))]
    return {"Anim_Pontos": popup_clip(), "Anim_EfeitoFx": burst_clip(CATCH_PARTS, 0.7, 1.3, 180),
            "Anim_EfeitoFxCeu": sky}


def effect_templates():
    def popup_template(art, coins):
        # The coins won leave the mouth with the popup and fly to the coin counter.
        flight = {"type": "ParticleEmitter", "targetTag": "COIN_ICON", "burst": {
            "sprites": ["ui/coin.svg"], "count": coins, "life": 0.85, "speed": 260, "speedSpread": 80,
            "direction": 90, "spread": 120, "size": 40, "endSize": 30, "screen": True}}
        return {"components": [
            {"type": "SpriteRenderer", "sprite": f"effects/{art}.svg", "size": [1.5, 0.94], "sortingOrder": 7},
            {"type": "MovePontos_Script"},
            {"type": "Animator", "defaultState": "Anim_Pontos",
             "states": [{"name": "Anim_Pontos", "clip": "Anim_Pontos"}]}],
            "children": [{"name": "Coins", "components": [flight]}]}

    catch_parts = [particle(n, CATCH_ART[i], (0.6, 0.6) if CATCH_ART[i].startswith("star") else (0.36, 0.3))
                   for i, (n, _, _) in enumerate(CATCH_PARTS)]
    sky_parts = [particle(n, "sparkle%d" % (i % len(RAINBOW)), (0.8, 0.8)) for i, (n, _, _) in enumerate(SKY_PARTS)]
    return {
        "pontos3": popup_template("pontos3", 3),
        "pontos5": popup_template("pontos5", 5),
        "efeitoFx": {"components": [
            {"type": "Animator", "defaultState": "Anim_EfeitoFx",
             "states": [{"name": "Anim_EfeitoFx", "clip": "Anim_EfeitoFx"}]},
            {"type": "DestroyObjetosTempo_Script", "timeDestroy": 0.75}], "children": catch_parts},
        "efeitoFxCeu": {"components": [
            {"type": "Animator", "defaultState": "Anim_EfeitoFxCeu",
             "states": [{"name": "Anim_EfeitoFxCeu", "clip": "Anim_EfeitoFxCeu"}]},
            {"type": "DestroyObjetosTempo_Script", "timeDestroy": 1.25}],
            "children": [particle("Rainbow", "rainbow", (4.0, 2.2), 5)] + sky_parts},
    }


# ---- the portrait: the rig's parts in one picture ----

def placed_parts(node, at=(0.0, 0.0, 0.0)):
    """(x, y, z, part, far) of every active sprite under `node`, in the dragon's units."""
    p = node.get("position", [0, 0, 0])
    here = (at[0] + p[0], at[1] + p[1], at[2] + (p[2] if len(p) > 2 else 0))
    out = []
    if node.get("active", True):
        for c in node.get("components", []):
            if c["type"] == "SpriteRenderer":
                part = c["sprite"].rsplit("/", 1)[1][:-len(".svg")]
                out.append((here[0], here[1], here[2], part, "color" in c))
        for child in node.get("children", []):
            out += placed_parts(child, here)
    return out


def resting_rig(colour, eye="eye"):
    """The rig in its rest pose showing one of its eyes ("eye", "eye_shut", ...)."""
    r = rig(colour)
    head = next(c for c in r["children"] if c["name"] == "Head")
    for c in head["children"]:
        if c["name"].startswith("Eye"):
            c["active"] = c["components"][0]["sprite"].endswith(f"/{eye}.svg")
    return r


def portrait_frame(node, margin):
    """The square a portrait of `node` is drawn in: its centre and side, in the dragon's units."""
    parts = placed_parts(node)
    left = min(x - SIZES[part][0] / 2 for x, _, _, part, _ in parts)
    right = max(x + SIZES[part][0] / 2 for x, _, _, part, _ in parts)
    bottom = min(y - SIZES[part][1] / 2 for _, y, _, part, _ in parts)
    top = max(y + SIZES[part][1] / 2 for _, y, _, part, _ in parts)
    return (left + right) / 2, (bottom + top) / 2, max(right - left, top - bottom) + 2 * margin


def portrait(colour, margin=0.12, node=None):
    """The dragon standing in its rest pose, facing right, its far limbs shaded, in a square."""
    c = COLOURS[colour]
    far = {k: dark(v, 0.26) for k, v in c.items()}
    node = node or rig(colour)
    parts = sorted(placed_parts(node), key=lambda q: -q[2])  # the farthest first
    cx, cy, side = portrait_frame(node, margin)
    out = Svg(side, side)
    for i, (x, y, _, part, shaded) in enumerate(parts):
        drawn = PARTS[part](far if shaded else c)
        w, h = SIZES[part]
        # Each part's gradients get names of their own in the one document.
        rename = lambda text: text.replace('id="g', f'id="p{i}g').replace("url(#g", f"url(#p{i}g")
        out.defs += [rename(d) for d in drawn.defs]
        shift = f"translate({num(out.x(x - cx - w / 2))} {num(out.y(y - cy + h / 2))})"
        out.add(out.group([rename(q) for q in drawn.parts], transform=shift))
    return out


# ---- hint pictures ----
# What a level's hint panel shows of a dragon that always flies and of one that sleeps: about
# 360 x 200 pixels, the dragon drawn from its portrait, arrows in the interface's brown.

HINT_W, HINT_H = 360, 200
HINT_INK, HINT_ARROW = "#5a3a12", "#ff9a1f"


class HintDragon:
    """A portrait placed in a hint: `at` its centre, `height` in hint pixels."""

    def __init__(self, colour, at, height, eye="eye", opacity=1.0):
        node = resting_rig(colour, eye)
        self.cx, self.cy, side = portrait_frame(node, 0.12)
        self.svg = portrait(colour, node=node)
        self.k = height / (side * PX)
        self.at, self.opacity, self.side = at, opacity, side

    def point(self, x, y):
        """A point of the dragon (its own units, feet at the origin) in hint pixels."""
        return (self.at[0] + (x - self.cx) * PX * self.k, self.at[1] - (y - self.cy) * PX * self.k)

    def mouth(self):
        return self.point(HEAD_AT[0] + MOUTH_AT[0], HEAD_AT[1] + MOUTH_AT[1])

    def draw(self, hint, name):
        rename = lambda text: text.replace('id="p', f'id="{name}p').replace("url(#p", f"url(#{name}p")
        hint.defs += [rename(d) for d in self.svg.defs]
        half = self.side * PX * self.k / 2
        attrs = {"transform": f"translate({artsvg.num(self.at[0] - half, 2)} {artsvg.num(self.at[1] - half, 2)}) "
                              f"scale({artsvg.num(self.k, 4)})"}
        if self.opacity < 1:
            attrs["opacity"] = artsvg.num(self.opacity, 2)
        hint.add(hint.group([rename(q) for q in self.svg.parts], **attrs))


def hint_canvas(sky):
    hint = artsvg.Svg(HINT_W, HINT_H)
    hint.shape("rect", x=2, y=2, width=HINT_W - 4, height=HINT_H - 4, rx=18, fill=hint.linear(sky),
               stroke=HINT_INK, stroke_width=3)
    return hint


def hint_food(hint, at, to, lift):
    """A red food and its dotted flight up to `to`."""
    for i in range(1, 10):
        t = i / 10
        x = at[0] + (to[0] - at[0]) * t
        y = at[1] + (to[1] - at[1]) * t - lift * 4 * t * (1 - t)
        hint.shape("circle", cx=artsvg.num(x), cy=artsvg.num(y), r=3.2, fill="#ffffff", stroke=HINT_INK, stroke_width=1)
    hint.shape("circle", cx=at[0], cy=at[1], r=13, fill=hint.radial([(0, "#ff7a6a"), (1, "#c81e1e")], 35, 30, 80),
               stroke="#5e170c", stroke_width=2.5)
    hint.shape("path", d=f"M{at[0]} {at[1] - 12}q2 -8 8 -10", fill="none", stroke="#3d7a1f", stroke_width=3)


def hint_arrow(hint, a, b, both=False):
    """A fat arrow from a to b (pixels), with a head at b and, `both`, at a."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    hint.shape("path", d=f"M{artsvg.num(a[0])} {artsvg.num(a[1])}L{artsvg.num(b[0])} {artsvg.num(b[1])}",
               fill="none", stroke=HINT_INK, stroke_width=11)
    hint.shape("path", d=f"M{artsvg.num(a[0])} {artsvg.num(a[1])}L{artsvg.num(b[0])} {artsvg.num(b[1])}",
               fill="none", stroke=HINT_ARROW, stroke_width=6)
    for tip, sign in [(b, 1)] + ([(a, -1)] if both else []):
        bx, by = tip[0] + ux * 6 * sign, tip[1] + uy * 6 * sign
        left = (tip[0] - ux * 12 * sign - uy * 11, tip[1] - uy * 12 * sign + ux * 11)
        right = (tip[0] - ux * 12 * sign + uy * 11, tip[1] - uy * 12 * sign - ux * 11)
        hint.shape("polygon", points=hint.points([(bx, by), left, right]), fill=HINT_ARROW, stroke=HINT_INK,
                   stroke_width=2.5)


def hint_letter_z(hint, x, y, size):
    u = size / 100
    pts = [(14, 12), (86, 12), (86, 28), (40, 72), (88, 72), (88, 88), (12, 88), (12, 72), (58, 28), (14, 28)]
    hint.shape("polygon", points=hint.points([(x + px * u, y + py * u) for px, py in pts]), fill="#f0c050",
               stroke="#3a2414", stroke_width=max(1.5, 5 * u))


def flying_hint():
    """A dragon that flies up and down: the same dragon high and (faint) low, a double arrow
    between, and a food whose dots meet the mouth up high: time the height."""
    hint = hint_canvas([(0, "#cfe8ff"), (1, "#f4fbff")])
    low = HintDragon("red", (262, 142), 96, opacity=0.35)
    high = HintDragon("red", (262, 62), 96)
    low.draw(hint, "a")
    high.draw(hint, "b")
    hint_arrow(hint, (178, 150), (178, 48), both=True)
    hint_food(hint, (42, 168), high.mouth(), 60)
    return hint


def sleeping_hint():
    """A dragon that sleeps: asleep (shut eyes, "Z z z", a food bouncing off, crossed) beside the
    same dragon awake with its mouth open catching one, an arrow from the one to the other:
    throw when it wakes."""
    hint = hint_canvas([(0, "#e4dcf4"), (1, "#faf6ff")])
    asleep = HintDragon("green", (98, 112), 104, eye="eye_shut")
    awake = HintDragon("green", (272, 112), 104)
    asleep.draw(hint, "a")
    awake.draw(hint, "b")
    for i, (x, y, size) in enumerate([(118, 48, 16), (132, 30, 21), (150, 8, 27)]):
        hint_letter_z(hint, x, y, size)
    mx, my = asleep.mouth()
    hint.shape("path", d=f"M{artsvg.num(mx - 10)} {artsvg.num(my - 10)}l20 20m0 -20l-20 20", fill="none",
               stroke="#d02a2a", stroke_width=6)
    ax, ay = awake.mouth()
    hint.shape("circle", cx=artsvg.num(ax), cy=artsvg.num(ay), r=10, fill="#3cc94a", stroke="#1d4f1a", stroke_width=2.5)
    hint_arrow(hint, (150, 176), (214, 176))
    return hint


# ---- writing ----

def main():
    out = Output(__file__)
    for colour, c in COLOURS.items():
        for part, draw in PARTS.items():
            out.svg(f"assets/dragon/{colour}/{part}.svg", draw(c))
    out.svg("assets/dragon/green/portrait.svg", portrait("green"))
    out.svg("assets/ui/hints/flying_dragon.svg", flying_hint())
    out.svg("assets/ui/hints/sleeping_dragon.svg", sleeping_hint())
    for name, svg in effect_art().items():
        out.svg(f"assets/effects/{name}.svg", svg)
    out.json("scenes/clips/dragon.json", dragon_clips())
    out.json("scenes/clips/effects.json", effect_clips())
    out.json("scenes/templates/dragons.json", dragon_templates())
    out.json("scenes/templates/effects.json", effect_templates())


if __name__ == "__main__":
    main()
