"""Colour arithmetic shared by the art generators: "#rrggbb" mixed towards white or black."""


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    x, y = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(p + (q - p) * t):02x}" for p, q in zip(x, y))


def light(c, t=0.4):
    return mix(c, "#ffffff", t)


def dark(c, t=0.3):
    return mix(c, "#000000", t)
