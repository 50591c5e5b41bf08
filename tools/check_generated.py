#!/usr/bin/env python3
"""Checks the generated files under scenes/ and assets/ against their generators: runs every
generator into a temporary folder and compares what it writes with the files of the source tree.
Catches a generated file edited by hand, one not written again after its generator changed, one
never added, and one that says it is generated but that no generator writes any more.

    python3 tools/check_generated.py --svgpng build/tools/drakefeast-svgpng

The icon's PNG is drawn by the C++ tool drakefeast-svgpng, so the check needs a built one (the
suite runs it with the build's). Exits 1, naming every file that differs, when any does.
"""
import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

from generated import JSON_NOTE, ROOT, SVG_NOTE

TOOLS = ROOT / "tools"
GENERATORS = ["make_scenes.py", "make_dragons.py", "make_food_art.py", "make_theme_art.py", "make_demo_tone.py",
              "make_ui_art.py", "make_weather_art.py"]
CHECKED = ["scenes", "assets"]
SVG_MARK = SVG_NOTE.split("{}")[0]


def claims_generated(path):
    """Whether a file of the tree says it is generated (binary files can't say so)."""
    if path.suffix == ".svg":
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.readline().startswith(SVG_MARK)
    if path.suffix == ".json":
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except ValueError:
            return False  # the game's reader names what is wrong with it
        return isinstance(data, dict) and JSON_NOTE in data
    return False


def files_under(root):
    return {p.relative_to(root) for folder in CHECKED for p in (root / folder).rglob("*") if p.is_file()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--svgpng", required=True, help="the built drakefeast-svgpng, which draws the icon's PNG")
    parser.add_argument("--icon-width", default="256", help="the icon PNG's width in pixels")
    args = parser.parse_args()

    problems = []
    with tempfile.TemporaryDirectory(prefix="drakefeast-generated-") as tmp:
        out = pathlib.Path(tmp)
        runs = [[sys.executable, str(TOOLS / g), "--out", tmp] for g in GENERATORS]
        runs.append([args.svgpng, str(ROOT / "assets" / "icon.svg"), str(out / "assets" / "icon.png"), args.icon_width])
        (out / "assets").mkdir()
        for run in runs:
            done = subprocess.run(run, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if done.returncode != 0:
                problems.append(f"{' '.join(run)} failed ({done.returncode}): {done.stderr.strip()}")
        made = files_under(out)
        for relative in sorted(made):
            mine = ROOT / relative
            if not mine.is_file():
                problems.append(f"{relative}: a generator writes it, but the source tree has no such file; add it")
            elif mine.read_bytes() != (out / relative).read_bytes():
                problems.append(f"{relative}: differs from what its generator writes now; edit the generator, "
                                "not the file, and run the generator again")
        for relative in sorted(files_under(ROOT) - made):
            if claims_generated(ROOT / relative):
                problems.append(f"{relative}: says it is generated, but no generator writes it any more; delete it")

    for p in problems:
        print(f"check_generated: {p}")
    if problems:
        print(f"check_generated: {len(problems)} problems; generators: " + ", ".join(GENERATORS) + ", drakefeast-svgpng")
        return 1
    print(f"check_generated: the {len(made)} files that {len(runs)} generators write match the source tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
