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

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "scenes")
TEMPLATES = os.path.join(SCENES, "templates")

# ---- the house's measures

WALL = 0.2  # wall and floor thickness
HOUSE_X = (-6.0, 6.0)
HOUSE_Z = (-5.0, 5.0)
GROUND = 0.0  # ground floor, and the garden
UPPER = 3.2  # upper floor: storeys 3.2 m apart, so navigation keeps them apart
STOREY = 3.0  # wall height of a storey; the floor slab above fills the rest
BASEMENT = -5.2  # basement floor, below the height at which the girls lose sight of the player
DOOR_HEIGHT = 2.5  # the character stands 2.08 m with its skin, 2.38 m lifted over a step
DOOR_WIDTH = 1.2
RISE = 0.2  # every step: within the mover's step offset (0.3) and the navigation's climb (0.4)
TREAD = 0.28

# Up the east side of the house, northwards: 16 rises from the ground to the upper floor.
UP_STAIRS_X = (4.5, 5.8)
UP_STAIRS_START_Z = -1.2
UP_STEPS = round((UPPER - GROUND) / RISE) - 1  # the last rise is the landing
UP_STAIRS_END_Z = UP_STAIRS_START_Z + UP_STEPS * TREAD

# Down the west side of the house, northwards: 26 rises from the ground to the basement.
DOWN_STAIRS_X = (-5.8, -4.5)
DOWN_STAIRS_START_Z = -3.6
DOWN_STEPS = round((GROUND - BASEMENT) / RISE) - 1  # the last rise is the basement floor
DOWN_STAIRS_END_Z = DOWN_STAIRS_START_Z + DOWN_STEPS * TREAD
# The ground floor stays open over the stairs until the head of a player going down has
# passed under it.
DOWN_HOLE_END_Z = 0.4

BASEMENT_X = (-6.0, 0.0)  # under the west half of the house

SHED_X = (9.0, 13.0)
SHED_Z = (-4.0, 0.0)
SHED_TOP = UPPER

# In the garden, facing the front door. The player starts unturned: the look composes the start
# rotation into the camera's too, so the house is laid out for a player facing north.
PLAYER_START = (-2.4, 0.08, -8.0)

# ---- numbers and objects


# ---- templates


def static_piece(name, material):
    return {"name": name, "components": [renderer("Cube", material, static=True), box_collider()]}


def ladder_template():
    height, width, depth = 3.2, 0.8, 0.1
    children = [
        {"name": "RailL", "layer": 8, "position": vec(-0.36, 0, 0), "scale": vec(0.06, height, 0.08),
         "components": [renderer("Cube", "LadderMetal", static=True)]},
        {"name": "RailR", "layer": 8, "position": vec(0.36, 0, 0), "scale": vec(0.06, height, 0.08),
         "components": [renderer("Cube", "LadderMetal", static=True)]},
    ]
    rungs = int(height / 0.3)
    for i in range(rungs):
        y = -height / 2 + 0.25 + i * 0.3
        children.append({"name": f"Rung{i + 1}", "layer": 8, "position": vec(0, y, 0),
                         "scale": vec(0.66, 0.04, 0.04),
                         "components": [renderer("Cube", "LadderMetal", static=True)]})
    # The thin box the climbing player faces; its object's rotation is the facing to climb in.
    return {"name": "Ladder", "layer": 8, "components": [box_collider((width, height, depth))],
            "children": children}


def lamp_template():
    return {
        "name": "Lamp",
        "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.82, 0.6, 1],
                                                    "intensity": 1.4, "range": 8}}],
        "children": [
            {"name": "Shade", "position": vec(0, 0.1, 0), "scale": vec(0.36, 0.1, 0.36),
             "components": [renderer("Cylinder", "Lampshade", static=True)]},
            {"name": "Bulb", "position": vec(0, -0.02, 0), "scale": vec(0.12, 0.12, 0.12),
             "components": [renderer("Sphere", "Bulb", static=True)]},
        ],
    }


