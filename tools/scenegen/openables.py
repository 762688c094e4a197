"""The house's openables: hinged doors, cupboard doors and a chest lid, drawers, a bolt, a wall
switch, the padlocked tool cabinet, the keypad of the front door with its panel, and the doorbell.

Every piece is placed from MARK, the spots of the house it belongs to, so a rebuilt house only
changes the table. A hinged piece is a pivot (the hinge, carrying the audio source) with the
moving leaf as its child; the leaf's local x axis is its face normal, so the side the player
stands on is the side the leaf's right axis points to, and it swings away from the player.
"""

from scenegen.common import box_collider, group, label_button, call, rect, image, text, ui, renderer, vec
from scenegen.house_plan import BASEMENT, GROUND, UPPER, WALL
from scenegen.markers import marker, rotation

# The house's spots, from its named markers: hinge positions and facings, furniture fronts.
_W = 1.36  # a leaf in a 1.4 m doorway


def _across_x(name):
    """A doorway in a wall along x: the hinge at its west edge, the leaf across it eastwards."""
    x, y, z = marker(name)
    return {"hinge": (x - _W / 2, y, z), "yaw": 90, "width": _W}


def _across_z(name, wall_x=None):
    """A doorway in a wall along z: the hinge at its south edge, the leaf across it northwards."""
    x, y, z = marker(name)
    return {"hinge": (x if wall_x is None else wall_x, y, z - _W / 2), "yaw": 0, "width": _W}


