#!/usr/bin/env python3
"""Writes the interface icons drawn here, under assets/ui/: the level's pause button and the
frames of the throw timer's ring.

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


def main():
    out = Output(__file__)
    out.svg("assets/ui/pause.svg", pause())
    print(f"wrote {out.path('assets/ui/pause.svg')}")
    for k in range(1, RING_FRAMES + 1):
        out.svg(f"assets/ui/timer/ring{k}.svg", ring(k))
    print(f"wrote {RING_FRAMES} frames of the throw timer's ring under {out.path('assets/ui/timer')}")


if __name__ == "__main__":
    main()