TEMPLATE_FILES = {
    "Wall": static_piece("Wall", "HousePlaster"),
    "Partition": static_piece("Partition", "HouseWallpaper"),
    "Floor": static_piece("Floor", "HouseFloor"),
    "TileFloor": static_piece("TileFloor", "HouseTiles"),
    "Roof": static_piece("Roof", "Roof"),
    "Step": static_piece("Step", "StairWood"),
    "Railing": static_piece("Railing", "HouseWood"),
    "Furniture": static_piece("Furniture", "HouseWood"),
    "BasementWall": static_piece("BasementWall", "BasementWall"),
    "BasementFloor": static_piece("BasementFloor", "BasementConcrete"),
    "Lawn": static_piece("Lawn", "Lawn"),
    "Shed": static_piece("Shed", "ShedWood"),
    "Ladder": ladder_template(),
    "Lamp": lamp_template(),
}

# ---- the house


def ground_floor():
    x0, x1 = HOUSE_X
    z0, z1 = HOUSE_Z
    top = GROUND + STOREY
    stairwell = (DOWN_STAIRS_X[0], DOWN_STAIRS_X[1], DOWN_STAIRS_START_Z, DOWN_HOLE_END_Z)
    front_door = (-3.0, -3.0 + DOOR_WIDTH, DOOR_HEIGHT)
    side_door = (-4.0, -4.0 + DOOR_WIDTH, DOOR_HEIGHT)
    inner_door = (-2.2, -2.2 + DOOR_WIDTH, DOOR_HEIGHT)
    y = (GROUND, top)
    pieces = []
    # The living room (west) in wood, the kitchen (east) in tiles; the stairs down open the floor.
    pieces += slab("FloorLiving", "Floor", (x0, 0), (z0, z1), (GROUND - WALL, GROUND), stairwell)
    pieces += slab("FloorKitchen", "TileFloor", (0, x1), (z0, z1), (GROUND - WALL, GROUND))
    pieces += outer_wall("WallSouth", "x", (x0, x1), z0, z0 + WALL, y, [front_door])
    pieces += outer_wall("WallNorth", "x", (x0, x1), z1, z1 - WALL, y)
    pieces += outer_wall("WallWest", "z", (z0 + WALL, z1 - WALL), x0, x0 + WALL, y)
    pieces += outer_wall("WallEast", "z", (z0 + WALL, z1 - WALL), x1, x1 - WALL, y, [side_door])
    pieces += wall("Partition", "Partition", "z", (z0 + WALL, z1 - WALL), (-0.1, 0.1), y, [inner_door])
    # Round the stairwell, so nobody walks into it from the side.
    rail_x = (DOWN_STAIRS_X[1], DOWN_STAIRS_X[1] + 0.1)
    pieces.append(block("StairwellRailEast", "Railing", (rail_x[0], GROUND, DOWN_STAIRS_START_Z),
                        (rail_x[1], GROUND + 1.0, DOWN_HOLE_END_Z + 0.1)))
    pieces.append(block("StairwellRailNorth", "Railing", (x0 + WALL, GROUND, DOWN_HOLE_END_Z),
                        (rail_x[0], GROUND + 1.0, DOWN_HOLE_END_Z + 0.1)))
    furniture = [
        # Stands in the way of the front door, a fuse on top at eye height.
        block("Cabinet", "Furniture", (-2.9, GROUND, 1.25), (-1.9, GROUND + 1.6, 1.75)),
        block("LivingTable", "Furniture", (-1.8, GROUND, 2.6), (-0.6, GROUND + 0.75, 3.4)),
        block("Sofa", "Furniture", (-4.2, GROUND, 2.8), (-2.4, GROUND + 0.6, 3.7)),
        block("KitchenCounter", "Furniture", (1.0, GROUND, z1 - WALL - 0.6), (4.3, GROUND + 0.9, z1 - WALL)),
        block("KitchenTable", "Furniture", (1.8, GROUND, -3.4), (3.2, GROUND + 0.75, -2.6)),
    ]
    note = {
        "name": "DoorCodeNote",
        "position": vec(-3.0, 1.6, z1 - WALL - 0.01),
        "children": [
            {"name": "Paper", "scale": vec(0.42, 0.3, 0.01), "components": [renderer("Cube", "Paper", static=True)]},
            {"name": "DoorCodeSign", "position": vec(0, 0, -0.01),
             "components": [{"type": "WorldText", "fields": {"text": "0000", "fontSize": 10,
                                                              "characterSize": 0.12,
                                                              "color": [0.1, 0.05, 0.05, 1],
                                                              "anchor": "MiddleCenter"}}]},
        ],
    }
    lamps = [
        {"name": "LivingLamp", "template": "Lamp", "position": vec(-3.0, top - 0.3, -1.0)},
        {"name": "KitchenLamp", "template": "Lamp", "position": vec(3.0, top - 0.3, -1.5)},
        {"name": "PorchLamp", "template": "Lamp", "position": vec(-2.4, DOOR_HEIGHT + 0.3, z0 - 0.4)},
    ]
    return group("GroundFloor", pieces + furniture + [note] + lamps)


