#!/usr/bin/env python3
"""Writes the interface icons drawn here, under assets/ui/: the level's pause button.

A round button in the colours of the game's orange buttons (demo/button.svg: a dark edge, a face
from light to deep orange, a shine across the top, a soft shadow below) with a white symbol
outlined in the brown of the level map's icons, so it sits beside the Shop button in a level.
"""
import artsvg  # the script's own folder is on the path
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


def main():
    out = Output(__file__)
    out.svg("assets/ui/pause.svg", pause())
    print(f"wrote {out.path('assets/ui/pause.svg')}")


if __name__ == "__main__":
    main()
