"""The house's openables: hinged doors, cupboard doors and a chest lid, drawers, a bolt, a wall
switch, the padlocked tool cabinet, the keypad of the front door with its panel, and the doorbell.

Every piece is placed from MARK, the spots of the house it belongs to, so a rebuilt house only
changes the table. A hinged piece is a pivot (the hinge, carrying the audio source) with the
moving leaf as its child; the leaf's local x axis is its face normal, so the side the player
stands on is the side the leaf's right axis points to, and it swings away from the player.
"""

from scenegen.common import box_collider, group, label_button, call, rect, image, text, ui, renderer, vec
from scenegen.house_plan import (BASEMENT, CORRIDOR_Z, DOOR_HEIGHT, DOOR_WIDTH, EAST_ROOMS_X, FRONT_DOOR_Z, GROUND,
                                 HOUSE_X, NORTH_ROOMS_Z, UPPER, WALL)
from scenegen.markers import marker

# The house's spots: hinge positions and facings, furniture tops, wall faces, from the house's
# own plan and markers (scenegen/house_plan.py, scenegen/markers.py).
_W = DOOR_WIDTH - 0.04  # a leaf fills its doorway but for a finger's gap
_H = DOOR_HEIGHT - 0.04


def _hinge_x(doorway):
    """A door in a wall along x, hinged at its west post: the leaf runs east (yaw 90)."""
    x, y, z = marker(doorway)
    return {"hinge": (x - DOOR_WIDTH / 2 + 0.02, y, z), "yaw": 90, "width": _W, "height": _H}


def _hinge_z(x, y, z0):
    """A door in a wall along z, hinged at its south post: the leaf runs north (yaw 0)."""
    return {"hinge": (x, y, z0 + 0.02), "yaw": 0, "width": _W, "height": _H}


_study = marker("studyDoor")
MARK = {
    # Hinged doors. The front door (the keypad's) in the hall's west wall; the kitchen's garden
    # door (the doorbell's); the dining room's door into the kitchen, hinged at its south post:
    # swung open into the kitchen it lies along the room's south side of the doorway, clear of
    # the counter, whose drawer (the padlock key) and wall cupboard (a fuse) it would cover.
    "frontDoor": _hinge_z(HOUSE_X[0] + WALL / 2, GROUND, FRONT_DOOR_Z[0]),
    "sideDoor": _hinge_x("kitchenDoor"),
    "kitchenDoor": _hinge_z(EAST_ROOMS_X, GROUND, 9.4),
    # Upstairs: the study, bolted from the corridor; the parents' bedroom, which the crowbar forces.
    "westBedroomDoor": _hinge_x("studyDoor"),
    "eastBedroomDoor": _hinge_x("parentsDoor"),
    # The bolt on the corridor side of the study door's east post.
    "bolt": (_study[0] + DOOR_WIDTH / 2 + 0.09, UPPER + 1.15, NORTH_ROOMS_Z - WALL / 2 - 0.04),
    # The kitchen's wall cupboard over the north counter, its back on the north wall.
    "wallCupboard": {"x": (3.8, 4.9), "y": (1.5, 2.2), "z": (11.24, 11.6)},
    # The drawer in the north counter's front.
    "kitchenDrawer": {"at": (4.6, 0.75, 11.21), "front": 11.0},
    # The nightstand in the parents' bedroom by the door, its back on the corridor wall, its
    # front facing north.
    "nightstandEast": {"x": (-3.3, -2.75), "floor": UPPER, "z": (NORTH_ROOMS_Z + WALL / 2, 6.4)},
    # The toy chest in the kids' room, by the corridor wall clear of the doorway, its front facing
    # north.
    "toyChest": {"x": (1.3, 2.1), "floor": UPPER, "z": (NORTH_ROOMS_Z + WALL / 2 + 0.05, 6.5)},
    # The tool cabinet in the basement workshop, its back on the storage wall.
    "toolCabinet": {"x": (-8.7, -7.7), "floor": BASEMENT, "z": (3.3, CORRIDOR_Z - WALL / 2)},
    # The keypad on the hall's side of the west wall, beside the front door.
    "keyPad": marker("keyPad"),
    # The doorbell on the outer face of the kitchen's east wall, round the corner from its door.
    "doorBell": marker("doorBell"),
    # The light switch on the living room side of its wall, by the doorway to the dining room.
    "lightSwitch": marker("lightSwitch"),
}