def up_stairs():
    steps = []
    for k in range(1, UP_STEPS + 1):
        za = UP_STAIRS_START_Z + (k - 1) * TREAD
        steps.append(block(f"Step{k:02d}", "Step", (UP_STAIRS_X[0], GROUND, za),
                           (UP_STAIRS_X[1], GROUND + k * RISE, za + TREAD)))
    return group("StairsUp", steps)


def down_stairs():
    steps = []
    for n in range(1, DOWN_STEPS + 1):
        za = DOWN_STAIRS_START_Z + (n - 1) * TREAD
        steps.append(block(f"Step{n:02d}", "Step", (DOWN_STAIRS_X[0], BASEMENT, za),
                           (DOWN_STAIRS_X[1], GROUND - n * RISE, za + TREAD)))
    return group("StairsDown", steps)


def upper_floor():
    x0, x1 = HOUSE_X
    z0, z1 = HOUSE_Z
    y = (UPPER, UPPER + STOREY)
    hole = (UP_STAIRS_X[0], UP_STAIRS_X[1], UP_STAIRS_START_Z, UP_STAIRS_END_Z)
    side = (UP_STAIRS_X[0] - WALL, UP_STAIRS_X[0])  # the wall between the east bedroom and the stairs
    pieces = []
    pieces += slab("FloorUpper", "Floor", HOUSE_X, HOUSE_Z, (UPPER - WALL, UPPER), hole)
    pieces += outer_wall("WallSouthUp", "x", (x0, x1), z0, z0 + WALL, y)
    pieces += outer_wall("WallNorthUp", "x", (x0, x1), z1, z1 - WALL, y)
    pieces += outer_wall("WallWestUp", "z", (z0 + WALL, z1 - WALL), x0, x0 + WALL, y)
    pieces += outer_wall("WallEastUp", "z", (z0 + WALL, z1 - WALL), x1, x1 - WALL, y)
    # A corridor along the north from the landing; two bedrooms to the south.
    corridor = (0.8, 1.0)
    pieces += wall("CorridorWall", "Partition", "x", (x0 + WALL, side[1]), corridor, y,
                   [(-3.2, -3.2 + DOOR_WIDTH, DOOR_HEIGHT), (1.8, 1.8 + DOOR_WIDTH, DOOR_HEIGHT)])
    pieces += wall("BedroomWall", "Partition", "z", (z0 + WALL, corridor[0]), (-0.1, 0.1), y)
    pieces += wall("StairSideWall", "Partition", "z", (UP_STAIRS_START_Z - WALL, corridor[0]), side, y)
    pieces += wall("StairEndWall", "Partition", "x", (side[1], x1 - WALL),
                   (UP_STAIRS_START_Z - WALL, UP_STAIRS_START_Z), y)
    pieces.append(block("StairRail", "Railing", (side[0] + 0.05, UPPER, corridor[1]),
                        (side[1], UPPER + 1.0, UP_STAIRS_END_Z)))
    furniture = [
        block("BedWest", "Furniture", (-5.6, UPPER, -4.6), (-4.0, UPPER + 0.5, -2.4)),
        block("Nightstand", "Furniture", (-3.6, UPPER, -4.6), (-3.0, UPPER + 0.6, -4.1)),
        block("BedEast", "Furniture", (2.0, UPPER, -4.6), (3.6, UPPER + 0.5, -2.4)),
    ]
    roof = block("Roof", "Roof", (x0 - 0.3, UPPER + STOREY, z0 - 0.3), (x1 + 0.3, UPPER + STOREY + 0.25, z1 + 0.3))
    lamps = [
        {"name": "CorridorLamp", "template": "Lamp", "position": vec(-1.0, UPPER + STOREY - 0.3, 2.9)},
        {"name": "BedroomLamp", "template": "Lamp", "position": vec(-3.0, UPPER + STOREY - 0.3, -2.0)},
    ]
    return group("UpperFloor", pieces + furniture + [roof] + lamps)


