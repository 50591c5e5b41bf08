#!/usr/bin/env python3
"""Writes the art of a level's weather and the hint pictures of the mechanics it teaches:

    assets/themes/<theme>/windsock.svg  the pole, 0.3 x 2.2 units, standing on the floor
    assets/themes/<theme>/sock.svg      the sock, 1.4 x 0.5 units, its mouth (left) on the pole's top
    assets/themes/<theme>/streak.svg    a streak of wind (a particle), 1.1 units square
    assets/themes/<theme>/feather.svg   a feather drifting down in a light pull (a particle), 0.5 units
    assets/ui/hints/weight.svg          a light and a heavy food, each with the pull it needs
    assets/ui/hints/wind.svg            the windsock, and the arc the wind bends
    assets/ui/hints/lowgravity.svg      a feather, and a long floaty arc

The level table's "wind" and "gravity" members place them (flow/LevelTable.cpp). Each world
draws them in its own colours; the night's sock glows in moonlight gold, the sky's is white and gold.
Only what nanosvg draws: shapes, paths, gradients, opacity.
"""
from artsvg import num
from generated import Output
from make_theme_art import PX, THEMES, Svg

FOLDER = "assets/themes"
HINTS = "assets/ui/hints"

# (pole, pole's shade, sock stripe, sock band, ink, streak, feather) per world
DEFAULT = ("#d8d0c0", "#8a7e6a", "#ffffff", "#e8402a", "#3a2a22", "#ffffff", "#ffffff")
COLOURS = {
    "night": ("#8a94c8", "#3a4270", "#ffe48a", "#6a4cc8", "#141838", "#cfe0ff", "#e8e6ff"),
    "sky": ("#fbf6ff", "#bcaad2", "#ffffff", "#f0c050", "#3a2a4a", "#ffffff", "#ffffff"),
    "forest": ("#b89a70", "#6a5236", "#ffffff", "#e8402a", "#2e2418", "#f0fff0", "#ffffff"),
    "snow": ("#c8d6e8", "#6a7a94", "#ffffff", "#2a74c8", "#1e2a3e", "#ffffff", "#ffffff"),
}


def windsock(c):
    pole, shade, _, _, ink, _, _ = c
    w, h = round(0.3 * PX), round(2.2 * PX)
    s = Svg(w, h)
    s.rect(w / 2 - 3, 6, 6, h - 8, s.linear([(0, pole), (1, shade)], 0, 0, 100, 0), stroke=ink, sw=1.5)
    s.circle(w / 2, 6, 5, pole, stroke=ink, sw=1.5)  # the knob on top
    s.rect(w / 2 - 8, h - 6, 16, 6, shade, rx=2, stroke=ink, sw=1.5)  # its foot
    return s


def sock(c):
    _, _, stripe, band, ink, _, _ = c
    w, h = round(1.4 * PX), round(0.5 * PX)
    s = Svg(w, h)
    # A cone from its wide mouth at the pole to its narrow tail, in bands.
    top, bottom = lambda x: 2 + x / w * 9, lambda x: h - 2 - x / w * 9
    cuts = [0, 0.2, 0.4, 0.6, 0.8, 1.0]
    for i in range(5):
        x0, x1 = cuts[i] * (w - 2) + 1, cuts[i + 1] * (w - 2) + 1
        s.poly([(x0, top(x0)), (x1, top(x1)), (x1, bottom(x1)), (x0, bottom(x0))], band if i % 2 == 0 else stripe)
    s.path(f"M1 2L{w - 1} 11L{w - 1} {h - 11}L1 {h - 2}Z", stroke=ink, sw=1.6)
    s.rect(0, 1, 4, h - 2, ink, rx=1.5)  # the ring on the pole
    return s


def streak(c):
    colour = c[5]
    w = round(1.1 * PX)
    s = Svg(w, w)
    s.rect(4, w / 2 - 1.5, w - 8, 3, s.linear([(0, colour, 0), (0.5, colour, 0.75), (1, colour, 0)], 0, 0, 100, 0),
           rx=1.5)
    s.rect(18, w / 2 + 7, w - 40, 2, s.linear([(0, colour, 0), (0.6, colour, 0.5), (1, colour, 0)], 0, 0, 100, 0),
           rx=1)
    return s


def feather_path(cx, cy, k):
    """A feather leaning right, `k` times 36 pixels long, about (cx, cy)."""
    p = lambda x, y: f"{num(cx + x * k)} {num(cy + y * k)}"
    return (f"M{p(-14, 16)}C{p(-14, 2)} {p(-4, -12)} {p(14, -16)}C{p(12, -2)} {p(2, 10)} {p(-14, 16)}Z",
            f"M{p(-17, 19)}L{p(8, -9)}")


