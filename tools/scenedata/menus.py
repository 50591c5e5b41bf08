"""The level map and the shop, their level button template and shop clips, and the tutorial hint
that a level row of the designer table may place (levels 1 and 2 do)."""
from scenedata.common import *  # noqa: F401,F403

GOLD = [1, 0.85, 0.42, 1]
RED = [0.78, 0.12, 0.06, 1]


def wide_button(name, position, label, colour, onclick, size=(240, 90), font=38, icon=None):
    """A coloured button with a white label, and optionally an icon left of the label."""
    w, h = size
    kids = [text("Label", [28 if icon else 0, 2], label, size=(w - 20, h - 20), font=font, color=WHITE)]
    if icon:
        kids.append(image("Icon", [-w / 2 + 44, 2], icon, size=(h - 22, h - 22)))
    return obj(name, position, [touch_image("ui/map/button_%s.svg" % colour, size),
                                {"type": "Button", "onClick": onclick}], kids)


def full_screen(name, sprite, width):
    """A backdrop over the whole screen: `width` is its art's, whose 16:9 part is the middle 1280."""
    return image(name, [640, 360], sprite, size=(width, 720))


def reset_panel(controller):
    """The "are you sure?" in front of the full reset; the shade keeps clicks off the scene below."""
    return obj("ResetPanel", [640, 360], active=False, children=[
        image("Shade", [0, 0], "ui/map/shade.svg", size=(SCREEN_COVER, 720), clicks=True),
        image("Panel", [0, 0], "ui/map/confirm.svg", size=(500, 300)),
        text("Heading", [0, 114], "Start over?", size=(440, 56), font=38, color=WHITE),
        text("Message", [0, 24], "All coins, foods, open levels and stars will be erased, and the game will close.",
             size=(430, 110), font=24, bold=False),
        wide_button("Erase", [-110, -90], "ERASE", "red", [call(controller, "ResetGameEnd")], size=(190, 72),
                    font=30),
        wide_button("Keep", [110, -90], "KEEP", "green", [call(controller, "Fecha")], size=(190, 72), font=30),
    ])


# ---- the level map ----

STAR_SLOTS = (-20, 0, 20)
# The worlds of the journey: each stretch of LEVELS_A_WORLD levels of the level table has its own
# theme (the table's "theme" column), and a page of the map holds one world.
WORLDS = [("meadow", "Green Meadows"), ("forest", "Deep Forest"), ("beach", "Sunny Beach"),
          ("desert", "Desert Dunes"), ("volcano", "Fire Mountain"), ("cave", "Crystal Caves"),
          ("snow", "Snowy Peaks"), ("castle", "Dragon Castle"), ("night", "Starry Night"),
          ("sky", "Sky Islands")]
LEVELS_A_WORLD = 20
MAP_COLUMNS, MAP_ROWS = 5, 4
assert MAP_COLUMNS * MAP_ROWS == LEVELS_A_WORLD


# The map lights estrela1 and estrela3 for two stars, all three for three: estrela3 stands in the
# middle place and estrela2 on the right, so the stars earned fill the places from the left.
STAR_PLACES = {"Star1": STAR_SLOTS[0], "Star3": STAR_SLOTS[1], "Star2": STAR_SLOTS[2]}


def map_templates():
    places = [image("Place%d" % (i + 1), [x, -26], "ui/star_empty.svg", size=(24, 24)) for i, x in enumerate(STAR_SLOTS)]
    stars = [image(name, [x, -26], "ui/map/star.svg", size=(24, 24), active=True) for name, x in STAR_PLACES.items()]
    stars[2]["components"][0]["enabled"] = False  # a count of 2 leaves estrela2 as it is here
    return {"LevelButton": {
        "components": [{"type": "BotaoLevel_Script", "levelTxtBtn": "Face/Number", "estrela1": "Face/Star1",
                        "estrela2": "Face/Star2", "estrela3": "Face/Star3",
                        "lugares": ["Face/Place%d" % (i + 1) for i in range(len(STAR_SLOTS))]}],
        "children": [
            image("Locked", [0, 0], "ui/map/level_locked.svg", size=(100, 88)),
            # Open, the face covers the locked plate; locked, its button tint makes it vanish.
            obj("Face", [0, 0], [{"type": "Image", "sprite": "ui/map/level.svg", "size": [100, 88]},
                                 {"type": "Button", "interactable": False, "disabledColor": [1, 1, 1, 0]}],
                [text("Number", [0, 10], "", size=(90, 50), font=38, color=[0.36, 0.16, 0, 1])] + places + stars),
        ]}}


