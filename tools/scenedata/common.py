"""Building blocks of the scene data: objects, widgets, buttons, click bindings."""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENES = os.path.join(ROOT, "scenes")
FOODS = 53
LEVEL_COUNT = 199
LEVEL_TABLE = "levels/design.json"  # the designer table, edited by hand: one row a level
PIXELS_PER_UNIT = 72.0  # the camera's orthographic size 5 shows 720 canvas pixels as 10 units

# A screen wider than 16:9 (up to 21:9) shows 200 canvas pixels more at each side (the world and the
# widgets anchored to a side); backdrops and shades reach that far, their 16:9 part in the middle.
SCREEN_MARGIN = 200
SCREEN_COVER = 1280 + 2 * SCREEN_MARGIN + 20  # a shade's width: over the widest screen and then some

WHITE = [1, 1, 1, 1]
INK = [0.16, 0.1, 0.05, 1]
LEFT, CENTER, RIGHT = 0, 1, 2

PRICES = [0, 5, 10, 20, 30, 45, 90, 80, 75, 30, 32, 35, 25, 40, 40, 20, 30, 45, 30, 35, 30, 35, 75, 23, 24, 25,
          26, 27, 40, 70, 85, 90, 30, 35, 40, 45, 30, 35, 44, 50, 95, 110, 95, 85, 95, 45, 50, 50, 30, 40, 50, 90,
          100]


def food_name(k):
    return "Food" if k == 0 else "Food%d" % k


def clone(k):
    return food_name(k) + "(Clone)"


# ---- building blocks ----

def obj(name, position=None, components=None, children=None, tag=None, active=True, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = position
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


SHADOW = [0, 0, 0, 0.45]  # under white text that sits over the sky


def text(name, position, value, size=(200, 50), font=32, color=INK, align=CENTER, tag=None, active=True, bold=True,
         shadow=None):
    c = {"type": "Text", "text": value, "fontSize": font, "color": color, "alignment": align, "bold": bold,
         "size": list(size), "raycastTarget": False}
    if shadow:
        c["shadow"] = shadow
    return obj(name, position, [c], tag=tag, active=active)


def image(name, position, sprite, size=(64, 64), tag=None, active=True, color=None, clicks=False):
    c = {"type": "Image", "sprite": sprite, "size": list(size), "raycastTarget": clicks}
    if color:
        c["color"] = color
    return obj(name, position, [c], tag=tag, active=active)


# A control's least touch area in canvas pixels: a fingertip's 44 css px on a phone 375 css px
# high (84.5 canvas pixels), with a little to spare.
TOUCH = 88


def touch_image(sprite, size):
    """A control's picture; drawn smaller than a fingertip, it takes touches over TOUCH around it."""
    c = {"type": "Image", "sprite": sprite, "size": list(size)}
    if min(size) < TOUCH:
        c["touchSize"] = [max(size[0], TOUCH), max(size[1], TOUCH)]
    return c


def button(name, position, label, size=(200, 70), tag=None, onclick=None, sprite="demo/button.svg",
           font=30, active=True, children=None, interactable=True):
    b = {"type": "Button", "interactable": interactable}
    if onclick:
        b["onClick"] = onclick
    kids = []
    if label is not None:
        kids.append(text("Label", [0, 0], label, size=size, font=font, color=WHITE))
    kids += children or []
    return obj(name, position, [touch_image(sprite, size), b], kids, tag=tag, active=active)


def icon_button(name, position, sprite, operation, target, size=84, tag=None):
    return obj(name, position, [touch_image(sprite, (size, size)),
                                {"type": "Button", "onClick": [call(target, operation)]}], tag=tag)


# The music and effects switches: the same pictures, size and order (music, then effects to its
# right) on the title, the level map, the shop and a level's pause panel.
MUSIC = ["ui/map/music_on.svg", "ui/map/music_off.svg"]
EFFECTS = ["ui/map/effects_on.svg", "ui/map/effects_off.svg"]
SWITCH_SIZE, SWITCH_SPACING = 72, 96
SWITCHES_RIGHT = 1224  # the effects switch's x on a screen that has them in its top-right corner


def sound_switches(controller, effects_at, names=("MusicButton", "FxButton"), side=None):
    """Both switches, bound to the screen's `controller`; the effects switch centred at `effects_at`;
    kept at the screen's `side` on a wide screen, when one is given."""
    x, y = effects_at
    music, effects = names
    pair = [icon_button(music, [x - SWITCH_SPACING, y], MUSIC[0], "MusicButton", controller, size=SWITCH_SIZE),
            icon_button(effects, [x, y], EFFECTS[0], "FxButton", controller, size=SWITCH_SIZE)]
    return pair if side is None else [anchored(side, b) for b in pair]


def anchored(side, o):
    """`o` kept at one side of the screen (LEFT, CENTER or RIGHT) on a screen wider than the canvas."""
    o.setdefault("components", []).append({"type": "ScreenAnchor", "side": side})
    return o


def call(target, operation, argument=""):
    b = {"target": target, "operation": operation}
    if argument != "":
        b["argument"] = str(argument)
    return b


def camera():
    return obj("Main Camera", [0, 0, -10], [{"type": "Camera", "orthographicSize": 5}], tag="MainCamera")


def backdrop():
    return [
        obj("Sky", [0, 0, 5], [{"type": "SpriteRenderer", "sprite": "demo/sky.svg", "size": [17.8, 10],
                                "sortingOrder": -10}]),
    ]


def canvas(children, order=0):
    return obj("Canvas", [0, 0, 0], [{"type": "Canvas", "sortingOrder": order}], children)
