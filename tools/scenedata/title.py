"""The title scene with its clips and templates, and the end screen's effect template.

make_scenes.py writes the clips and templates as well: clips/title.json, templates/title.json and
templates/endscreen.json.
"""
from scenedata.common import *  # noqa: F401,F403
from scenedata.menus import WORLDS

# One turn of the intro: the castle is asked for at 1 s, the dragon 1.8 s later, the next turn
# 3 s after that. The intro clips loop over exactly one turn and rest after their motion, so the
# turn's later requests find them playing and they stay in step with one another.
INTRO_TURN = 5.8
DRAGON_LANDS = 1.15          # into the dragon's clip: the stomp that drops the foods
CASTLE_FEELS_IT = 1.8 + DRAGON_LANDS  # the same moment, into the castle's clip
LOADING_SECONDS = 6

GROUND_TOP = -3.4            # the top of the floor's collider
TITLE_FOODS = [(0, -7.4), (21, -5.5), (3, -1.4), (29, 0.9), (22, 2.5)]  # (food art, x of its drop point)
DROP_HEIGHT = 1.9            # just under the title, where the foods pop into the air
TITLE_BACKDROP_WIDTH = round(2 * 840 / PIXELS_PER_UNIT, 3)  # the title sky and ground, in world units


def pos(t, x, y):
    return {"time": round(t, 3), "vector": [x, y, 0]}


def scl(t, x, y):
    return {"time": round(t, 3), "vector": [x, y, 1]}


def num(t, n):
    return {"time": round(t, 3), "number": n}


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def sprite(name, position, art, size, order=0, children=None, components=None):
    return obj(name, position, [{"type": "SpriteRenderer", "sprite": art, "size": list(size), "sortingOrder": order}]
               + (components or []), children)


# ---- the scene ----

def managers():
    return [
        obj("OndeEstou", components=[{"type": "OndeEstou_Script", "UiManagerGO": "UiManagerGO",
                                      "GameManagerGO": "GameManagerGO"}]),
        obj("ScoreManager", components=[{"type": "ScoreManager_Script"}]),
        obj("AudioManager", components=[{
            "type": "AudioManager_Script",
            "clips": ["sound/music/%s.ogg" % world for world, _ in WORLDS],
            "musicaBG": "AudioManager/Music", "clickSound": "AudioManager/Effects",
            "fxClickButton": "sound/click.wav", "fxClickComprar": "sound/buy.wav",
            "fxClickPerdeu": "sound/lost.wav", "fxAvancar": "sound/next.wav", "fxBateuBoca": "sound/bump.wav",
            "fxComer": "sound/eat.wav", "fxBolaKick": "sound/floor.wav", "fxError": "sound/error.wav",
            "fxVitoria": "sound/win.wav", "fxRonco": "sound/snore.wav", "fxEstrelas": ["sound/star%d.wav" % (i + 1) for i in range(3)],
            "fxCeu": "sound/skystar.wav"}],
            children=[obj("Music", components=[{"type": "AudioSource", "loop": True, "volume": 0.6}]),
                      obj("Effects", components=[{"type": "AudioSource"}])]),
        obj("AdsManager", components=[{"type": "AdsZarvo_Script"}]),
    ]


def castle():
    # The root stands on the ground, so the bounce and the tremble keep the castle's foot in place.
    flags = [("FlagTop", 0, 2.86, 1.25), ("FlagLeft", -1.78, 2.19, 1.0), ("FlagRight", 1.78, 2.19, 1.0)]
    return obj("Castle", [5.8, GROUND_TOP], [
        {"type": "Animator", "states": [{"name": "Anim_CasteloInicial", "clip": "Anim_CasteloInicial"}]},
    ], [sprite("Keep", [0, 2.97, 0], "title/castle.svg", (5.4, 5.94), order=-2, children=[
        sprite(name, [x, y, 0], "title/flag.svg", (size, size), order=-3) for name, x, y, size in flags])])


