"""The SVG writing shared by the art generators: numbers rounded to a few decimals, elements and
their attributes, gradients and the document itself.

Only the SVG subset that SDL_image's nanosvg draws is written: shapes, groups, simple transforms,
opacity and gradients over the shape's box in percentages (nanosvg ignores plain fractions there).
"""


def num(v, places=1):
    """`v` with at most `places` decimals and no trailing zeros; never "-0"."""
    s = f"{v:.{places}f}"
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def attributes(attrs, places=1):
    """' name="value"' for each attribute that is not None: `stroke_width` is written stroke-width
    (a trailing underscore, as in `class_`, is dropped) and numbers are rounded by num()."""
    out = []
    for k, v in attrs.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f' {k}="{num(v, places) if isinstance(v, (int, float)) else v}"')
    return "".join(out)


def element(tag, attrs, places=1):
    return f"<{tag}{attributes(attrs, places)}/>"


def group(parts, attrs, places=1):
    return f"<g{attributes(attrs, places)}>" + "".join(parts) + "</g>"


def points(pts, places=1):
    """The points="..." list of a polygon: "x,y x,y ..."."""
    return " ".join(f"{num(x, places)},{num(y, places)}" for x, y in pts)


class Svg:
    """One drawing of `width` x `height` pixels: gradients collect in <defs>, shapes in `parts`,
    inside one group whose attributes every shape inherits (round joins and caps, and
    `stroke_width` when given). Numbers are written with `places` decimals, gradient stop offsets
    with `stop_places` (default: `places`). The drawing's x runs from `left` to `left + width`."""

    def __init__(self, width, height, places=1, stop_places=None, stroke_width=None, left=0):
        self.width, self.height, self.left = width, height, left
        self.places = places
        self.stop_places = places if stop_places is None else stop_places
        self.stroke_width = stroke_width
        self.defs, self.parts = [], []

    def num(self, v):
        return num(v, self.places)

    def el(self, tag, **attrs):
        return element(tag, attrs, self.places)

    def add(self, *parts):
        self.parts.extend(parts)

    def shape(self, tag, **attrs):
        self.parts.append(self.el(tag, **attrs))

    def group(self, parts, **attrs):
        return group(parts, attrs, self.places)

    def points(self, pts):
        return points(pts, self.places)

    def _stops(self, stops):
        """Stops as (offset, colour) or (offset, colour, opacity)."""
        out = []
        for s in stops:
            a = f' stop-opacity="{self.num(s[2])}"' if len(s) > 2 else ""
            out.append(f'<stop offset="{num(s[0], self.stop_places)}" stop-color="{s[1]}"{a}/>')
        return "".join(out)

    def _gradient(self, kind, geometry, stops):
        i = "g%d" % len(self.defs)
        self.defs.append(f'<{kind} id="{i}" {geometry}>{self._stops(stops)}</{kind}>')
        return f"url(#{i})"

    def radial(self, stops, cx=50, cy=50, r=50):
        """A radial gradient over the shape's box, its centre and radius in percentages."""
        return self._gradient("radialGradient", f'cx="{cx}%" cy="{cy}%" r="{r}%"', stops)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=100):
        """A gradient across the shape's box, in percentages (top to bottom by default)."""
        return self._gradient("linearGradient", f'x1="{x1}%" y1="{y1}%" x2="{x2}%" y2="{y2}%"', stops)

    def text(self):
        w, h = self.num(self.width), self.num(self.height)
        defs = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        style = attributes({"stroke_width": self.stroke_width, "stroke_linejoin": "round",
                            "stroke_linecap": "round"}, self.places)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{self.num(self.left)} 0 {w} {h}">'
                + defs + f"<g{style}>" + "".join(self.parts) + "</g></svg>\n")