def level_records():
    return [{"levelText": str(n), "habilitado": n == 1, "desbloqueado": 1 if n == 1 else 0, "txtAtivo": n == 1}
            for n in range(1, LEVEL_COUNT + 1)]


def map_scene():
    controller = obj("MenuController", components=[
        {"type": "MenuFasesController_Script", "musicBtn": "Canvas/MusicButton", "musicBtnSprites": MUSIC,
         "fxBtn": "Canvas/FxButton", "fxBtnSprites": EFFECTS},
        {"type": "LevelManager_Script", "botao": "LevelButton", "localBtn": "Canvas/Board/Grid",
         "levelList": level_records()},
        {"type": "Painel_Script", "painel": "Canvas/ResetPanel"},
    ])
    # The board and the buttons below it leave the bottom strip free for the advertising banner.
    # The world's name and backdrop follow the page (MundoPagina_Script, after the grid's own step).
    worlds = [{"tema": theme, "nome": name, "fundo": "themes/%s/sky.svg" % theme} for theme, name in WORLDS]
    board = obj("Board", [640, 400], [{"type": "Image", "sprite": "ui/map/board.svg", "size": [960, 490],
                                       "raycastTarget": False}], [
        obj("Grid", [0, 0], [{"type": "GradePaginas_Script", "colunas": MAP_COLUMNS, "linhas": MAP_ROWS,
                              "espaco": [150, 104], "paginaTxt": "Canvas/PageText", "anteriorBtn": "Canvas/PageUp",
                              "proximaBtn": "Canvas/PageDown"},
                             {"type": "MundoPagina_Script", "grade": "Canvas/Board/Grid",
                              "temas": {"table": LEVEL_TABLE, "member": "theme"}, "mundos": worlds,
                              "nomeTxt": "Canvas/Heading", "fundoImg": "Canvas/Background"}]),
    ])
    pages = (LEVEL_COUNT + LEVELS_A_WORLD - 1) // LEVELS_A_WORLD
    ui = canvas([
        full_screen("Background", worlds[0]["fundo"], 1682),
        text("Heading", [640, 676], WORLDS[0][1], size=(600, 60), font=46, color=WHITE, shadow=SHADOW),
        board,
        anchored(RIGHT, icon_button("PageUp", [1200, 464], "ui/map/page_up.svg", "PaginaAnterior", "Canvas/Board/Grid")),
        # On a plate of its own: it sits over the middle of the world's sky, pale in some worlds.
        anchored(RIGHT, image("PagePlate", [1200, 364], "ui/panel.svg", size=(124, 56))),
        anchored(RIGHT, text("PageText", [1200, 364], "1 / %d" % pages, size=(110, 40), font=28)),
        anchored(RIGHT, icon_button("PageDown", [1200, 264], "ui/map/page_down.svg", "ProximaPagina",
                                    "Canvas/Board/Grid")),
        wide_button("Continue", [640, 100], "PLAY", "green", [call("MenuController", "VaiUltimaFase")],
                    size=(260, 84), font=42),
        wide_button("Shop", [250, 100], "SHOP", "orange", [call("MenuController", "VaiMenuParaLoja")],
                    size=(230, 84), icon="ui/map/shop.svg"),
        # Above the board's top right corner.
        *sound_switches("MenuController", (SWITCHES_RIGHT, 672), side=RIGHT),
        anchored(LEFT, icon_button("Reset", [62, 670], "ui/map/reset.svg", "Abre", "MenuController", size=64)),
        reset_panel("MenuController"),
    ])
    return {"objects": [camera(), controller, ui]}


# ---- the shop ----

SHOP_COLUMNS = 13
CARD = (86, 116)


