#!/usr/bin/env python3
"""Writes scenes/game.json, the house of the game scene, and the house's material templates.

The JSON files are what the game reads; this script only keeps the house's numbers consistent
(storey heights, stair rises, openings in floors and walls). Edit the numbers here, run
`python3 tools/make_game_scene.py`, and commit the script with the files it wrote.

The reusable objects (the player rig, the HUD canvas, the devices, the enemies) are templates
written by hand in scenes/templates/; the script places them, and the subsystems' modules add
their parts to each copy through overrides.

Axes: +x east (right), +y up, +z north (forward); metres. Feet of the player stand on y = 0.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenegen.common import *  # noqa: F401,F403  the building blocks
from scenegen import content  # noqa: E402  one module per game subsystem
from scenegen import output  # noqa: E402  where the files go, --check and the registry check

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "scenes")
TEMPLATES = os.path.join(SCENES, "templates")

from scenegen import house  # noqa: E402  the level: storeys, outdoors, markers
from scenegen.house_plan import BASEMENT, GROUND, PLAYER_START, UPPER  # noqa: E402
from scenegen.markers import PATROLS, marker  # noqa: E402

# The house's measures live in scenegen/house_plan.py, its named spots in scenegen/markers.py.

# ---- templates


TEMPLATE_FILES = house.templates()


# ---- the player and the interface


def player():
    """The player rig (scenes/templates/Player.json) at the start, pointed at this house's objects."""
    fields = {
        "keyPadUI": "/KeyPadCanvas/KeyPadPanel",
        "doorCodeSign": "/House/GroundFloor/DoorCodeNote/DoorCodeSign",
        "enemies": [f"/Enemies/Girl{i}" for i in range(1, 6)],
        **content.player_fields(),
    }
    return place("Player", position=vec(*PLAYER_START), overrides=[
        override(fields={"PlayerControl": fields}),
        override("cameraPapa/Main Camera", children=content.camera_children()),
    ])


def canvas():
    """The HUD (scenes/templates/Canvas.json) with the subsystems' pieces."""
    return place("Canvas", overrides=[
        override("MainControls", children=content.main_controls()),
        # Under the pause panel, which draws over everything.
        override(children=content.hud(), before="SettingsPanel"),
    ])


def sound_manager():
    names = ["background", "button", "chase", "error", "explosion", "preDeath", "hit", "startBell", "objectiveDone",
             "oilDrip", "dial911", "policeSiren", "gogo", "carNotStart", "evilLaugh", "evilLaughFemale", "shhhhh",
             "donotstop", "poolAmbiance"]
    return {
        "name": "SoundManager",
        "components": [
            {"type": "AudioSource", "fields": {"playOnAwake": False}},
            {"type": "SoundManager", "fields": {n: {"clip": n} for n in names}},
        ],
    }


def scene():
    return {
        "name": "game",
        "objects": [
            {"name": "Scene", "components": [{"type": "ScenePlaceholder",
                                              "fields": {"message": "Game scene: the house at night."}}]
             + content.scene_components()},
            {"name": "Lighting", "components": [{"type": "RenderSettings", "fields": {
                "ambientLight": [0.06, 0.07, 0.14, 1], "fog": True, "fogColor": [0.02, 0.025, 0.05, 1],
                "fogStartDistance": 4, "fogEndDistance": 30}}],
             "children": [{"name": "Moon", "rotation": vec(50, -30, 0), "components": [
                 {"type": "Light", "fields": {"type": "Directional", "color": [0.55, 0.65, 1, 1], "intensity": 0.26}}]}]},
            # A climb of two cells: steps voxelised at 0.2 m can differ by two cells in places. The
            # radius keeps paths clear of walls by the player's 0.4 and its skin.
            {"name": "Navigation", "components": [{"type": "NavMeshSettings", "fields": {
                "agentRadius": 0.5, "agentHeight": 1.8, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
                "cellSize": 0.1, "cellHeight": 0.2}}]},
            sound_manager(),
        ] + house.objects() + [
            player(),
            canvas(),
        ] + content.objects(),
    }


def main(argv=None):
    args = output.parse_args(argv, SCENES)
    files = {os.path.join("templates", name + ".json"): t
             for name, t in {**TEMPLATE_FILES, **content.templates()}.items()}
    files["game.json"] = scene()
    return output.finish(args, files, TEMPLATES)


if __name__ == "__main__":
    sys.exit(main())
