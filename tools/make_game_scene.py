#!/usr/bin/env python3
"""Writes scenes/game.json, the house of the game scene, and the object templates it places.

The JSON files are what the game reads; this script only keeps the house's numbers consistent
(storey heights, stair rises, openings in floors and walls). Edit the numbers here, run
`python3 tools/make_game_scene.py`, and commit the script with the files it wrote.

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
    camera = {
        "name": "Main Camera",
        "tag": "MainCamera",
        # The player places it each frame at the mover's height plus the bob.
        "position": vec(0, 2.05, 0),
        "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 150,
                                          "backgroundColor": [0.02, 0.025, 0.05, 1]}},
            {"type": "AudioSource", "fields": {"playOnAwake": False}},
            {"type": "AudioListener"},
            # Letterboxes the view to the design ratio, with a black background camera behind.
            {"type": "FixAspectRatio"},
        ],
        "children": [
            # Wider than the widest phone screen at that distance.
            {"name": "Fade", "position": vec(0, 0, 0.1), "scale": vec(0.5, 0.3, 1),
             "components": [renderer("Quad", "FadeQuad")]},
            {"name": "Crosshair", "position": vec(0, 0, 0.5), "scale": vec(0.025, 0.025, 1),
             "components": [renderer("Quad", "CrosshairMaterial")]},
            {"name": "Inventory", "position": vec(0.25, -0.25, 0.6)},
        ],
    }
    control = {
        "type": "PlayerControl",
        "fields": {
            "cursorR": "/Player/cameraPapa/Main Camera/Crosshair",
            "inventory": "/Player/cameraPapa/Main Camera/Inventory",
            "cursor": ["CrosshairGameOver", "Crosshair"],
            "surfaceSound": ["ladderStep0", "ladderStep1", "ladderStep2", "ladderStep3"],
            "itemSound": ["itemWood", "itemCeramic", "itemGlass", "itemMetal", "itemSmall"],
            "gameOverSound": "gameOver",
            "takeSound": "takeItem",
            "fixedJoystick": "/Canvas/MainControls/Joystick",
            "interactionButton": "/Canvas/MainControls/InteractionButton",
            "keyPadUI": "/KeyPadCanvas/KeyPadPanel",
            "mainControlUI": "/Canvas/MainControls",
            "jerryCanIcon": "/Canvas/JerryCanIcon",
            "cameraPapa": "/Player/cameraPapa",
            "doorCodeSign": "/House/GroundFloor/DoorCodeNote/DoorCodeSign",
            "DayNumberUiText": "/Canvas/DayNumberText",
            "settingsPanel": "/Canvas/SettingsPanel",
            "tick": "Tick",
            "electricaldone": "/Canvas/Objectives/electricaldone",
            "fusedone": "/Canvas/Objectives/fusedone",
            "medicinedone": "/Canvas/Objectives/medicinedone",
            "bombdone": "/Canvas/Objectives/bombdone",
            "pumpdone": "/Canvas/Objectives/pumpdone",
            "laxativedone": "/Canvas/Objectives/laxativedone",
            "slidSen": "/Canvas/SettingsPanel/SensitivitySlider",
            "indicationText": "/Canvas/IndicationText",
            "enemies": [f"/Enemies/Girl{i}" for i in range(1, 6)],
            **content.player_fields(),
        },
    }
    return {
        "name": "Player",
        "tag": "Player",
        "position": vec(*PLAYER_START),
        "rotation": vec(0, 0, 0),
        "components": [
            # The object stands at the feet: the capsule rises from them.
            {"type": "CharacterController", "fields": {"height": 2, "radius": 0.4, "center": vec(0, 1, 0),
                                                       "stepOffset": 0.3, "slopeLimit": 45}},
            {"type": "VisionTarget"},
            control,
        ],
        "children": [
            {"name": "Feet", "components": [{"type": "AudioSource", "fields": {"playOnAwake": False}}]},
            # Lowers the camera so the eyes sit at 1.65 m over the feet.
            # Its clip is the camera's reaction to a watching girl's blow.
            {"name": "cameraPapa", "position": vec(0, -0.4, 0), "children": [camera],
             "components": [{"type": "Animation", "fields": {"clip": "GirlBlowCamera", "playAutomatically": False}}]},
        ],
    }


def canvas():
    controls = group("MainControls", [
        # The stick on the left: its handle is its first child.
        ui("Joystick", [rect((0, 0), (240, 240)), image("Circle", (1, 1, 1, 0.22)), {"type": "FixedJoystick"}],
           (190, 190), [ui("Handle", [rect(size=(100, 100)), image("Circle", (1, 1, 1, 0.55), raycast=False)])]),
        # Shown by the player while the aim is on something usable.
        ui("InteractionButton", [rect((1, 0), (150, 150)), image("Circle", (1, 1, 1, 0.3)),
                                 {"type": "Button", "fields": {"onClick": [
                                     call("/Player", "PlayerControl", "InteractWithObject")]}}],
           (-190, 200), [ui("Icon", [rect(size=(90, 90)), image("IconHand", raycast=False)])], active=False),
    ] + content.main_controls())
    marks = [("electricaldone", "Electricity"), ("fusedone", "Fuses"), ("medicinedone", "Old medicine"),
             ("bombdone", "Car bomb"), ("pumpdone", "Water pump"), ("laxativedone", "Laxative")]
    objectives = ui("Objectives", [rect((0, 1), (250, 230), pivot=(0, 1)), image("White", (0, 0, 0, 0.35), raycast=False)],
                    (16, -16), [ui("Title", [rect((0.5, 1), (230, 34), pivot=(0.5, 1)), text("Objectives", 24)], (0, -6))] + [
        ui(mark, [rect((0, 1), (26, 26)), image("Ring", raycast=False)], (24, -58 - 30 * i),
           [ui("Label", [rect((1, 0.5), (180, 28), pivot=(0, 0.5)), text(caption, 20, align="MiddleLeft")], (10, 0))])
        for i, (mark, caption) in enumerate(marks)
    ])
    slider = ui("SensitivitySlider", [rect(size=(420, 36)), image("White", (0.3, 0.3, 0.35, 1)),
                                      {"type": "Slider", "fields": {
                                          "minValue": 0, "maxValue": 1, "value": 0.5,
                                          "fillRect": "/Canvas/SettingsPanel/SensitivitySlider/FillArea/Fill",
                                          "handleRect": "/Canvas/SettingsPanel/SensitivitySlider/HandleArea/Handle"}}],
                (0, 25), [
        ui("FillArea", [rect((0, 0), (0, 0), anchor_max=(1, 1))], (0, 0),
           [ui("Fill", [rect((0, 0), (0, 0), anchor_max=(0.5, 1)), image("White", (0.85, 0.55, 0.2, 1), raycast=False)])]),
        ui("HandleArea", [rect((0, 0), (0, 0), anchor_max=(1, 1))], (0, 0),
           [ui("Handle", [rect((0.5, 0.5), (30, 52)), image("Circle", raycast=False)])]),
    ])
    # The pause panel: the settings, resume and quit. PlayerControl calls it settingsPanel.
    settings = ui("SettingsPanel", [rect(size=(600, 400)), image("White", (0.04, 0.04, 0.08, 0.92))], (0, 0), [
        ui("Title", [rect((0.5, 1), (560, 60), pivot=(0.5, 1)), text("Paused", 36)], (0, -10)),
        ui("SensitivityLabel", [rect(size=(420, 40)), text("Look sensitivity", 24, align="MiddleLeft")], (0, 75)),
        slider,
        label_button("CloseButton", "Resume", (0.5, 0), (-120, 60), (200, 64),
                     [call("/Player", "PlayerControl", "unPauseGame")]),
        label_button("QuitButton", "Quit", (0.5, 0), (120, 60), (200, 64),
                     [call("/Player", "PlayerControl", "quitGame")]),
    ], active=False)
    return {
        "name": "Canvas",
        "components": [
            {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}},
            {"type": "CanvasRaycaster"},
        ],
        "children": [
            controls,
            objectives,
            ui("JerryCanIcon", [rect((0, 1), (64, 64)), image("IconJerryCan", raycast=False)], (50, -290), active=False),
            # The message line hides itself a few seconds after each message.
            ui("IndicationText", [rect((0.5, 0), (900, 50)), text("", 30), {"type": "deactiveMe",
                                                                            "fields": {"sleepTime": 3}}],
               (0, 130), active=False),
            ui("DayNumberText", [rect((0.5, 0.5), (1000, 140)), text("Day 1", 72, (0.9, 0.1, 0.1, 1)),
                                 {"type": "deactiveMe", "fields": {"sleepTime": 4}}], (0, 120), active=False),
        ] + content.hud() + [
            settings,
        ],
    }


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
                 {"type": "Light", "fields": {"type": "Directional", "color": [0.55, 0.65, 1, 1], "intensity": 0.16}}]}]},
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
    return output.finish(args, files)


if __name__ == "__main__":
    sys.exit(main())
