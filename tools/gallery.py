#!/usr/bin/env python3
"""Renders the gallery of the house (docs/gallery/*.png): one view per floor and outdoor place.

Each view is the game scene with the player standing elsewhere, rendered by the game itself
(`--screenshot`, offscreen) at the game's design ratio. Run from the repository after a build:

    SDL_VIDEODRIVER=offscreen python3 tools/gallery.py [build/release/apps/nighthouse]

Views are (name, where the player stands, the heading it looks in: 0 north, 90 east).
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
]


def scene_with_player_at(position, heading):
    with open(os.path.join(ROOT, "scenes", "game.json"), encoding="utf-8") as f:
        scene = json.load(f)
    for o in scene["objects"]:
        # The player rig is placed from its template, under the template's own name.
        if o.get("name", o.get("template")) == "Player":
            o["position"] = list(position)
            # The look composes the body's start rotation into the camera's, so half the turn
            # on the body gives the whole turn on screen.
            o["rotation"] = [0, heading / 2, 0]
    return scene


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "apps", "nighthouse")
    os.makedirs(OUT, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
               ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as tmp:
        for name, position, heading in VIEWS:
            scene = os.path.join(tmp, name + ".json")
            with open(scene, "w", encoding="utf-8") as f:
                json.dump(scene_with_player_at(position, heading), f)
            png = os.path.join(OUT, name + ".png")
            subprocess.run([game, "--headless", "--scene-file", scene, "--seed", "3", "--seconds", "0.6",
                            "--difficulty", "0", "--screen", "480x360", "--window", "480x360",
                            "--settings", os.path.join(tmp, "settings.txt"), "--screenshot", png],
                           check=True, env=env, stdout=subprocess.DEVNULL)
            if shutil.which("convert"):  # ImageMagick, when there: a palette keeps the files small
                subprocess.run(["convert", png, "-colors", "192", "PNG8:" + png], check=True)
            print("wrote", os.path.relpath(png, ROOT))


if __name__ == "__main__":
    main()