DOOR_SOUNDS = {"unlockSound": "doorUnlocked", "lockedSound": "doorLocked", "ajarSound": "doorAjar",
               "openSound": "doorOpen", "closeSound": "doorClose"}
CUPBOARD_SOUNDS = {"lockedSound": "doorLocked", "openSound": "doorAjar", "closeSound": "drawerClose"}
DRAWER_SOUNDS = {"openSound": "drawerOpen", "closeSound": "drawerClose"}


def source():
    """A sound in the room, heard from where it is."""
    return {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1, "minDistance": 1.5,
                                              "maxDistance": 18}}


# Moving parts are kinematic bodies: they push what they swing into, and the navigation mesh,
# baked from the still colliders, runs through the doorways under them.
MOVING = {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}


def doorway(height, width, pushed):
    """The door on the girls' navigation: a girl on her way pushes an unlocked door open as the
    player does; a locked one (or one that needs another open first) keeps her out of its
    doorway while it stands closed. The box reaches through the wall on both sides."""
    fields = {"doorway": True, "size": vec(0.8, height, width)}
    if pushed:
        fields["pushMessage"] = "Toggle"
    return {"type": "NavMeshObstacle", "fields": fields}


def interact(kind, sounds=None, **fields):
    f = {"type": kind}
    f.update(sounds or {})
    f.update(fields)
    return {"type": "Interact", "fields": f}


def visual(name, position, scale, mesh="Cube", material="DoorWood"):
    return {"name": name, "position": vec(*position), "scale": vec(*scale), "components": [renderer(mesh, material)]}


def furniture(name, lo, hi):
    center = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [b - a for a, b in zip(lo, hi)]
    return {"name": name, "template": "Furniture", "position": vec(*center), "scale": vec(*size)}


# ---- hinged doors


def hinged_door(name, mark, locked_with=None, required_open=None, height=2.45):
    """A Vertical door: the leaf, its two knobs, swinging about its hinge."""
    w = mark["width"]
    height = mark.get("height", height)
    fields = dict(DOOR_SOUNDS)
    fields["openAngle"] = 90
    if locked_with:
        fields["lockedWith"] = locked_with
    if required_open:
        fields["requiredToBeOpen"] = required_open
    leaf = {
        "name": name,
        "tag": "Interact",
        "position": vec(0, height / 2, w / 2),
        "components": [box_collider((0.05, height, w)), MOVING, interact("Vertical", **fields),
                       doorway(height, w, pushed=not locked_with and not required_open)],
        "children": [
            visual("Panel", (0, 0, 0), (0.05, height, w)),
            visual("PanelTop", (0, height * 0.22, 0), (0.06, height * 0.3, w * 0.7), material="DoorWoodDark"),
            visual("PanelBottom", (0, -height * 0.2, 0), (0.06, height * 0.35, w * 0.7), material="DoorWoodDark"),
            # Turned by the door about its local x axis while it unlatches.
            {"name": "DoorKnob", "position": vec(0, -0.2, w / 2 - 0.1), "children": [
                visual("KnobFront", (0.06, 0, 0), (0.05, 0.07, 0.07), "Sphere", "Brass"),
                visual("KnobBack", (-0.06, 0, 0), (0.05, 0.07, 0.07), "Sphere", "Brass"),
            ]},
        ],
    }
    return {"name": name + "Hinge", "position": vec(*mark["hinge"]), "rotation": vec(0, mark["yaw"], 0),
            "components": [source()], "children": [leaf]}