def dragon():
    points = [obj("Point%d" % (i + 1), [x, DROP_HEIGHT]) for i, (_, x) in enumerate(TITLE_FOODS)]
    return [
        obj("FoodPoints", [0, 0], children=points),
        obj("DragonGR", [-4.0, GROUND_TOP + 0.05], [
            {"type": "Animator", "defaultState": "Idle",
             "states": [{"name": "Idle", "clip": "Anim_DragonRest"}, {"name": "Anim_DragonGR", "clip": "Anim_DragonGR"}]},
            {"type": "DragonGr_PulaSolta_Script", "animStone": "Stone",
             "pointsFood": ["FoodPoints/Point%d" % (i + 1) for i in range(len(TITLE_FOODS))],
             "foodsPrefab": ["FoodInicial%d" % (i + 1) for i in range(len(TITLE_FOODS))]},
        ], [
            sprite("Shadow", [0.1, 0.05, 0], "title/shadow.svg", (3.6, 0.7), order=0),
            # The rig's origin is at the feet: squashing it keeps them on the ground.
            obj("Rig", [0, 0], children=[
                sprite("Wing", [-0.72, 2.5, 0], "title/dragon_wing.svg", (4.6, 4.6), order=0),
                sprite("Body", [0, 2.07, 0], "title/dragon_body.svg", (4.6, 4.6), order=1),
            ]),
        ]),
        obj("Stone", [3.3, GROUND_TOP + 0.05], [
            {"type": "Animator", "states": [{"name": "Anim_PedraInicial", "clip": "Anim_PedraInicial"}]},
        ], [sprite("Rock", [0, 0.5, 0], "title/stone.svg", (1.5, 1.2), order=1)]),
    ]


def play_button():
    label = text("Label", [26, 2], "PLAY", size=(200, 80), font=58, color=WHITE)
    return obj("Play", [640, 96], [
        {"type": "Image", "sprite": "title/play.svg", "size": [320, 120]},
        # Locked until the loading overlay has gone.
        {"type": "Button", "interactable": False, "onClick": [call("MenuController", "CarregamentoInicial")]},
        {"type": "Animator", "defaultState": "Pulse", "states": [{"name": "Pulse", "clip": "Anim_PlayPulse"}]},
    ], [label])


def loading_overlay(button_path):
    return obj("Loading", [0, 0, 0], [{"type": "Canvas", "sortingOrder": 10},
                                      {"type": "Loading_Script", "btnPlay": button_path}], [
        obj("Panel", [640, 96], [{"type": "Image", "sprite": "title/loading_panel.svg", "size": [440, 130]}], [
            text("Label", [0, 26], "Loading...", size=(400, 44), font=32),
            obj("Fill", [-176, -19], [
                {"type": "Image", "sprite": "title/loading_fill.svg", "size": [352, 20], "raycastTarget": False},
                {"type": "Animator", "defaultState": "Fill", "states": [{"name": "Fill", "clip": "Anim_Loading"}]},
            ]),
        ]),
    ])


def title_scene():
    world = [
        camera(),
        # Both 840 art pixels wide, two canvas pixels each: the middle 640 is what 16:9 shows.
        sprite("Sky", [0, 0, 5], "title/sky.svg", (TITLE_BACKDROP_WIDTH, 10), order=-10),
        obj("Piso", [0, -4.05], [
            {"type": "SpriteRenderer", "sprite": "title/ground.svg", "size": [TITLE_BACKDROP_WIDTH, 2.2]},
            {"type": "BoxCollider2D", "size": [40, 2 * (GROUND_TOP + 4.05)]},
        ], tag="PISO"),
        castle(),
    ] + dragon()
    controller = obj("MenuController", components=[{
        "type": "MenuInicialContrl_Script", "animCastle": "Castle", "animDragon": "DragonGR",
        "musicBtn": "Canvas/MusicSwitch", "musicBtnSprites": MUSIC,
        "fxBtn": "Canvas/FxSwitch", "fxBtnSprites": EFFECTS}])
    ui = canvas([
        image("Ribbon", [560, 616], "title/ribbon.svg", size=(680, 153)),
        text("Title", [560, 627], "Drakefeast", size=(760, 120), font=88, color=[1, 0.97, 0.85, 1],
             shadow=[0.48, 0.09, 0.19, 1]),
        *sound_switches("MenuController", (SWITCHES_RIGHT, 660), names=("MusicSwitch", "FxSwitch"), side=RIGHT),
        play_button(),
    ])
    return {"objects": managers() + world + [controller, ui, loading_overlay("Canvas/Play")]}