def buy_button(k):
    row, col = divmod(k - 1, SHOP_COLUMNS)
    x = 640 + (col - (SHOP_COLUMNS - 1) / 2) * 94
    y = 538 - row * 128
    is_open = k == 1
    return obj("Buy%d" % k, [x, y], [
        {"type": "Image", "sprite": "ui/shop/card.svg", "size": list(CARD)},
        {"type": "Button", "interactable": is_open, "disabledColor": [0.8, 0.78, 0.76, 1]},
    ], [
        # The first text of the button: its price, then "Yes" or "Ok" once the food is owned.
        text("Price", [0, -38], str(PRICES[k]), size=(80, 30), font=24, color=GOLD, tag="TXT_COMPRA%d" % k),
        obj("ImgFood", [0, 12], [{"type": "Image", "sprite": "food/food%d.svg" % k, "size": [64, 64],
                                  "raycastTarget": False, "enabled": is_open}]),
        obj("ImgFoodHelp", [0, 12], [{"type": "Image", "sprite": "ui/shop/locked.svg", "size": [60, 60],
                                      "raycastTarget": False, "enabled": not is_open}]),
    ], tag="BTN_COMPRA%d" % k)


def shop_clips():
    fade = [{"time": 0, "number": 1}, {"time": 1.4, "number": 1}, {"time": 1.8, "number": 0}]
    return {
        "Loja_NoMoney": {"length": 1.8, "loop": False, "tracks": [
            {"path": "Aviso", "property": "active", "keys": [{"time": 0, "on": True}]},
            {"path": "Aviso", "property": "scale", "keys": [{"time": 0, "vector": [0.6, 0.6, 1]},
                                                            {"time": 0.12, "vector": [1.08, 1.08, 1]},
                                                            {"time": 0.2, "vector": [1, 1, 1]}]},
            {"path": "Aviso", "property": "alpha", "keys": fade},
            {"path": "Aviso/Coin", "property": "alpha", "keys": fade},
            {"path": "Aviso/Message", "property": "alpha", "keys": fade},
            {"path": "Aviso/Hint", "property": "alpha", "keys": fade},
        ], "events": [{"time": 0, "function": "PlayerSoundNoMoney"},
                      {"time": 1.8, "function": "TrocaEstado", "argument": "Parado"}]},
        "Loja_NoMoneyParado": {"length": 0.1, "loop": False, "tracks": [
            {"path": "Aviso", "property": "active", "keys": [{"time": 0, "on": False}]}]},
    }


def no_money_warning():
    return obj("NoMoney", [640, 360], [
        {"type": "Animator", "defaultState": "Parado",
         "states": [{"name": "Anim_NoMoney", "clip": "Loja_NoMoney"}, {"name": "Parado", "clip": "Loja_NoMoneyParado"}]},
        {"type": "NoMoney_Script"},
    ], [obj("Aviso", [0, 0], [{"type": "Image", "sprite": "ui/shop/warning.svg", "size": [600, 190],
                                "raycastTarget": False}], [
        image("Coin", [-220, 20], "ui/coin.svg", size=(80, 80)),
        text("Message", [50, 26], "Not enough coins!", size=(480, 60), font=40, color=RED),
        text("Hint", [50, -36], "Catch challenge foods to earn more.", size=(480, 40), font=24, bold=False),
    ], active=False)], tag="NO_MONEYANIM")


def sign(name, position, size, children):
    return obj(name, position, [{"type": "Image", "sprite": "ui/panel.svg", "size": list(size),
                                 "raycastTarget": False}], children)


def shop_scene():
    controller = obj("ShopController", components=[
        {"type": "LojaController_Script", "musicBtn": "Canvas/MusicButton", "musicBtnSprites": MUSIC,
         "fxBtn": "Canvas/FxButton", "fxBtnSprites": EFFECTS},
        {"type": "Painel_Script", "painel": "Canvas/ResetPanel"},
        {"type": "AvisoCompra_Script", "destaque": "Canvas/ChallengeMark"},
    ])
    ui = canvas([
        full_screen("Background", "ui/shop/background.svg", 1680),
        image("Board", [640, 346], "ui/shop/board.svg", size=(1256, 540)),
        obj("Cards", [0, 0], children=[buy_button(k) for k in range(1, FOODS)]),
        # Moved onto the card of the food the level just left asks for, when it is not bought yet.
        obj("ChallengeMark", [0, 0], children=[
            image("Arrow", [0, 66], "ui/arrow_down.svg", size=(36, 36))], tag="MARCA_LOJA", active=False),
        anchored(LEFT, icon_button("Back", [62, 668], "ui/shop/back.svg", "SairDaLoja", "ShopController")),
        anchored(LEFT, icon_button("Levels", [158, 668], "ui/shop/levels.svg", "VoltarLevels", "ShopController")),
        sign("Title", [640, 666], (380, 84), [text("Heading", [0, 0], "FOOD SHOP", size=(360, 60), font=42)]),
        sign("Purse", [965, 666], (250, 76), [
            image("Coin", [-82, 0], "ui/coin.svg", size=(50, 50)),
            text("Coins", [40, 0], "0", size=(150, 50), font=36, align=LEFT, tag="COIN_UILOJA"),
        ]),
        *sound_switches("ShopController", (SWITCHES_RIGHT, 666), side=RIGHT),
        anchored(RIGHT, icon_button("Reset", [1232, 46], "ui/map/reset.svg", "Abre", "ShopController", size=56)),
        no_money_warning(),
        reset_panel("ShopController"),
    ])
    return {"objects": [camera(), controller, ui]}


