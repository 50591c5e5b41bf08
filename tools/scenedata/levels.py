"""The level base (what every level shares), the food and manager templates, the level clips.

What differs between levels (dragons, theme, spawn, camera, sky zone, obstacles, tutorial) is a
row of the designer table scenes/levels/design.json, which the game builds each level from.
"""
import json
import os

from scenedata.common import *  # noqa: F401,F403
from make_ui_art import RING_FRAMES  # the throw timer's ring, as drawn
import food_natures
from scenedata.menus import tutorial_objects
from scenedata.hints import hint_table

FLOOR_TOP = -3.4
CAMERA_RIGHT = 6  # the camera follows the food in x between 0 and this
END_STAR_SLOTS, END_STAR_Y = (-70, 0, 70), 44  # the end panel's stars, left to right
MISSING_ROWS = (-150, 150)  # the loss's rows, one a challenge
# Beside Shop, on the ground: its restricted area lies inside the floor's collider, below its top,
# so no food in flight ever meets it (an area up in the sky would be an unseen wall).
PAUSE_AT, PAUSE_SIZE, PAUSE_AREA = (1050, 50), 68, TOUCH
# The food selector's arrows above and below the next food's picture, and Shop in the corner: each
# restricted area covers its controls' touch areas, so a press there never starts an aim.
UP_AT, DOWN_AT, ARROW_SIZE = (60, 210), (60, 60), 64
SELECTOR_AREA = (TOUCH, UP_AT[1] - DOWN_AT[1] + TOUCH)
SHOP_AT, SHOP_SIZE = (1190, 50), (150, 60)
SHOP_AREA = (SHOP_SIZE[0] + 10, TOUCH)
# The theme's backdrop rides with the camera: its art is 1682 pixels wide, its 16:9 part 1282.
SKY_SIZE = [round(1682 / PIXELS_PER_UNIT, 3), 10]


def world(x, y):
    """A canvas point as a position relative to the (unmoved) camera."""
    return [(x - 640) / PIXELS_PER_UNIT, (y - 360) / PIXELS_PER_UNIT]


def canvas_point(x, y):
    """A world point as the unmoved camera shows it, in canvas pixels."""
    return [round(640 + x * PIXELS_PER_UNIT, 3), round(360 + y * PIXELS_PER_UNIT, 3)]


def restricted(name, canvas_xy, canvas_size):
    """A collider over a screen control, riding with the camera, so a tap on it never aims."""
    return obj(name, world(*canvas_xy), [
        {"type": "BoxCollider2D", "size": [canvas_size[0] / PIXELS_PER_UNIT, canvas_size[1] / PIXELS_PER_UNIT]},
        {"type": "VerificaAreaRestrita_Script"}])


def level_camera():
    return obj("Main Camera", [0, 0, -10], [
        {"type": "Camera", "orthographicSize": 5},
        {"type": "CameraSegue_Script", "objE": "CameraLeft", "objD": "CameraRight"},
    ], [
        obj("Sky", [0, 0, 15], [{"type": "SpriteRenderer", "sprite": "demo/sky.svg", "size": SKY_SIZE,
                                 "sortingOrder": -10}]),
        restricted("SelectorArea", (UP_AT[0], (UP_AT[1] + DOWN_AT[1]) / 2), SELECTOR_AREA),
        restricted("ShopArea", SHOP_AT, SHOP_AREA),
        restricted("PauseArea", PAUSE_AT, (PAUSE_AREA, PAUSE_AREA)),
    ], tag="MainCamera")


assert world(PAUSE_AT[0], PAUSE_AT[1] + PAUSE_AREA / 2)[1] < FLOOR_TOP, "the pause area must lie below the floor's top"
assert world(SHOP_AT[0], SHOP_AT[1] + SHOP_AREA[1] / 2)[1] < FLOOR_TOP, "the shop's area must lie below the floor's top"


