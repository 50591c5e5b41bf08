"""The level map and the shop."""
from scenedata.common import *  # noqa: F401,F403


def map_scene():
    buttons = []
    cols = 20
    for n in range(1, LEVEL_COUNT + 1):
        i = n - 1
        x = 70 + (i % cols) * 60
        y = 600 - (i // cols) * 58
        buttons.append(button("Level%d" % n, [x, y], str(n), size=(52, 48), font=20,
                              onclick=[call("LevelButtons", "Load", "LEVEL%d" % n)]))
    grid = obj("LevelButtons", [0, 0], [{"type": "SceneLoader"}], buttons)
    return {"objects": [camera()] + backdrop() + [canvas([text("Heading", [640, 670], "Choose a level",
                                                               size=(600, 60), font=44, color=WHITE), grid])]}


# ---- the shop ----

def shop_scene():
    cards = []
    cols = 13
    for k in range(1, FOODS):
        i = k - 1
        x = 90 + (i % cols) * 92
        y = 520 - (i // cols) * 120
        is_open = k == 1
        cards.append(button(
            "Buy%d" % k, [x, y], None, size=(84, 108), tag="BTN_COMPRA%d" % k, sprite="ui/panel.svg",
            interactable=is_open,
            children=[
                obj("ImgFood", [0, 12], [{"type": "Image", "sprite": "food/food%d.svg" % k, "size": [60, 60],
                                          "raycastTarget": False, "enabled": is_open}]),
                obj("ImgFoodHelp", [0, 12], [{"type": "Image", "sprite": "ui/lock.svg", "size": [48, 48],
                                              "raycastTarget": False, "enabled": not is_open}]),
                text("Price", [0, -36], str(PRICES[k]), size=(80, 30), font=22),
            ]))
    warning = obj("NoMoney", [640, 90], [
        {"type": "Text", "text": "Not enough coins!", "fontSize": 40, "color": [0.85, 0.1, 0.1, 0],
         "size": [600, 60], "raycastTarget": False},
        {"type": "Animator", "states": [{"name": "Anim_NoMoney", "clip": "Anim_NoMoney"}]},
    ], tag="NO_MONEYANIM")
    ui = canvas([
        text("Heading", [640, 670], "Food shop", size=(500, 60), font=48, color=WHITE),
        image("Coin", [1060, 670], "ui/coin.svg", size=(48, 48)),
        text("Coins", [1150, 670], "0", size=(140, 50), font=36, color=WHITE, align=LEFT, tag="COIN_UILOJA"),
        obj("Cards", [0, 0], children=cards),
        warning,
    ])
    return {"objects": [camera()] + backdrop() + [ui]}
