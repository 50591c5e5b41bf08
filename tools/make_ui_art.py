#!/usr/bin/env python3
"""Writes the interface icons drawn here, under assets/ui/: the level's pause button, the
frames of the throw timer's ring, and the pictures of the sky's star (the third of a level).

The pause button is round, in the colours of the game's orange buttons (demo/button.svg: a dark
edge, a face from light to deep orange, a shine across the top, a soft shadow below) with a white
symbol outlined in the brown of the level map's icons, so it sits beside the Shop button in a level.

The ring goes round a resting food in its last seconds: a dark track with the time left on it,
from the top clockwise, turning from yellow to red as it empties. Frame k of RING_FRAMES shows k
parts of RING_FRAMES (ring1.svg a sliver, ring20.svg whole).
"""
import math

import artsvg  # the script's own folder is on the path
from artcolours import dark, mix
from generated import Output

SIZE = 100
EDGE, FACE = "#a84e00", [(0, "#ffc266"), (0.5, "#ff9a1f"), (1, "#e0700a")]  # stops: offset, colour
OUTLINE = "#5a3a12"


def round_button(svg):
    svg.shape("circle", cx=50, cy=54, r=44, fill="#000000", fill_opacity=0.25)
    svg.shape("circle", cx=50, cy=48, r=45, fill=EDGE)
    svg.shape("circle", cx=50, cy=47, r=39, fill=svg.linear(FACE))
    svg.shape("ellipse", cx=50, cy=28, rx=26, ry=12, fill="#ffffff", fill_opacity=0.3)


def pause():
    svg = artsvg.Svg(SIZE, SIZE, places=2)
    round_button(svg)
    for x in (36, 64):  # two upright bars, outlined
        svg.shape("rect", x=x - 8, y=28, width=16, height=40, rx=5, fill="#ffffff", stroke=OUTLINE, stroke_width=4)
    return svg


RING_FRAMES = 20
RING_SIZE, RING_OUTER, RING_INNER = 100, 46, 35
RING_FULL, RING_LAST = "#ffd23f", "#ff3b2f"  # time left: plenty, then almost none


def arc(radius, start, end, steps):
    """Points on a circle about the centre from angle `start` to `end` (radians, clockwise from the top)."""
    c = RING_SIZE / 2
    return [(c + radius * math.sin(a), c - radius * math.cos(a))
            for a in (start + (end - start) * i / steps for i in range(steps + 1))]


def ring(k):
    svg = artsvg.Svg(RING_SIZE, RING_SIZE, places=2)
    c, middle, width = RING_SIZE / 2, (RING_OUTER + RING_INNER) / 2, RING_OUTER - RING_INNER
    svg.shape("circle", cx=c, cy=c, r=middle, fill="none", stroke="#000000", stroke_opacity=0.35,
              stroke_width=width + 4)
    left = k / RING_FRAMES
    colour = mix(RING_LAST, RING_FULL, left)
    end = 2 * math.pi * left
    steps = max(2, round(48 * left))  # a polygon close enough to the circle at this size
    band = arc(RING_OUTER, 0, end, steps) + arc(RING_INNER, end, 0, steps)
    svg.shape("polygon", points=svg.points(band), fill=colour, stroke=dark(colour, 0.45), stroke_width=2)
    return svg


# ---- the sky's star: earned by a throw through the ring of stars before a catch ----

GOLD, GOLD_INK = [(0, "#fff6a0"), (0.6, "#ffd21f"), (1, "#f0a000")], "#9a5a00"
CREAM = "#fff6d0"


def star_points(cx, cy, r, inner=0.45, turn=-90):
    return [(cx + (r if k % 2 == 0 else r * inner) * math.cos(math.radians(turn + 36 * k)),
             cy + (r if k % 2 == 0 else r * inner) * math.sin(math.radians(turn + 36 * k))) for k in range(10)]


def gold_star(svg, cx, cy, r):
    svg.shape("polygon", points=svg.points(star_points(cx, cy, r * 1.12)), fill=GOLD_INK)
    svg.shape("polygon", points=svg.points(star_points(cx, cy, r)), fill=svg.linear(GOLD))
    svg.shape("polygon", points=svg.points(star_points(cx - r * 0.12, cy - r * 0.2, r * 0.36)), fill="#ffffff",
              fill_opacity=0.55)


def star_empty():
    """A star's place not earned: a dim hollow in the shape of the star, with a pale rim."""
    svg = artsvg.Svg(100, 100, places=1)
    svg.shape("polygon", points=svg.points(star_points(50, 53, 43)), fill="#5a3a12", fill_opacity=0.5)
    svg.shape("polygon", points=svg.points(star_points(50, 53, 36)), fill="#000000", fill_opacity=0.25,
              stroke=CREAM, stroke_width=5)
    return svg


def hoop_of_stars(svg, cx, cy, w, h, count, r, band="#7bd35a", ink="#2f5a1e"):
    """The sky's target as the meadow draws it: a rounded hoop, its stars evenly round it."""
    x0, y0, end = cx - w / 2, cy - h / 2, h / 2
    svg.shape("rect", x=x0, y=y0, width=w, height=h, rx=end, fill="none", stroke=ink, stroke_width=8)
    svg.shape("rect", x=x0, y=y0, width=w, height=h, rx=end, fill="none", stroke=band, stroke_width=5)
    straight = w - h
    length = 2 * straight + math.pi * h
    for k in range(count):
        d = (length * k / count + straight / 2) % length
        if d < straight:
            x, y = x0 + end + d, y0
        elif d < straight + math.pi * end:
            a = (d - straight) / end - math.pi / 2
            x, y = x0 + end + straight + end * math.cos(a), cy + end * math.sin(a)
        elif d < 2 * straight + math.pi * end:
            x, y = x0 + end + straight - (d - straight - math.pi * end), y0 + h
        else:
            a = (d - 2 * straight - math.pi * end) / end + math.pi / 2
            x, y = x0 + end + end * math.cos(a), cy + end * math.sin(a)
        gold_star(svg, x, y, r)


