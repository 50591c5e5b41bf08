#!/usr/bin/env python3
"""Writes the game's scene data under scenes/: the build list, the menu scenes, the level base and
one small override file per level, the manager and food templates, the interface clips.

The level design table is in scenedata/levels.py; run this after changing any of it:
    python3 tools/make_scenes.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenedata.common import LEVEL_COUNT, write  # noqa: E402
from scenedata.levels import LEVELS, food_templates, level_base, level_file, manager_templates, ui_clips  # noqa: E402
from scenedata.menus import map_scene, map_templates, shop_clips, shop_scene, tutorial_clips  # noqa: E402
from scenedata.title import endscreen_templates, title_clips, title_scene, title_templates  # noqa: E402


def main():
    write("build.json", {"scenes": [
        {"name": "Title", "file": "title.json"},
        {"name": "Menu_Fases", "aliases": ["Menu_fases"], "file": "menu.json"},
        {"name": "Loja", "file": "shop.json"},
        {"name": "LEVEL{n}", "file": "levels/level{n}.json", "from": 1, "to": LEVEL_COUNT},
    ]})
    write("title.json", title_scene())
    write("menu.json", map_scene())
    write("shop.json", shop_scene())
    write("levels/base.json", level_base())
    for n, design in enumerate(LEVELS, start=1):
        write("levels/level%d.json" % n, level_file(n, design))
    write("templates/foods.json", food_templates())
    write("templates/managers.json", manager_templates())
    write("templates/map.json", map_templates())
    write("clips/shop.json", shop_clips())
    write("clips/title.json", title_clips())
    write("templates/title.json", title_templates())
    write("templates/endscreen.json", endscreen_templates())
    write("clips/interface.json", {**ui_clips(), **tutorial_clips()})


if __name__ == "__main__":
    main()