# ---- clips ----

def wave(path, phase, amplitude, swings=8):
    """A flag swaying to and fro over one turn, starting and ending upright."""
    step = INTRO_TURN / swings
    keys = [num(phase + i * step, amplitude if i % 2 == 0 else -amplitude) for i in range(swings)
            if phase + i * step < INTRO_TURN - step / 2]
    return track(path, "rotation", [num(0, 0)] + keys + [num(INTRO_TURN, 0)])


def castle_clip():
    t = CASTLE_FEELS_IT
    return {"length": INTRO_TURN, "loop": True, "tracks": [
        # It wakes with a bounce, then trembles when the dragon lands.
        track("", "scale", [scl(0, 1, 1), scl(0.15, 1.05, 0.94), scl(0.32, 0.97, 1.05), scl(0.5, 1, 1),
                            scl(t, 1, 1), scl(t + 0.08, 1.02, 0.97), scl(t + 0.2, 1, 1), scl(INTRO_TURN, 1, 1)]),
        track("", "rotation", [num(0, 0), num(t, 0), num(t + 0.06, 1.4), num(t + 0.12, -1.4), num(t + 0.18, 1),
                               num(t + 0.24, -0.8), num(t + 0.3, 0), num(INTRO_TURN, 0)]),
        wave("Keep/FlagTop", 0.1, 9),
        wave("Keep/FlagLeft", 0.35, 7),
        wave("Keep/FlagRight", 0.55, 7),
    ]}


def dragon_clip():
    land = DRAGON_LANDS
    hop = [0, 0.55, 0.95, 1.15, 0.95, 0.55, 0]  # a parabola, by sevenths of the flight
    fly = [0.25 + i * (land - 0.25) / 6 for i in range(7)]
    rest = INTRO_TURN
    return {"length": INTRO_TURN, "loop": True, "tracks": [
        track("Rig", "position", [pos(0, 0, 0)] + [pos(t, 0, h * 1.3) for t, h in zip(fly, hop)] + [pos(rest, 0, 0)]),
        track("Rig", "scale", [scl(0, 1, 1), scl(0.22, 1.12, 0.84), scl(0.38, 0.92, 1.1), scl(0.7, 1, 1),
                               scl(land - 0.05, 0.95, 1.06), scl(land + 0.05, 1.16, 0.82), scl(land + 0.25, 0.96, 1.04),
                               scl(land + 0.45, 1, 1), scl(2.6, 1, 1.025), scl(3.7, 1, 1), scl(4.8, 1, 1.025),
                               scl(rest, 1, 1)]),
        track("Rig/Wing", "rotation", [num(0, 0), num(0.3, 28), num(0.45, -18), num(0.6, 28), num(0.75, -18),
                                       num(0.9, 28), num(1.05, -10), num(land + 0.1, 0), num(2.6, 7), num(3.8, 0),
                                       num(5.0, 7), num(rest, 0)]),
        track("Shadow", "scale", [scl(0, 1, 1), scl(0.25, 1.08, 1)] + [scl(t, 1 - 0.45 * h / 1.15, 1 - 0.45 * h / 1.15)
                                                                      for t, h in zip(fly, hop)] + [scl(rest, 1, 1)]),
    ], "events": [{"time": land, "function": "PulaSolta"}]}


def dragon_rest_clip():
    return {"length": 2.4, "loop": True, "tracks": [
        track("Rig", "scale", [scl(0, 1, 1), scl(1.2, 1, 1.025), scl(2.4, 1, 1)]),
        track("Rig/Wing", "rotation", [num(0, 0), num(1.2, 6), num(2.4, 0)]),
    ]}