# ---- the tutorial hint, a template that level rows place ----

# The throw the hand shows, in canvas pixels from its press on the food to where it lets go. On
# level 1 it lands in the open mouth of the dragon standing at its first patrol point, facing the
# food, and lets go clear of the food selector and well above the ground. (A dragon that walks off
# at once is out of reach of any drag that lets go there.)
TUTORIAL_DRAG = (-118, -113)
TUTORIAL_DOT_SPACING = 0.12  # seconds of flight between two dots: the ninth is at the mouth
# The throw rule (throwing/Shoot_Script): a force of 2 per pixel of drag, held for one physics step
# of 0.02 s, on a food of mass 1; gravity -9.81.
FORCE_PER_PIXEL, PHYSICS_STEP, FOOD_MASS, GRAVITY = 2.0, 0.02, 1.0, -9.81


def tutorial_clips():
    """The hand presses on the food, drags back and lets go, over and over."""
    press, back = [0, 0, 0], [TUTORIAL_DRAG[0], TUTORIAL_DRAG[1], 0]
    return {"Tutorial_Mao": {"length": 2.4, "loop": True, "tracks": [
        {"path": "", "property": "position", "keys": [
            {"time": 0, "vector": press}, {"time": 0.5, "vector": press}, {"time": 1.3, "vector": back},
            {"time": 1.8, "vector": back}, {"time": 2.4, "vector": press}]},
        {"path": "", "property": "scale", "keys": [
            {"time": 0, "vector": [1.15, 1.15, 1]}, {"time": 0.4, "vector": [1, 1, 1]},
            {"time": 1.8, "vector": [1, 1, 1]}, {"time": 1.95, "vector": [1.15, 1.15, 1]}]},
    ]}}


def tutorial_flight(food, t):
    """The canvas point the hand's throw takes the food at canvas point `food` to after t seconds
    (a whole number of steps), as the physics steps it: each step adds gravity to the velocity,
    then moves by it."""
    vx, vy = (-d * FORCE_PER_PIXEL * PHYSICS_STEP / FOOD_MASS * PIXELS_PER_UNIT for d in TUTORIAL_DRAG)
    g = GRAVITY * PIXELS_PER_UNIT
    return food[0] + vx * t, food[1] + vy * t + 0.5 * g * t * (t + PHYSICS_STEP)


def tutorial_objects(food):
    """A root object with its own canvas under the level's (the challenge panel and the countdown
    cover it): the hand that drags back from the food at canvas point `food`, and as dots the flight
    that drag gives, up to the dragon's mouth."""
    dots = []
    for i in range(9):
        x, y = tutorial_flight(food, TUTORIAL_DOT_SPACING * (i + 1))
        dots.append(image("Dot%d" % (i + 1), [round(x), round(y)], "ui/tutorial/dot.svg", size=(28 - i, 28 - i)))
    return obj("Tutorial", [0, 0, 0], [{"type": "Canvas", "sortingOrder": -1},
                                       {"type": "ControllerTutorial_Script", "maoTutorial": "Tutorial/Mao",
                                        "bolinhasTutorial": "Tutorial/Bolinhas"}], [
        obj("Bolinhas", [0, 0], children=dots),
        obj("Mao", list(food), children=[
            obj("Hand", [0, 0], [{"type": "Animator", "defaultState": "Tutorial_Mao",
                                  "states": [{"name": "Tutorial_Mao", "clip": "Tutorial_Mao"}]}], [
                # The fingertip's pad on the hand's point: where the hand presses is where it shows.
                image("Picture", [5, -42], "ui/tutorial/hand.svg", size=(86, 100)),
            ]),
        ]),
    ])