def pause_panel():
    """Over the frozen game, above everything of the level; the shade keeps clicks off the level
    below (its selector, its Shop)."""
    controller = "PauseController"
    return obj("PausePanel", [640, 360], active=False, tag="TELA_PAUSA", children=[
        image("Shade", [0, 0], "ui/map/shade.svg", size=(SCREEN_COVER, 720), clicks=True),
        image("Panel", [0, 0], "ui/panel.svg", size=(560, 440)),
        text("Paused", [0, 150], "PAUSED", size=(400, 64), font=48),
        button("Resume", [0, 65], "Resume", size=(260, 80), font=36, tag="BTN_CONTINUAR",
               onclick=[call(controller, "Continuar")]),
        button("Retry", [-115, -30], "Retry", size=(200, 70), tag="BTN_PAUSA_NOVAMENTE",
               onclick=[call(controller, "Novamente")]),
        button("Map", [115, -30], "Map", size=(200, 70), tag="BTN_PAUSA_MAPA",
               onclick=[call(controller, "VoltarMapa")]),
        *sound_switches(controller, (SWITCH_SPACING / 2, -130)),
    ])


# The end panel's celebration stars pop in a band under the panel, clear of its buttons and star
# places and of the Pause and Shop buttons at the foot of the screen (px from the panel's centre).
CELEBRATION_X, CELEBRATION_Y = (-270, 270), (-310, -265)


def celebration_markers():
    return [obj("EffectsRight", [CELEBRATION_X[1], 0]), obj("EffectsLeft", [CELEBRATION_X[0], 0]),
            obj("EffectsTop", [0, CELEBRATION_Y[1]]), obj("EffectsBottom", [0, CELEBRATION_Y[0]])]


def celebration():
    at = "Canvas/EndPanel/Effects"
    return obj("Celebration", components=[{
        "type": "TelaEndController_Script", "effectPrefab": "EndEffect",
        "posDireita": at + "Right", "posEsquerda": at + "Left", "posCima": at + "Top", "posBaixo": at + "Bottom"}])


# ---- feedback: bursts and pops that answer the player (platform/Particles.h, platform/Pulse.h) ----

CONFETTI = ["effects/confetti%d.svg" % i for i in range(6)]


def pulse(peak, duration):
    return {"type": "Pulse", "peak": [peak[0], peak[1], 1], "duration": duration}


def burst(sprites, count, life, speed, size, end_size=None, spread=360, direction=90, gravity=0, spin=0,
          area=(0, 0), fade_after=0.6, on_start=True, target=None):
    b = {"sprites": sprites, "count": count, "life": life, "lifeSpread": round(life * 0.2, 3), "speed": speed,
         "speedSpread": round(speed * 0.4, 3), "direction": direction, "spread": spread, "gravity": gravity,
         "size": size, "endSize": size if end_size is None else end_size, "spin": spin, "fadeAfter": fade_after,
         "area": list(area), "screen": True}
    e = {"type": "ParticleEmitter", "burst": b, "emitOnStart": on_start}
    if target:
        e["targetTag"] = target
    return e


# What the HUD's pieces add to themselves: the coin counter pops as coins land on it, a
# challenge's tick pops with a sparkle when it is met.
HUD_FEEDBACK = {
    "CoinIcon": [pulse((1.5, 1.5), 0.3)],
    "Tick1": [pulse((1.8, 1.8), 0.4), burst(["effects/sparkle%d.svg" % i for i in range(6)], 10, 0.6, 140, 26, 8,
                                              on_start=False)],
    "Tick2": [pulse((1.8, 1.8), 0.4), burst(["effects/sparkle%d.svg" % i for i in range(6)], 10, 0.6, 140, 26, 8,
                                              on_start=False)],
}
HUD_TAGS = {"CoinIcon": "COIN_ICON"}


def with_feedback(objects):
    for o in objects:
        if o["name"] in HUD_FEEDBACK:
            o.setdefault("components", []).extend(HUD_FEEDBACK[o["name"]])
        if o["name"] in HUD_TAGS:
            o["tag"] = HUD_TAGS[o["name"]]
    return objects