# ---- cupboards, the chest and the tool cabinet


def cupboard_door(name, hinge, leaf_dir, size, open_angle, material="DoorWood", **fields):
    """A VerticalInverse door on a cupboard's front: it opens outward by open_angle about y."""
    f = dict(CUPBOARD_SOUNDS)
    f["openAngle"] = open_angle
    f.update(fields)
    w, h, t = size
    leaf = {
        "name": name,
        "tag": "Interact",
        "position": vec(leaf_dir * w / 2, 0, 0),
        "components": [box_collider((w, h, t)), MOVING, interact("VerticalInverse", **f)],
        "children": [
            visual("Panel", (0, 0, 0), (w, h, t), material=material),
            visual("Handle", (leaf_dir * (w / 2 - 0.06), 0, -t), (0.02, 0.12, 0.03), material="Brass"),
        ],
    }
    return {"name": name + "Hinge", "position": vec(*hinge), "components": [source()], "children": [leaf]}


def wall_cupboard(m):
    x0, x1 = m["x"]
    y0, y1 = m["y"]
    z0, z1 = m["z"]
    t = 0.02
    body = [
        furniture("Top", (x0, y1 - t, z0), (x1, y1, z1)),
        furniture("Bottom", (x0, y0, z0), (x1, y0 + t, z1)),
        furniture("Left", (x0, y0, z0), (x0 + t, y1, z1)),
        furniture("Right", (x1 - t, y0, z0), (x1, y1, z1)),
    ]
    h = y1 - y0 - 2 * t
    w = (x1 - x0) / 2 - 0.02
    yc = (y0 + y1) / 2
    # The left door overlaps the right one: it opens only while the right one is shut.
    left = cupboard_door("CupboardLeft", (x0 + 0.02, yc, z0 - 0.01), 1, (w, h, 0.02), 100,
                         requiredToBeClosed=["/Openables/Kitchen/WallCupboard/CupboardRightHinge/CupboardRight"])
    right = cupboard_door("CupboardRight", (x1 - 0.02, yc, z0 - 0.01), -1, (w, h, 0.02), -100)
    return group("WallCupboard", body + [left, right])


def tool_cabinet(m):
    """A tall cabinet in the basement, its door held shut by a padlock."""
    x0, x1 = m["x"]
    z0, z1 = m["z"]
    y0 = m["floor"]
    y1 = y0 + 1.6
    t = 0.03
    body = [
        furniture("Top", (x0, y1 - t, z0), (x1, y1, z1)),
        furniture("Bottom", (x0, y0, z0), (x1, y0 + 0.1, z1)),
        furniture("Left", (x0, y0, z0), (x0 + t, y1, z1)),
        furniture("Right", (x1 - t, y0, z0), (x1, y1, z1)),
        furniture("Back", (x0, y0, z1 - t), (x1, y1, z1)),
        furniture("Shelf", (x0 + t, y0 + 0.7, z0 + 0.02), (x1 - t, y0 + 0.74, z1 - t)),
    ]
    yc = (y0 + 0.1 + y1 - t) / 2
    h = y1 - t - y0 - 0.1
    w = x1 - x0 - 0.04
    door = cupboard_door("ToolCabinetDoor", (x0 + 0.02, yc, z0 - 0.02), 1, (w, h, 0.03), 100,
                         material="ShedWood")
    # In front of the door, so the aim finds it instead of the door until the padlock falls.
    blocker = {"name": "PadlockBlocker", "position": vec((x0 + x1) / 2, yc, z0 - 0.05),
               "components": [box_collider((w, h, 0.02))]}
    padlock = {
        "name": "Padlock",
        "tag": "Interact",
        "position": vec(x1 - 0.12, yc + 0.1, z0 - 0.09),
        "components": [
            box_collider((0.08, 0.1, 0.04)),
            source(),
            {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.4}},
            interact("Lock", lockedWith="/Items/GroundFloor/PadlockKey", unlockSound="doorUnlocked",
                     lockedSound="doorLocked", openSound="padlockOpen"),
            {"type": "Lock", "fields": {"lockedObject": "/Openables/Basement/ToolCabinet/PadlockBlocker"}},
        ],
        "children": [
            visual("Body", (0, -0.015, 0), (0.08, 0.07, 0.035), material="Brass"),
            # The shackle slides up out of the body and turns over.
            {"name": "Pivot", "position": vec(0, 0.035, 0), "children": [
                visual("Shackle", (0, 0.015, 0), (0.055, 0.04, 0.012), material="SteelDark"),
                {"name": "Open", "position": vec(0, 0.03, 0)},
            ]},
        ],
    }
    return group("ToolCabinet", body + [door, blocker, padlock])