def stone_clip():
    # The stone hops the moment it is asked to, then rests for the rest of the turn.
    return {"length": INTRO_TURN, "loop": True, "tracks": [
        track("Rock", "position", [pos(0, 0, 0.5), pos(0.12, 0.05, 1.1), pos(0.24, 0.1, 1.3), pos(0.36, 0.1, 1.1),
                                   pos(0.48, 0.1, 0.5), pos(0.56, 0.1, 0.68), pos(0.64, 0.1, 0.5),
                                   pos(INTRO_TURN, 0.1, 0.5)]),
        track("Rock", "rotation", [num(0, 0), num(0.24, 18), num(0.48, -6), num(0.64, 0), num(INTRO_TURN, 0)]),
        track("Rock", "scale", [scl(0, 1, 1), scl(0.46, 1, 1), scl(0.5, 1.15, 0.85), scl(0.6, 1, 1),
                                scl(INTRO_TURN, 1, 1)]),
    ]}


def title_clips():
    return {
        "Anim_CasteloInicial": castle_clip(),
        "Anim_DragonGR": dragon_clip(),
        "Anim_DragonRest": dragon_rest_clip(),
        "Anim_PedraInicial": stone_clip(),
        "Anim_Loading": {"length": LOADING_SECONDS, "loop": False, "tracks": [
            # Grows from its left end: the centre moves half as far as the bar grows.
            track("", "position", [pos(0, -176, -19), pos(LOADING_SECONDS, 0, -19)]),
            track("", "scale", [scl(0, 0, 1), scl(LOADING_SECONDS, 1, 1)]),
        ]},
        "Anim_FoodPop": {"length": 0.3, "loop": False, "tracks": [
            track("", "scale", [scl(0, 0.2, 0.2), scl(0.12, 1.25, 1.25), scl(0.3, 1, 1)])]},
        "Anim_PlayPulse": {"length": 1.4, "loop": True, "tracks": [
            track("", "scale", [scl(0, 1, 1), scl(0.7, 1.06, 1.06), scl(1.4, 1, 1)])]},
        "Anim_EndEffect": {"length": 1.2, "loop": False, "tracks": [
            track("", "scale", [scl(0, 0.2, 0.2), scl(0.25, 1.15, 1.15), scl(0.45, 0.95, 0.95), scl(1.2, 0.8, 0.8)]),
            track("", "rotation", [num(0, -25), num(1.2, 40)]),
            track("", "alpha", [num(0, 0.4), num(0.2, 1), num(0.7, 1), num(1.2, 0)]),
        ]},
    }


# ---- templates ----

def title_templates():
    """The foods the big dragon drops: they fall, fade on the floor and go, touching no game state."""
    t = {}
    for i, (art, _) in enumerate(TITLE_FOODS):
        t["FoodInicial%d" % (i + 1)] = {"components": [
            {"type": "SpriteRenderer", "sprite": "food/food%d.svg" % art, "size": [1.1, 1.1], "sortingOrder": 3},
            {"type": "Rigidbody2D", "mass": 1},
            {"type": "CircleCollider2D", "radius": 0.48},
            {"type": "FoodInicialMorte_Script"},
            {"type": "Animator", "defaultState": "Pop", "states": [{"name": "Pop", "clip": "Anim_FoodPop"}]},
        ]}
    return t


def endscreen_templates():
    """One effect of the end panel: a star that pops on its own canvas layer above the panel, then goes."""
    return {"EndEffect": {"components": [
        {"type": "Canvas", "sortingOrder": 20},
        {"type": "Image", "sprite": "effects/end/star.svg", "size": [110, 110], "raycastTarget": False},
        {"type": "Animator", "defaultState": "Pop", "states": [{"name": "Pop", "clip": "Anim_EndEffect"}]},
        {"type": "DestroyObjetosTempo_Script", "timeDestroy": 1.2},
    ]}}