def basement():
    x0, x1 = BASEMENT_X
    z0, z1 = HOUSE_Z
    y = (BASEMENT, GROUND - WALL)
    pieces = []
    pieces += slab("BasementFloor", "BasementFloor", BASEMENT_X, HOUSE_Z, (BASEMENT - WALL, BASEMENT))
    pieces += wall("BasementSouth", "BasementWall", "x", (x0, x1), (z0, z0 + WALL), y)
    pieces += wall("BasementNorth", "BasementWall", "x", (x0, x1), (z1 - WALL, z1), y)
    pieces += wall("BasementWest", "BasementWall", "z", (z0 + WALL, z1 - WALL), (x0, x0 + WALL), y)
    pieces += wall("BasementEast", "BasementWall", "z", (z0 + WALL, z1 - WALL), (x1 - WALL, x1), y)
    furniture = [
        block("Workbench", "Furniture", (-2.5, BASEMENT, -4.6), (-0.5, BASEMENT + 0.9, -3.8)),
        block("Shelf", "Furniture", (-1.8, BASEMENT, z1 - WALL - 0.5), (-0.3, BASEMENT + 1.8, z1 - WALL)),
    ]
    lamps = [{"name": "BasementLamp", "template": "Lamp", "position": vec(-2.5, GROUND - WALL - 0.4, 0.0)}]
    return group("Basement", pieces + furniture + lamps)


def garden():
    gx = (-20.0, 25.0)
    gz = (-20.0, 20.0)
    x0, x1 = HOUSE_X
    z0, z1 = HOUSE_Z
    y = (GROUND - 1.0, GROUND)
    # The lawn goes round the house; the house's own floor covers its footprint.
    lawn = [
        block("LawnSouth", "Lawn", (gx[0], y[0], gz[0]), (gx[1], y[1], z0)),
        block("LawnNorth", "Lawn", (gx[0], y[0], z1), (gx[1], y[1], gz[1])),
        block("LawnWest", "Lawn", (gx[0], y[0], z0), (x0, y[1], z1)),
        block("LawnEast", "Lawn", (x1, y[0], z0), (gx[1], y[1], z1)),
    ]
    shed = block("Shed", "Shed", (SHED_X[0], GROUND, SHED_Z[0]), (SHED_X[1], SHED_TOP, SHED_Z[1]))
    # Flush with the shed's south face; the climber faces north.
    ladder = {"name": "00Ladder", "template": "Ladder", "position": vec(11.0, SHED_TOP / 2, SHED_Z[0] - 0.05),
              "rotation": vec(0, 0, 0)}
    lift_a = (SHED_X[1] + 1.1, GROUND + 0.1, -2.0)
    lift_b = (SHED_X[1] + 1.1, SHED_TOP - 0.1, -2.0)
    lift = {
        "name": "LiftPlatform",
        "tag": "Moving",
        "position": vec(*lift_a),
        "components": [
            box_collider((2.0, 0.2, 2.0)),
            {"type": "PlatformMover",
             "fields": {"pointA": vec(*lift_a), "pointB": vec(*lift_b), "speed": 0.8, "pause": 2}},
        ],
        # The deck is a child, so a rider parented to the platform takes no scale from it.
        "children": [{"name": "Deck", "scale": vec(2.0, 0.2, 2.0), "components": [renderer("Cube", "PlatformSteel")]}],
    }
    lamps = [{"name": "ShedLamp", "template": "Lamp", "position": vec(9.6, 2.8, SHED_Z[0] - 0.4)}]
    return group("Garden", lawn + [shed, ladder, lift] + lamps)