def confetti():
    """Falls over the end panel from above its top as the win shows."""
    return obj("Confetti", [0, 240], [burst(CONFETTI, 100, 2.8, 220, 18, 14, spread=160, gravity=380, spin=540,
                                            area=(600, 20), fade_after=0.8)])


def level_base():
    markers = [
        obj("Right", [-5.2, 0], tag="DIREITA_POS"),
        obj("Left", [-6.4, 0], tag="ESQUERDA_POS"),
        obj("Top", [0, -0.6], tag="CIMA_POS"),
        obj("Bottom", [0, -1.4], tag="BAIXO_POS"),
        obj("CameraLeft", [0, 0]),
        obj("CameraRight", [CAMERA_RIGHT, 0]),
        obj("Limite_Left", [-10, 0]),
        obj("Limite_Right", [CAMERA_RIGHT + 10, 0]),
    ]
    # Off the pointer's test (not off the physics): a drag pulled back down ends over the ground.
    floor = obj("Piso", [CAMERA_RIGHT / 2, -4], [
        {"type": "SpriteRenderer", "sprite": "demo/floor.svg", "size": [36, 2]},
        {"type": "BoxCollider2D", "size": [60, 1.2]},
        {"type": "AudioPiso_Script"}], tag="PISO", layer="IgnoreRaycast")
    sky_zone = obj("SkyZone", [CAMERA_RIGHT / 2, 4.4], [
        {"type": "SpriteRenderer", "sprite": "themes/skyband.svg", "size": [40, 1.2], "sortingOrder": -5},
        {"type": "BoxCollider2D", "isTrigger": True,
                                                         "size": [40, 1.2]}], tag="SKY", layer="IgnoreRaycast")
    arrow = obj("Arrow", [0, 0], [{"type": "SegueFood_Script", "seta": "Arrow/Pointer"}], [
        obj("Pointer", [0, 3.5, 0], [{"type": "Image", "sprite": "ui/arrow.svg", "size": [0.6, 0.6],
                                     "raycastTarget": False}])])
    dots = obj("Dots", [0, 0], children=[
        obj("Dot%d" % i, [0, 0, 1], [{"type": "SpriteRenderer", "sprite": "ui/dot.svg", "size": [0.18, 0.18],
                                       "sortingOrder": 5, "enabled": False}]) for i in range(20)], tag="DOTS")
    # Round the resting food in its last seconds to throw (TimerRing; the frames from make_ui_art.py).
    timer_ring = obj("TimerRing", [0, 0, 0], [
        {"type": "SpriteRenderer", "sprite": "ui/timer/ring%d.svg" % RING_FRAMES, "size": [1.5, 1.5],
         "sortingOrder": 3, "enabled": False},
        {"type": "TimerRing", "quadros": ["ui/timer/ring%d.svg" % (k + 1) for k in range(RING_FRAMES)],
         "tique": "sound/tick.wav"}], tag="ANEL_TEMPO")
    countdown = obj("Countdown", [640, 380], [
        {"type": "Text", "text": "", "fontSize": 120, "color": WHITE, "shadow": SHADOW, "size": [400, 160],
         "raycastTarget": False},
        {"type": "Animator", "states": [{"name": "Anim_TxtContador", "clip": "Anim_TxtContador"}]},
        {"type": "TxtContador_Script"},
    ], [text(n, [0, 0], t, size=(400, 160), font=130, color=WHITE, active=False, shadow=SHADOW)
        for n, t in (("Three", "3"), ("Two", "2"), ("One", "1"), ("Go", "GO!"))], tag="TXT_CONTADOR")
    # The score line keeps to the screen's top corners, the selector and Pause and Shop to its bottom
    # ones. Their restricted areas stay with the level: on a wide screen a press on a control still
    # never starts an aim, as the food's throw asks the widgets first.
    hud = [anchored(LEFT, o) for o in (
        image("CoinIcon", [50, 675], "ui/coin.svg", size=(48, 48)),
        text("Coins", [155, 675], "0", size=(150, 50), font=34, color=WHITE, align=LEFT, tag="COIN_UI", shadow=SHADOW),
        image("ThrowsIcon", [300, 675], "food/food0.svg", size=(44, 44)),
        text("Throws", [370, 675], "0", size=(100, 50), font=34, color=WHITE, align=LEFT, tag="NUMFOOD", shadow=SHADOW),
    )] + [
        text("Timer", [640, 675], " ", size=(160, 60), font=44, color=WHITE, tag="TXT_TEMPOJOGAR", shadow=SHADOW),
    ] + [anchored(RIGHT, o) for o in (
        image("Simple", [880, 675], "food/unknown.svg", size=(48, 48), tag="FOOD_SIMPLES"),
        text("Count1", [945, 675], "0", size=(70, 50), font=34, color=WHITE, tag="DESAFIO_1", shadow=SHADOW),
        obj("Tick1", [1000, 675], [{"type": "Toggle", "size": [36, 36], "raycastTarget": False}], tag="TOGG_1"),
        image("Special", [1080, 675], "food/unknown.svg", size=(48, 48), tag="FOOD_ESPECIAL"),
        text("Count2", [1145, 675], "0", size=(70, 50), font=34, color=WHITE, tag="DESAFIO_2", shadow=SHADOW),
        obj("Tick2", [1200, 675], [{"type": "Toggle", "size": [36, 36], "raycastTarget": False}], tag="TOGG_2"),
    )] + [
        text("SpecialName", [0, 0], "", tag="DESAFIO_ESPECIAL3P", active=False),
        text("SimpleName", [0, 0], "", tag="DESAFIO_ESPECIAL5P", active=False),
    ] + [anchored(LEFT, o) for o in (
        button("Up", list(UP_AT), None, size=(ARROW_SIZE, ARROW_SIZE), tag="BTN_CIMA", sprite="ui/arrow_up.svg"),
        # The food the selector picks comes with the next throw, not the one in hand: so it says.
        obj("Selected", [60, 126], [{"type": "Image", "sprite": "food/food0.svg", "size": [60, 60],
                                     "raycastTarget": False}],
            [text("Label", [0, 40], "Next", size=(84, 24), font=20, color=WHITE, shadow=SHADOW)],
            tag="IMG_BOLAS_LOJA"),
        button("Down", list(DOWN_AT), None, size=(ARROW_SIZE, ARROW_SIZE), tag="BTN_BAIXO",
               sprite="ui/arrow_down.svg"),
    )] + [anchored(RIGHT, o) for o in (
        button("Shop", list(SHOP_AT), "Shop", size=SHOP_SIZE, font=28, tag="BTN_LOJA",
               onclick=[call("LevelController", "VaiJogoParaLoja")]),
        # Shown by AvisoCompra_Script while the challenge names a food not bought yet.
        image("ShopArrow", [1190, 112], "ui/arrow_down.svg", size=(48, 48), tag="SETA_LOJA", active=False),
        # Shown by PausaController_Script while play runs.
        button("Pause", list(PAUSE_AT), None, size=(PAUSE_SIZE, PAUSE_SIZE), tag="BTN_PAUSA", sprite="ui/pause.svg",
               onclick=[call("PauseController", "Pausar")], active=False),
    )]
    challenge = obj("ChallengePanel", [640, 360], [
        {"type": "Image", "sprite": "ui/panel.svg", "size": [620, 430]},
        {"type": "AvisoCompra_Script", "aviso": "Canvas/ChallengePanel/BuyHint", "seta": "Canvas/ShopArrow"}], [
        # "LEVEL" ends a space before the number begins; "LEVEL 99" sits in the middle.
        text("Heading", [-62, 150], "LEVEL", size=(200, 60), font=44, align=RIGHT),
        text("Number", [118, 150], "1", size=(140, 60), font=44, align=LEFT, tag="NUM_LEVEL"),
        text("Catch", [-75, 85], "Catch them all:", size=(360, 40), font=28, bold=False),
        image("SimpleIcon", [-225, 10], "food/unknown.svg", size=(90, 90), tag="FOOD_SIMPLES_MENU"),
        text("SimpleCount", [-140, 10], "0", size=(80, 60), font=44, tag="DESAFIO1_AP"),
        image("SpecialIcon", [-15, 10], "food/unknown.svg", size=(90, 90), tag="FOOD_ESPECIAL_MENU"),
        text("SpecialCount", [70, 10], "0", size=(80, 60), font=44, tag="DESAFIO2_AP"),
        # The third star: a throw through the sky's ring of stars before a catch.
        text("Bonus", [200, 85], "Bonus:", size=(160, 40), font=28, bold=False),
        image("SkyStar", [200, 10], "ui/skystar.svg", size=(110, 110)),
        text("SkyStarText", [200, -56], "through the ring", size=(180, 30), font=20, bold=False),
        text("BuyHint", [-75, -66], "Buy it in the shop!", size=(360, 32), font=24, bold=False, tag="AVISO_COMPRA",
             active=False),
        button("Ok", [0, -130], "GO!", size=(220, 80), font=40, tag="BTN_ENTENDI"),
    ], tag="TELA_DESAFIO")
    # What the result was, filled by PainelResultado_Script: the win's stars between the heading and
    # the buttons, its coins and best record under them; after a loss, the catches still missing.
    # Each star lights over its empty place, so a missed one shows as an outline.
    win = obj("Win", [0, 0], children=[
        image("Star%d" % (i + 1), [x, END_STAR_Y], "ui/map/star.svg", size=(52, 52), active=False,
              tag="ESTRELA_WL%d" % (i + 1))
        for i, x in enumerate(END_STAR_SLOTS)] + [
        image("Place%d" % (i + 1), [x, END_STAR_Y], "ui/star_empty.svg", size=(52, 52)) for i, x in enumerate(END_STAR_SLOTS)
    ] + [
        text("Coins", [0, -116], "", size=(300, 40), font=30, tag="TXT_MOEDAS_WL"),
        # Said after a win without the sky's star, between the stars and the buttons.
        text("SkyTip", [0, 3], "", size=(620, 30), font=22, bold=False, active=False, tag="TXT_DICA_CEU"),
        text("Best", [0, -158], "", size=(300, 36), font=26, bold=False, active=False, tag="TXT_RECORDE_WL"),
        confetti(),
    ], active=False)
    for star in win["children"][:len(END_STAR_SLOTS)]:
        star["components"].append(pulse((1.6, 1.6), 0.35))
    # The places are drawn first, under their stars.
    win["children"] = win["children"][len(END_STAR_SLOTS):2 * len(END_STAR_SLOTS)] + \
        win["children"][:len(END_STAR_SLOTS)] + win["children"][2 * len(END_STAR_SLOTS):]
    # Each row's icon and count are centred on the row; a row shown alone moves to the middle.
    missing = obj("Missing", [0, 0], children=[
        obj("Missing%d" % (i + 1), [x, 30], children=[
            image("Icon", [-80, 0], "food/unknown.svg", size=(50, 50), tag="IMG_FALTA%d_WL" % (i + 1)),
            text("Count", [30, 0], "", size=(150, 60), font=30, align=LEFT, tag="TXT_FALTA%d_WL" % (i + 1))])
        for i, x in enumerate(MISSING_ROWS)], active=False)
    panel = "Canvas/EndPanel/"
    result = {"type": "PainelResultado_Script", "vitoria": panel + "Win",
              "estrelas": [panel + "Win/Star%d" % (i + 1) for i in range(len(END_STAR_SLOTS))],
              "recorde": panel + "Win/Best", "moedas": panel + "Win/Coins", "dicaCeu": panel + "Win/SkyTip",
              "derrota": panel + "Missing",
              "falta1": panel + "Missing/Missing1", "falta2": panel + "Missing/Missing2",
              "falta1Img": panel + "Missing/Missing1/Icon", "falta2Img": panel + "Missing/Missing2/Icon",
              "falta1Txt": panel + "Missing/Missing1/Count", "falta2Txt": panel + "Missing/Missing2/Count",
              "botoes": [panel + b for b in ("Map", "Retry", "Next")]}
    end = obj("EndPanel", [640, 360], [{"type": "Image", "sprite": "ui/panel.svg", "size": [680, 400]}, result], [
        text("Result", [0, 112], "", size=(540, 70), font=44, tag="TXT_WL"),
        button("Map", [-180, -45], "Map", size=(160, 70), tag="BTN_VOLTAR"),
        button("Retry", [0, -45], "Retry", size=(160, 70), tag="BTN_NOVAMENTE"),
        # The celebration rides on "Next", which shows only after a win.
        button("Next", [180, -45], "Next", size=(160, 70), tag="BTN_AVANCAR",
               children=[celebration()]),
        # Hidden unless the ads controller offers the rewarded video after a loss.
        button("Publicity", [0, -142], "Continue: watch a video", size=(400, 54), font=24,
               tag="BTN_PUBLICITY", active=False),
        win, missing,
    ] + celebration_markers(),
        tag="TELA_WL", active=False)
    hint_panel = obj("HintPanel", [640, 360], active=False, tag="TELA_DICA", children=[
        image("Shade", [0, 0], "ui/map/shade.svg", size=(SCREEN_COVER, 720), clicks=True),
        image("Card", [0, 0], "ui/panel.svg", size=(680, 470)),
        image("Picture", [0, 95], "ui/hints/skystar.svg", size=(360, 200)),
        text("Sentence", [0, -60], "", size=(600, 80), font=28),
        button("Ok", [0, -168], "OK!", size=(220, 80), font=40, tag="BTN_DICA", onclick=[call("Hint", "Close")]),
    ])
    # The level's row names its hint, if any (LevelTable::BuildScene sets the key).
    hint = obj("Hint", components=[{"type": "LevelHint", "hints": hint_table(), "panel": "Canvas/HintPanel",
                                    "picture": "Canvas/HintPanel/Picture", "sentence": "Canvas/HintPanel/Sentence"}])
    controller = obj("LevelController", components=[{"type": "ControllerLevel_Script",
                                                     "TxtContador": "Canvas/Countdown"}])
    pause = obj("PauseController", components=[{
        "type": "PausaController_Script", "botaoPausa": "Canvas/Pause", "painel": "Canvas/PausePanel",
        "musicBtn": "Canvas/PausePanel/MusicButton", "musicBtnSprites": MUSIC,
        "fxBtn": "Canvas/PausePanel/FxButton", "fxBtnSprites": EFFECTS}])
    # The level's world puts its own track on (the level table names it).
    music = obj("WorldMusic", components=[{"type": "WorldTrack", "musica": "sound/music/meadow.ogg"}])
    return {"objects": [level_camera(), floor, sky_zone] + markers + [dots, timer_ring, arrow, controller, pause,
                        music, hint,
                        canvas(with_feedback(hud) + [countdown, challenge, hint_panel, end, pause_panel()])]}