def toy_chest(m):
    x0, x1 = m["x"]
    z0, z1 = m["z"]
    y0 = m["floor"]
    y1 = y0 + 0.42
    t = 0.03
    body = [
        furniture("Bottom", (x0, y0, z0), (x1, y0 + 0.05, z1)),
        furniture("Front", (x0, y0, z1 - t), (x1, y1, z1)),
        furniture("Back", (x0, y0, z0), (x1, y1, z0 + t)),
        furniture("Left", (x0, y0, z0), (x0 + t, y1, z1)),
        furniture("Right", (x1 - t, y0, z0), (x1, y1, z1)),
    ]
    d = z1 - z0
    f = dict(CUPBOARD_SOUNDS)
    # A negative turn about x lifts the front edge: past upright, so it stays open.
    f["openAngle"] = -105
    lid = {
        "name": "ToyChestLid",
        "tag": "Interact",
        "position": vec(0, 0.02, d / 2),
        "components": [box_collider((x1 - x0, 0.04, d)), MOVING, interact("Horizontal", **f)],
        "children": [visual("Panel", (0, 0, 0), (x1 - x0, 0.04, d), material="ToyPaint")],
    }
    hinge = {"name": "ToyChestHinge", "position": vec((x0 + x1) / 2, y1, z0), "components": [source()],
             "children": [lid]}
    return group("ToyChest", body + [hinge])


# ---- drawers and the bolt


def drawer(name, at, travel, facing, size=(0.5, 0.15, 0.42), **fields):
    """A Linear drawer that slides `travel` along its facing ("-z" or "+z"); its front panel is
    what the aim finds, so what lies in it can be reached once it is out."""
    w, h, d = size
    s = -1 if facing == "-z" else 1
    f = dict(DRAWER_SOUNDS)
    f.update(fields)
    front_z = s * d / 2
    piece = {
        "name": name,
        "tag": "Interact",
        "position": vec(*at),
        "components": [box_collider((w, h, 0.02), (0, 0, front_z)), MOVING, interact("Linear", **f)],
        "children": [
            visual("Front", (0, 0, front_z), (w, h, 0.02)),
            visual("Handle", (0, 0, front_z + s * 0.02), (0.12, 0.02, 0.02), material="Brass"),
            visual("Floor", (0, -h / 2 + 0.01, 0), (w - 0.02, 0.02, d), material="HouseWood"),
            visual("SideL", (-w / 2 + 0.01, 0, 0), (0.02, h, d), material="HouseWood"),
            visual("SideR", (w / 2 - 0.01, 0, 0), (0.02, h, d), material="HouseWood"),
            {"name": "Open", "position": vec(0, 0, s * travel)},
            {"name": "Closed"},
        ],
    }
    return {"name": name + "Runners", "components": [source()], "children": [piece]}