MARK = {
    # The front door stands in the middle of the west wall (its marker is the wall's outer line).
    "frontDoor": _across_z("frontDoor", marker("frontDoor")[0] + WALL / 2),
    "kitchenDoor": dict(_across_x("kitchenDoor"), hinge=(marker("kitchenDoor")[0] - _W / 2, GROUND,
                                                          marker("kitchenDoor")[2] - WALL / 2)),
    "cellarDoor": _across_x("cellarDoor"),
    "utilityDoor": _across_x("utilityDoor"),
    "parentsDoor": _across_x("parentsDoor"),
    "studyDoor": _across_x("studyDoor"),
    "bathroomDoor": _across_x("bathroomDoor"),
    "guestRoomDoor": _across_x("guestRoomDoor"),
    "boxRoomDoor": _across_z("boxRoomDoor"),
    # The bolt on the corridor side of the study door's frame.
    "bolt": (marker("studyDoor")[0] + 0.85, UPPER + 1.15, marker("studyDoor")[2] - WALL / 2 - 0.02),
    # The kitchen's wall cupboard over the north counter, its back on the north wall.
    "wallCupboard": {"x": (3.8, 5.0), "y": (GROUND + 1.5, GROUND + 2.2), "z": (11.26, 11.6)},
    # The drawer in the north counter's front (the counter's face is at z 11.0).
    "kitchenDrawer": {"at": (4.4, GROUND + 0.75, 11.19), "front": 11.0},
    # The parents' nightstand (the house's own block, its face at z 11.0): two drawers in it.
    "smartphoneDrawer": (marker("smartphoneDrawer")[0], marker("smartphoneDrawer")[1], 11.18),
    "lowDrawer": (marker("smartphoneDrawer")[0], UPPER + 0.2, 11.18),
    # A trunk against the guest room's south wall, its front facing north.
    "toyChest": {"x": (1.3, 2.1), "floor": UPPER, "z": (-4.6, -4.1)},
    # The tool cabinet on the workshop's west wall, facing east.
    "toolCabinet": {"at": (-8.6, BASEMENT, 0.6), "yaw": -90},
    "keyPad": marker("keyPad"),
    "doorBell": marker("doorBell"),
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


def interact(kind, sounds=None, **fields):
    f = {"type": kind}
    f.update(sounds or {})
    f.update(fields)
    return {"type": "Interact", "fields": f}


def visual(name, position, scale, mesh="Cube", material="DoorWood", static=False):
    """Still pieces are static, so the renderer batches them instead of culling each one."""
    return {"name": name, "position": vec(*position), "scale": vec(*scale),
            "components": [renderer(mesh, material, static=static)]}


def furniture(name, lo, hi):
    center = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [b - a for a, b in zip(lo, hi)]
    return {"name": name, "template": "Furniture", "position": vec(*center), "scale": vec(*size)}


# ---- hinged doors


def hinged_door(name, mark, locked_with=None, required_open=None, height=2.25):
    """A Vertical door: the leaf, its two knobs, swinging about its hinge."""
    w = mark["width"]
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
        "components": [box_collider((0.05, height, w)), MOVING, interact("Vertical", **fields)],
        "children": [
            visual("Panel", (0, 0, 0), (0.05, height, w)),
            visual("Inset", (0, 0.05, 0), (0.06, height * 0.75, w * 0.72), material="DoorWoodDark"),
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
    """A tall cabinet in the basement, its door held shut by a padlock. Built facing -z round its
    own origin, then turned to face the room."""
    x0, x1 = -0.5, 0.5
    z0, z1 = -0.4, 0.0
    y0 = 0.0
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
    return group("ToolCabinet", body + [door, blocker, padlock], position=vec(*m["at"]),
                 rotation=vec(0, m["yaw"], 0))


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


def nightstand():
    """Two drawers in the parents' nightstand: the phone in the top one; the lower one wakes
    something the first time it comes out."""
    top = drawer("PhoneDrawer", MARK["smartphoneDrawer"], 0.3, "-z", (0.5, 0.14, 0.38))
    low = drawer("LowDrawer", MARK["lowDrawer"], 0.3, "-z", (0.5, 0.2, 0.38),
                 enableOnUse="/Openables/ParentsRoom/Nightstand/LowDrawerRunners/LowDrawer/DollHead")
    low["children"][0]["children"].append({
        "name": "DollHead", "active": False, "position": vec(0.05, 0.0, 0.0), "children": [
            visual("Head", (0, 0, 0), (0.1, 0.11, 0.1), "Sphere", "DollPorcelain"),
            visual("EyeL", (-0.022, 0.01, -0.045), (0.018, 0.018, 0.01), "Sphere", "DollEye"),
            visual("EyeR", (0.022, 0.01, -0.045), (0.018, 0.018, 0.01), "Sphere", "DollEye"),
        ]})
    return group("Nightstand", [top, low])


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
    plate = visual("BoltPlate", (at[0] + 0.04, at[1], at[2] - 0.015), (0.26, 0.06, 0.01), material="SteelDark",
                   static=True)
    return [{"name": "BoltMount", "components": [source()], "children": [piece]}, plate]


# ---- buttons: the light switch, the keypad and the doorbell


def wall_button(name, at, size, sound, extra=(), yaw=0, material="KeypadPlastic", children=()):
    """Built facing -z; `yaw` turns it to face the room."""
    return {
        "name": name,
        "tag": "Interact",
        "position": vec(*at),
        "rotation": vec(0, yaw, 0),
        "components": [box_collider(size), source(), interact("Button", openSound=sound)] + list(extra),
        "children": [visual("Plate", (0, 0, 0), size, material=material, static=True)] + list(children),
    }


def keypad_in_world(at):
    keys = []
    for i in range(12):
        r, c = divmod(i, 3)
        keys.append(visual(f"Key{i}", (-0.04 + 0.04 * c, 0.05 - 0.035 * r, -0.022), (0.03, 0.025, 0.008),
                           material="KeypadKey", static=True))
    keys.append(visual("Screen", (0, 0.095, -0.022), (0.11, 0.03, 0.006), material="KeypadGlow", static=True))
    return wall_button("KeyPad", at, (0.16, 0.26, 0.04), "keypadBeep", [{"type": "KeyPadInteract"}],
                       rotation("keyPad")[1], children=keys)


def door_bell(at):
    # Rung at the front door, it lets the player in at the back: the kitchen door opens.
    return wall_button("DoorBell", at, (0.07, 0.1, 0.02), "doorBell", [{"type": "DoorBell", "fields": {
        "targetScript": "/Items/Handovers/KitchenDoorKey",
        "doorToOpen": "/Openables/GroundFloor/KitchenDoorHinge/KitchenDoor"}}],
        rotation("doorBell")[1], material="Brass",
        children=[visual("Push", (0, 0, -0.012), (0.03, 0.03, 0.012), "Sphere", "KeypadGlow", True)])


def keypad_panel():
    """The on-screen keypad: the entry, digits, delete, OK and the close button that always lets
    the player out again."""
    panel_path = "/Canvas/KeyPadPanel"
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
        hinged_door("KitchenDoor", MARK["kitchenDoor"], locked_with="/Items/Handovers/KitchenDoorKey"),
        hinged_door("CellarDoor", MARK["cellarDoor"]),
        hinged_door("UtilityDoor", MARK["utilityDoor"]),
        keypad_in_world(MARK["keyPad"]),
        door_bell(MARK["doorBell"]),
    ])
    kd = MARK["kitchenDrawer"]
    kitchen = group("Kitchen", [wall_cupboard(MARK["wallCupboard"]), drawer("KitchenDrawer", kd["at"], 0.35, "-z")])
    upper = group("UpperFloor", [
        # The crowbar forces the parents' door; the study is bolted from the corridor.
        hinged_door("ParentsDoor", MARK["parentsDoor"], locked_with="/Items/Basement/Crowbar"),
        hinged_door("StudyDoor", MARK["studyDoor"], required_open=["/Openables/UpperFloor/BoltMount/Bolt"]),
        hinged_door("BathroomDoor", MARK["bathroomDoor"]),
        hinged_door("GuestRoomDoor", MARK["guestRoomDoor"]),
        hinged_door("BoxRoomDoor", MARK["boxRoomDoor"]),
    ] + bolt(MARK["bolt"]))
    guest = group("GuestRoom", [toy_chest(MARK["toyChest"])])
    parents = group("ParentsRoom", [nightstand()])
    basement = group("Basement", [tool_cabinet(MARK["toolCabinet"])])
    return [group("Openables", [ground, kitchen, upper, guest, parents, basement])]


def hud():
    """The keypad panel on the HUD canvas, under the screen fader's canvas like the rest of it."""
    return [keypad_panel()]