def feather(c):
    colour, ink = c[6], c[4]
    w = round(0.5 * PX)
    s = Svg(w, w)
    vane, quill = feather_path(w / 2, w / 2, 0.8)
    s.path(vane, s.linear([(0, colour), (1, "#d8d8ec")]), stroke=ink, sw=1.2, opacity=0.9)
    s.path(quill, stroke=ink, sw=1.2, opacity=0.9)
    return s


# ---- the hints: about 360 x 200, a mechanic shown with an arrow or two ----

HINT_W, HINT_H = 360, 200
INK = "#2a2a3a"


def arrow(s, x0, y0, x1, y1, colour="#ff6a3a"):
    """A drag: from where the finger presses to where it lets go."""
    s.line(x0, y0, x1, y1, INK, 9)
    s.line(x0, y0, x1, y1, colour, 5)
    dx, dy = x1 - x0, y1 - y0
    n = (dx * dx + dy * dy) ** 0.5
    ux, uy = dx / n, dy / n
    s.poly([(x1 + ux * 10, y1 + uy * 10), (x1 - uy * 8, y1 + ux * 8), (x1 + uy * 8, y1 - ux * 8)], colour, INK, 2)


def dots(s, x0, y0, vx, vy, g, n, wind=0.0):
    for i in range(n):
        t = i * 0.12
        s.circle(x0 + vx * t + 0.5 * wind * t * t, y0 + vy * t + 0.5 * g * t * t, 4.5, "#ffffff", INK, 1.5)


def food(s, x, y, colour):
    s.circle(x, y, 15, s.radial([(0, "#ffffff"), (0.4, colour), (1, colour)], 35, 30, 80), INK, 2.5)


def hint_weight():
    s = Svg(HINT_W, HINT_H)
    s.rect(0, 0, HINT_W, HINT_H, "#f6f2e6", rx=18)
    # Light: a short pull sends it far.
    food(s, 50, 70, "#8a3ac8")
    s.circle(64, 58, 9, "#5cb8f2", "#ffffff", 2)
    arrow(s, 50, 70, 30, 88)
    dots(s, 50, 70, 170, -190, 380, 10)
    # Heavy: a long pull for a short throw.
    food(s, 70, 160, "#3aa83a")
    s.circle(84, 148, 9, "#f2913a", "#ffffff", 2)
    arrow(s, 70, 160, 18, 196)
    dots(s, 70, 160, 110, -150, 380, 7)
    return s


def hint_wind():
    s = Svg(HINT_W, HINT_H)
    s.rect(0, 0, HINT_W, HINT_H, "#23306e", rx=18)
    c = COLOURS["night"]
    s.rect(296, 70, 6, 120, c[0], stroke=c[4], sw=1.5)
    s.poly([(302, 72), (350, 80), (350, 96), (302, 104)], c[3], c[4], 1.5)
    s.poly([(318, 75), (334, 78), (334, 99), (318, 101)], c[2])
    for y in (40, 120, 160):
        s.rect(120, y, 90, 3, "#cfe0ff", rx=1.5, opacity=0.6)
    food(s, 50, 150, "#e8402a")
    dots(s, 50, 150, 100, -260, 380, 12, wind=260)
    arrow(s, 150, 24, 250, 24, "#ffe48a")
    return s


def hint_lowgravity():
    s = Svg(HINT_W, HINT_H)
    s.rect(0, 0, HINT_W, HINT_H, "#cfe4ff", rx=18)
    for x, y, k in ((250, 40, 1.2), (310, 90, 0.9), (200, 110, 0.8)):
        vane, quill = feather_path(x, y, k)
        s.path(vane, "#ffffff", INK, 1.5)
        s.path(quill, stroke=INK, sw=1.5)
    food(s, 46, 160, "#e8402a")
    dots(s, 46, 160, 150, -160, 120, 13)
    arrow(s, 46, 160, 28, 178)
    return s


def main():
    out = Output(__file__)
    for theme in THEMES:
        c = COLOURS.get(theme, DEFAULT)
        for name, draw in (("windsock", windsock), ("sock", sock), ("streak", streak), ("feather", feather)):
            out.svg(f"{FOLDER}/{theme}/{name}.svg", draw(c))
    for name, draw in (("weight", hint_weight), ("wind", hint_wind), ("lowgravity", hint_lowgravity)):
        out.svg(f"{HINTS}/{name}.svg", draw())


if __name__ == "__main__":
    main()
