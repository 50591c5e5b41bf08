#!/usr/bin/env python3
"""Writes the game's scene data under scenes/: the build list, the menu scenes, the level base, the
manager, food and tutorial templates, the interface clips. Run it after changing scenedata/:
    python3 tools/make_scenes.py

The levels themselves are rows of the designer table scenes/levels/design.json, edited by hand;
the game builds each LEVEL{n} from its row.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from generated import Output  # noqa: E402
from scenedata.common import LEVEL_COUNT  # noqa: E402
from scenedata.levels import (LEVEL_TABLE, food_templates, level_base, manager_templates,  # noqa: E402
                              tutorial_templates, ui_clips)
from scenedata.menus import map_scene, map_templates, shop_clips, shop_scene, tutorial_clips  # noqa: E402
from scenedata.title import endscreen_templates, title_clips, title_scene, title_templates  # noqa: E402


def main():
    out = Output(__file__, source="tools/scenedata/")

    def write(path, data):
        out.json("scenes/" + path, data)

    write("build.json", {"scenes": [
        {"name": "Title", "file": "title.json"},
        {"name": "Menu_Fases", "aliases": ["Menu_fases"], "file": "menu.json"},
        {"name": "Loja", "file": "shop.json"},
        {"name": "LEVEL{n}", "table": LEVEL_TABLE, "builder": "Level", "from": 1, "to": LEVEL_COUNT},
    ]})
    write("title.json", title_scene())
    write("menu.json", map_scene())
    write("shop.json", shop_scene())
    write("levels/base.json", level_base())
    write("templates/foods.json", food_templates())
    write("templates/managers.json", manager_templates())
    write("templates/tutorial.json", tutorial_templates())
    write("templates/map.json", map_templates())
    write("clips/shop.json", shop_clips())
    write("clips/title.json", title_clips())
    write("templates/title.json", title_templates())
    write("templates/endscreen.json", endscreen_templates())
    write("clips/interface.json", {**ui_clips(), **tutorial_clips()})


if __name__ == "__main__":
    main()