# ---- templates and clips ----

def food_templates():
    t = {}
    for k in range(FOODS):
        t[food_name(k)] = {
            "tag": "FOOD",
            "components": [
                {"type": "SpriteRenderer", "sprite": "food/food%d.svg" % k, "size": [0.9, 0.9], "sortingOrder": 2},
                # Gravity scale 1 and no drag: the flight is the dots' parabola for any mass.
                {"type": "Rigidbody2D", "mass": food_natures.mass(k), "gravityScale": 1, "linearDrag": 0},
                {"type": "CircleCollider2D", "radius": 0.4},
                {"type": "Shoot_Script", "efeitoFxCeu": "efeitoFxCeu", "brilhoCeu": "SkyGlow",
                 "estrelasCeu": "SkyGlow/Stars"},
                {"type": "FoodMorte_Script"},
            ],
            "children": [sky_glow()]}
    return t


def sky_glow():
    """What a food shows once it has left the sky's ring: a glow that rides with it, lit with a pop
    and a sparkle, and the stars that burst from it at the catch that earns the third star."""
    sparkles = ["effects/sparkle%d.svg" % i for i in range(6)]
    armed = {"type": "ParticleEmitter", "emitOnStart": False, "burst": {
        "sprites": sparkles, "count": 16, "life": 0.6, "lifeSpread": 0.12, "speed": 3.2, "speedSpread": 1.2,
        "spread": 360, "size": 0.45, "endSize": 0.12, "spin": 240, "fadeAfter": 0.5}}
    paid = {"type": "ParticleEmitter", "emitOnStart": False, "burst": {
        "sprites": ["effects/star_gold.svg", "effects/star_white.svg"], "count": 14, "life": 1.0, "lifeSpread": 0.2,
        "speed": 4.5, "speedSpread": 1.5, "direction": 90, "spread": 200, "gravity": 5, "size": 0.6,
        "endSize": 0.35, "spin": 300, "fadeAfter": 0.6}}
    return obj("SkyGlow", [0, 0, 0], [
        {"type": "SpriteRenderer", "sprite": "ui/skyglow.svg", "size": [1.7, 1.7], "sortingOrder": 1, "enabled": False},
        pulse((1.5, 1.5), 0.4), armed], [obj("Stars", [0, 0, 0], [paid])])