def skystar():
    """The third star as the challenge panel shows it: a star inside the ring of stars."""
    svg = artsvg.Svg(100, 100, places=1)
    svg.shape("ellipse", cx=50, cy=50, rx=44, ry=30, fill=svg.radial([(0, "#fffbe0", 0.9), (1, "#fffbe0", 0)]))
    hoop_of_stars(svg, 50, 50, 86, 56, 10, 6.5, band="#7ec8ff", ink="#2a4a7a")
    gold_star(svg, 50, 52, 19)
    return svg


def skyglow():
    """What a food wears once it has left the ring: a warm glow with soft rays."""
    svg = artsvg.Svg(100, 100, places=1)
    for k in range(8):
        a = math.radians(45 * k + 22.5)
        tip = (50 + 49 * math.cos(a), 50 + 49 * math.sin(a))
        side = [(50 + 14 * math.cos(a + d), 50 + 14 * math.sin(a + d)) for d in (-0.35, 0.35)]
        svg.shape("polygon", points=svg.points([side[0], tip, side[1]]), fill="#fff3a0", fill_opacity=0.55)
    svg.shape("circle", cx=50, cy=50, r=42,
              fill=svg.radial([(0, "#ffffff", 0.95), (0.35, "#ffe45c", 0.75), (0.75, "#ffb020", 0.3),
                               (1, "#ffb020", 0)]))
    return svg


def flight(x0, y0, vx, vy, g, steps, dt):
    return [(x0 + vx * t, y0 - vy * t + g * t * t / 2) for t in (dt * k for k in range(steps))]


def hint_skystar():
    """The hint of the sky's star: a food's flight through the ring of stars, on to a dragon's
    mouth, and the star it earns."""
    svg = artsvg.Svg(360, 200, places=1)
    svg.shape("rect", x=2, y=2, width=356, height=196, rx=22, fill=svg.linear([(0, "#5da9f0"), (1, "#bfe4ff")]),
              stroke="#2a4a7a", stroke_width=4)
    svg.shape("rect", x=4, y=168, width=352, height=28, rx=12, fill="#7bd35a")
    hoop_of_stars(svg, 172, 44, 100, 48, 10, 7)
    path = flight(52, 150, 118, 199, 186, 24, 0.085)
    for i, (x, y) in enumerate(path):
        if i > 1:
            svg.shape("circle", cx=x, cy=y, r=4.5, fill="#ffffff", stroke="#2a4a7a", stroke_width=1.5)
    for i in (6, 17):  # arrows along the flight
        (xa, ya), (xb, yb) = path[i], path[i + 1]
        a = math.atan2(yb - ya, xb - xa)
        tip = (xb + 9 * math.cos(a), yb + 9 * math.sin(a))
        back = [(xb - 9 * math.cos(a + d), yb - 9 * math.sin(a + d)) for d in (-0.6, 0.6)]
        svg.shape("polygon", points=svg.points([back[0], tip, back[1]]), fill="#ff7a2e", stroke="#7a2a00",
                  stroke_width=2)
    # The food, lit as it comes out of the ring.
    svg.shape("circle", cx=52, cy=150, r=15, fill="#ff5a3c", stroke="#7a1a00", stroke_width=3)
    svg.shape("circle", cx=47, cy=145, r=5, fill="#ffffff", fill_opacity=0.6)
    x, y = path[12]
    svg.shape("circle", cx=x, cy=y, r=13, fill=svg.radial([(0, "#ffffff", 0.9), (0.5, "#ffe45c", 0.6),
                                                              (1, "#ffb020", 0)]))
    # A green dragon's head, mouth open, and the third star above it.
    svg.shape("ellipse", cx=318, cy=148, rx=30, ry=24, fill="#5ec24a", stroke="#1f5a12", stroke_width=3)
    svg.shape("polygon", points=svg.points([(290, 140), (270, 132), (272, 158), (292, 154)]), fill="#7a1a20",
              stroke="#1f5a12", stroke_width=3)
    svg.shape("circle", cx=318, cy=136, r=7, fill="#ffffff", stroke="#1f5a12", stroke_width=2)
    svg.shape("circle", cx=316, cy=137, r=3, fill="#1a1a1a")
    gold_star(svg, 318, 88, 22)
    for cx, cy in ((290, 70), (346, 74), (300, 108)):
        svg.shape("polygon", points=svg.points(star_points(cx, cy, 6, 0.3)), fill="#ffffff")
    return svg


def main():
    out = Output(__file__)
    for name, svg in (("star_empty", star_empty()), ("skystar", skystar()), ("skyglow", skyglow()),
                      ("hints/skystar", hint_skystar())):
        out.svg(f"assets/ui/{name}.svg", svg)
    print(f"wrote the sky star's pictures and the empty star place under {out.path('assets/ui')}")
    out.svg("assets/ui/pause.svg", pause())
    print(f"wrote {out.path('assets/ui/pause.svg')}")
    for k in range(1, RING_FRAMES + 1):
        out.svg(f"assets/ui/timer/ring{k}.svg", ring(k))
    print(f"wrote {RING_FRAMES} frames of the throw timer's ring under {out.path('assets/ui/timer')}")


if __name__ == "__main__":
    main()