def nightstand(m):
    x0, x1 = m["x"]
    z0, z1 = m["z"]
    y0 = m["floor"]
    xc = (x0 + x1) / 2
    body = furniture("Nightstand", (x0, y0, z0), (x1, y0 + 0.62, z1 - 0.02))
    top = drawer("PhoneDrawer", (xc, y0 + 0.46, z1 - 0.2), 0.3, "+z", (0.48, 0.14, 0.38))
    # The lower drawer wakes something the first time it comes out.
    low = drawer("LowDrawer", (xc, y0 + 0.22, z1 - 0.2), 0.3, "+z", (0.48, 0.2, 0.38),
                 enableOnUse="/Openables/EastBedroom/NightstandEast/LowDrawerRunners/LowDrawer/DollHead")
    low["children"][0]["children"].append({
        "name": "DollHead", "active": False, "position": vec(0.05, 0.0, 0.0), "children": [
            visual("Head", (0, 0, 0), (0.1, 0.11, 0.1), "Sphere", "DollPorcelain"),
            visual("EyeL", (-0.022, 0.01, 0.045), (0.018, 0.018, 0.01), "Sphere", "DollEye"),
            visual("EyeR", (0.022, 0.01, 0.045), (0.018, 0.018, 0.01), "Sphere", "DollEye"),
        ]})
    return group("NightstandEast", [body, top, low])


def bolt(at):
    """A single-use bolt on the door frame: it slides back once and is out of reach for good."""
    piece = {
        "name": "Bolt",
        "tag": "Interact",
        "position": vec(*at),
        "components": [box_collider((0.16, 0.04, 0.04)), MOVING,
                       interact("Linear", singleUse=True, openSound="doorUnlocked", closeSound="doorLocked")],
        "children": [
            visual("Bar", (0, 0, 0), (0.16, 0.025, 0.025), "Cylinder", "SteelDark"),
            {"name": "Open", "position": vec(0.11, 0, 0)},
            {"name": "Closed"},
        ],
    }
    plate = visual("BoltPlate", (at[0] + 0.04, at[1], at[2] - 0.015), (0.26, 0.06, 0.01), material="SteelDark")
    return [{"name": "BoltMount", "components": [source()], "children": [piece]}, plate]


# ---- buttons: the light switch, the keypad and the doorbell


def wall_button(name, at, size, sound, extra=(), facing_x=False, material="KeypadPlastic", children=()):
    return {
        "name": name,
        "tag": "Interact",
        "position": vec(*at),
        "components": [box_collider(size), source(), interact("Button", openSound=sound)] + list(extra),
        "children": [visual("Plate", (0, 0, 0), size, material=material)] + list(children),
    }


def keypad_in_world(at):
    keys = []
    for i in range(12):
        r, c = divmod(i, 3)
        keys.append(visual(f"Key{i}", (-0.04 + 0.04 * c, 0.05 - 0.035 * r, -0.022), (0.03, 0.025, 0.008),
                           material="KeypadKey"))
    keys.append(visual("Screen", (0, 0.095, -0.022), (0.11, 0.03, 0.006), material="KeypadGlow"))
    return wall_button("KeyPad", at, (0.16, 0.26, 0.04), "keypadBeep", [{"type": "KeyPadInteract"}], children=keys)


def door_bell(at):
    return wall_button("DoorBell", at, (0.02, 0.1, 0.07), "doorBell", [{"type": "DoorBell", "fields": {
        "targetScript": "/Items/Handovers/SideDoorKey",
        "doorToOpen": "/Openables/GroundFloor/SideDoorHinge/SideDoor"}}],
        material="Brass", children=[visual("Push", (0.012, 0, 0), (0.012, 0.03, 0.03), "Sphere", "KeypadGlow")])


