#!/usr/bin/env python3
"""Renders the gallery of the house (docs/gallery/*.png): one view per floor and outdoor place.

Each view is the game scene with the player standing elsewhere, rendered by the game itself
(`--screenshot`, offscreen) at the game's design ratio. Run from the repository after a build:

    SDL_VIDEODRIVER=offscreen python3 tools/gallery.py [build/release/apps/nighthouse [VIEW ...]]

Views are (name, where the player stands, the heading it looks in: 0 north, 90 east), and
optionally what else the view sets up: objects moved to a pose, component fields set, and how
many seconds it runs before the picture (a cue that takes its time, like the clown's climb).
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "docs", "gallery")

VIEWS = [
    ("front-yard", (-13.0, 0.08, -9.0), 0),
    ("street", (-19.5, 0.08, -6.0), -30),
    ("hall", (-8.0, 0.08, -3.8), 30),
    ("living-room", (-3.0, 0.08, 6.6), -60),
    ("kitchen", (4.2, 0.08, 6.4), 40),
    ("garage", (4.0, 0.08, 3.0), 150),
    ("landing", (-7.6, 3.28, 5.0), 160),
    ("kids-room", (-1.0, 3.28, 6.4), 40),
    ("bathroom", (4.6, 3.28, 3.2), 130),
    ("basement", (-6.5, -2.92, 4.8), 60),
    ("sewer", (5.5, -5.92, -2.3), -90),
    ("roof", (-2.0, 6.48, 2.3), 45),
    ("garden", (-9.0, 0.08, 13.5), 40),
    # The threats: the hunter in the basement's west room, the clown up the bathroom's ladder
    # (the blind raised, so the cue sends it climbing), the clown by the sliding door.
    ("hunter", (-2.8, -2.92, 6.3), -95, {"move": {"/Hunter": ((-6.8, -3.0, 6.0), (0, 80, 0))}}),
    ("clown-window", (7.2, 3.28, 1.6), 100,
     {"fields": {"/Props/Windows/BathroomBlindsWindow/BathroomBlinds": {"Blinds": {"open": True}}}, "seconds": 5}),
    ("clown-garden", (1.0, 0.08, 9.6), 5, {"seconds": 1}),
]


def objects_by_path(objects, parent=""):
    for o in objects:
        # An object placed from a template goes by the template's name unless it has its own.
        path = parent + "/" + o.get("name", o.get("template", ""))
        yield path, o
        yield from objects_by_path(o.get("children", []), path)


def scene_with_player_at(position, heading, setup=None):
    setup = setup or {}
    with open(os.path.join(ROOT, "scenes", "game.json"), encoding="utf-8") as f:
        scene = json.load(f)
    for path, o in objects_by_path(scene["objects"]):
        if path == "/Player":
            o["position"] = list(position)
            o["rotation"] = [0, heading, 0]
        if path in setup.get("move", {}):
            o["position"], o["rotation"] = (list(v) for v in setup["move"][path])
        for kind, fields in setup.get("fields", {}).get(path, {}).items():
            for c in o.get("components", []):
                if c["type"] == kind:
                    c.setdefault("fields", {}).update(fields)
    return scene


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "apps", "nighthouse")
    os.makedirs(OUT, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
               ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as tmp:
        only = sys.argv[2:]  # view names, to render some of them again
        for name, position, heading, *rest in VIEWS:
            if only and name not in only:
                continue
            setup = rest[0] if rest else {}
            scene = os.path.join(tmp, name + ".json")
            with open(scene, "w", encoding="utf-8") as f:
                json.dump(scene_with_player_at(position, heading, setup), f)
            png = os.path.join(OUT, name + ".png")
            seconds = str(setup.get("seconds", 0.6))
            subprocess.run([game, "--headless", "--scene-file", scene, "--seed", "3", "--seconds", seconds,
                            "--difficulty", "0", "--screen", "720x540", "--window", "720x540",
                            "--settings", os.path.join(tmp, "settings.txt"), "--screenshot", png],
                           check=True, env=env, stdout=subprocess.DEVNULL)
            if shutil.which("convert"):  # ImageMagick, when there: a palette keeps the files small
                subprocess.run(["convert", png, "-colors", "192", "PNG8:" + png], check=True)
            print("wrote", os.path.relpath(png, ROOT))


if __name__ == "__main__":
    main()