def tutorial_templates():
    """The tutorial hint, placed by a level row with "tutorial": true; its hand presses on the first
    level's food, where that level's row in the designer table puts it."""
    with open(os.path.join(SCENES, LEVEL_TABLE)) as f:
        first = next(row for row in json.load(f) if row["level"] == 1)
    return {"Tutorial": tutorial_objects(food=canvas_point(*first["food"]))}


def manager_templates():
    return {
        "UiManagerGO": {"components": [{"type": "UiManager_Script",
                                        "imagemSp": ["food/food%d.svg" % k for k in range(FOODS)] +
                                                    ["food/unknown.svg"]}]},
        "GameManagerGO": {"components": [{"type": "GameManager_Script", "desafiosList": {"table": LEVEL_TABLE, "member": "challenge"},
                                          "foodPrefab": [food_name(k) for k in range(FOODS)]}]},
    }


def key(t, on):
    return {"time": t, "on": on}


def ui_clips():
    digits = ["Three", "Two", "One", "Go"]
    tracks = []
    for i, d in enumerate(digits):
        start = i * 0.8
        tracks.append({"path": d, "property": "active",
                       "keys": [key(0, False), key(start, True), key(start + 0.8, False)]})
        tracks.append({"path": d, "property": "scale",
                       "keys": [{"time": 0, "vector": [1.6, 1.6, 1]}, {"time": start, "vector": [1.6, 1.6, 1]},
                                {"time": start + 0.25, "vector": [1, 1, 1]}]})
    return {
        "Anim_TxtContador": {"length": 3.2, "loop": False, "tracks": tracks,
                             "events": [{"time": 3.2, "function": "TxtContador"}]},
        "Anim_NoMoney": {"length": 1.6, "loop": False, "tracks": [
            {"path": "", "property": "alpha", "keys": [{"time": 0, "number": 1}, {"time": 1.2, "number": 1},
                                                        {"time": 1.6, "number": 0}]},
            {"path": "", "property": "scale", "keys": [{"time": 0, "vector": [1.3, 1.3, 1]},
                                                        {"time": 0.2, "vector": [1, 1, 1]}]}]},
    }