def items():
    top_cabinet, top_table, top_workbench = GROUND + 1.6, GROUND + 0.75, BASEMENT + 0.9
    things = [
        thing("Fuse", "Item", "ItemMetal", on_top(top_cabinet, (0.2, 0.2, 0.2), -2.4, 1.5), (0.2, 0.2, 0.2)),
        thing("Key", "Item", "ItemYellow", on_top(top_table, (0.14, 0.03, 0.06), -1.2, 3.0), (0.14, 0.03, 0.06)),
        thing("JerryCan", "Item", "ItemRed", on_top(GROUND, (0.3, 0.4, 0.18), 4.6, -4.3), (0.3, 0.4, 0.18)),
        thing("OldMedicine", "Item", "ItemGlass", on_top(UPPER + 0.6, (0.1, 0.14, 0.1), -3.3, -4.35),
              (0.1, 0.14, 0.1)),
        thing("Crowbar", "Item", "ItemMetal", on_top(top_workbench, (0.9, 0.05, 0.05), -1.5, -4.2),
              (0.9, 0.05, 0.05)),
        thing("JarPills", "Item", "ItemGlass", on_top(BASEMENT + 1.8, (0.12, 0.16, 0.12), -1.0, 4.55),
              (0.12, 0.16, 0.12)),
    ]
    spots = [
        thing("JarSpot", "Hint", "HintSpot", on_top(GROUND + 0.9, (0.4, 0.02, 0.4), 2.5, 4.5), (0.4, 0.02, 0.4)),
        thing("BombSpot", "Hint", "HintSpot", on_top(GROUND, (1.0, 0.02, 1.0), 10.0, -6.5), (1.0, 0.02, 1.0)),
    ]
    return [group("Items", things), group("Hints", spots)]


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
            "itemSound": ["itemMetal", "itemWood", "itemPlastic", "itemGlass", "itemPaper"],
            "gameOverSound": "gameOver",
            "takeSound": "takeItem",
            "fixedJoystick": "/Canvas/MainControls/Joystick",
            "interactionButton": "/Canvas/MainControls/InteractionButton",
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
        label_button("SettingsButton", "Settings", (1, 1), (-110, -50), (180, 60),
                     [call("/Canvas/SettingsPanel", "GameObject", "SetActive", "true")]),
    ])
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
                (0, -10), [
        ui("FillArea", [rect((0, 0), (0, 0), anchor_max=(1, 1))], (0, 0),
           [ui("Fill", [rect((0, 0), (0, 0), anchor_max=(0.5, 1)), image("White", (0.85, 0.55, 0.2, 1), raycast=False)])]),
        ui("HandleArea", [rect((0, 0), (0, 0), anchor_max=(1, 1))], (0, 0),
           [ui("Handle", [rect((0.5, 0.5), (30, 52)), image("Circle", raycast=False)])]),
    ])
    settings = ui("SettingsPanel", [rect(size=(600, 330)), image("White", (0.04, 0.04, 0.08, 0.92))], (0, 0), [
        ui("Title", [rect((0.5, 1), (560, 60), pivot=(0.5, 1)), text("Settings", 36)], (0, -10)),
        ui("SensitivityLabel", [rect(size=(420, 40)), text("Look sensitivity", 24, align="MiddleLeft")], (0, 40)),
        slider,
        label_button("CloseButton", "Close", (0.5, 0), (0, 60), (200, 64),
                     [call("/Canvas/SettingsPanel", "GameObject", "SetActive", "false")]),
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
                                              "fields": {"message": "Game scene: the house at night."}}]},
            {"name": "Lighting", "components": [{"type": "RenderSettings", "fields": {
                "ambientLight": [0.06, 0.07, 0.14, 1], "fog": True, "fogColor": [0.02, 0.025, 0.05, 1],
                "fogStartDistance": 4, "fogEndDistance": 30}}],
             "children": [{"name": "Moon", "rotation": vec(50, -30, 0), "components": [
                 {"type": "Light", "fields": {"type": "Directional", "color": [0.55, 0.65, 1, 1], "intensity": 0.3}}]}]},
            # A climb of two cells: steps voxelised at 0.2 m can differ by two cells in places.
            {"name": "Navigation", "components": [{"type": "NavMeshSettings", "fields": {
                "agentRadius": 0.4, "agentHeight": 1.8, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
                "cellSize": 0.2, "cellHeight": 0.2}}]},
            sound_manager(),
            group("House", [ground_floor(), up_stairs(), down_stairs(), upper_floor(), basement()]),
            garden(),
        ] + items() + [
            player(),
            canvas(),
        ] + content.objects(),
    }


def main():
    os.makedirs(TEMPLATES, exist_ok=True)
    for name, t in {**TEMPLATE_FILES, **content.templates()}.items():
        write(os.path.join(TEMPLATES, name + ".json"), t)
    write(os.path.join(SCENES, "game.json"), scene())


if __name__ == "__main__":
    main()