def keypad_panel():
    """The on-screen keypad: the entry, digits, delete, OK and the close button that always lets
    the player out again."""
    panel_path = "/KeyPadCanvas/KeyPadPanel"
    digits = []
    for i, d in enumerate("123456789"):
        r, c = divmod(i, 3)
        digits.append(label_button(f"Digit{d}", d, (0.5, 0.5), (-110 + 110 * c, 110 - 100 * r), (96, 84),
                                   [call(panel_path, "KeyPad", "enter", d)]))
    digits.append(label_button("Digit0", "0", (0.5, 0.5), (0, -190), (96, 84),
                               [call(panel_path, "KeyPad", "enter", "0")]))
    digits.append(label_button("Delete", "Del", (0.5, 0.5), (-110, -190), (96, 84),
                               [call(panel_path, "KeyPad", "remove")]))
    digits.append(label_button("OK", "OK", (0.5, 0.5), (110, -190), (96, 84),
                               [call(panel_path, "KeyPad", "validate")]))
    close = label_button("CloseButton", "Close", (0.5, 0), (0, 50), (220, 64),
                         [call("/Player", "PlayerControl", "stoptKeyPad")])
    display = ui("Display", [rect((0.5, 1), (330, 80), pivot=(0.5, 1)), image("White", (0.05, 0.12, 0.06, 1)),
                             text("----", 56, (0.35, 1, 0.45, 1))], (0, -24))
    return ui("KeyPadPanel", [rect(size=(420, 640)), image("White", (0.05, 0.05, 0.07, 0.94)),
                              {"type": "AudioSource", "fields": {"clip": "keypadWrong", "playOnAwake": False}},
                              {"type": "KeyPad", "fields": {
                                  "entryText": panel_path + "/Display",
                                  "targetScript": "/Items/Handovers/FrontDoorKey",
                                  "doorToOpen": "/Openables/GroundFloor/FrontDoorHinge/FrontDoor",
                                  "keyPadObject": "/Openables/GroundFloor/KeyPad"}}],
              (0, 0), [display] + digits + [close], active=False)


def objects():
    ground = group("GroundFloor", [
        hinged_door("FrontDoor", MARK["frontDoor"], locked_with="/Items/Handovers/FrontDoorKey"),
        hinged_door("SideDoor", MARK["sideDoor"], locked_with="/Items/Handovers/SideDoorKey"),
        hinged_door("KitchenDoor", MARK["kitchenDoor"]),
        # On a wall along z: turned so its keys face into the hall.
        dict(keypad_in_world(MARK["keyPad"]), rotation=vec(0, -90, 0)),
        door_bell(MARK["doorBell"]),
        wall_button("LightSwitch", MARK["lightSwitch"], (0.02, 0.12, 0.08), "buttonPress", material="Paper"),
    ])
    kd = MARK["kitchenDrawer"]
    kitchen = group("Kitchen", [wall_cupboard(MARK["wallCupboard"]), drawer("KitchenDrawer", kd["at"], 0.35, "-z")])
    upper = group("UpperFloor", [
        hinged_door("WestBedroomDoor", MARK["westBedroomDoor"],
                    required_open=["/Openables/UpperFloor/BoltMount/Bolt"]),
        # The crowbar forces it.
        hinged_door("EastBedroomDoor", MARK["eastBedroomDoor"], locked_with="/Items/Basement/Crowbar"),
    ] + bolt(MARK["bolt"]))
    west = group("WestBedroom", [toy_chest(MARK["toyChest"])])
    east = group("EastBedroom", [nightstand(MARK["nightstandEast"])])
    basement = group("Basement", [tool_cabinet(MARK["toolCabinet"])])
    return [group("Openables", [ground, kitchen, upper, west, east, basement]), keypad_canvas()]


def keypad_canvas():
    """A canvas of its own over the game's, so the panel covers the controls it replaces: at the
    same sorting order, after the HUD in the scene, and under the fader, which draws last."""
    return {
        "name": "KeyPadCanvas",
        "components": [
            {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}},
            {"type": "CanvasRaycaster"},
        ],
        "children": [keypad_panel()],
    }
