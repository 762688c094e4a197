"""The puzzle devices on the house's spots: the fuse box and the generator in the garage, the fuel
barrel in the basement, the pump's valve in the garden shed, the taps in the kitchen and the
bathroom, the trash can, and the old jar of pills in the bathroom cabinet.

Each device is a box that reads at a glance, with a glowing light so it is found at night, and
is operated by a press on its button (an Interact of kind Button).
"""

from .common import box_collider, group, renderer, vec
from .markers import marker


def part(name, mesh, material, at, size, rot=(0, 0, 0), solid=False, **extra):
    o = {"name": name, "position": vec(*at), "scale": vec(*size), "components": [renderer(mesh, material)]}
    if any(rot):
        o["rotation"] = vec(*rot)
    if solid:
        o["components"].append(box_collider())
    o.update(extra)
    return o


def source(clip=None, loop=False, volume=1.0, max_distance=14):
    fields = {"playOnAwake": False, "spatialBlend": 1, "minDistance": 1.2, "maxDistance": max_distance,
              "volume": volume}
    if clip:
        fields["clip"] = clip
    if loop:
        fields["loop"] = True
    return {"type": "AudioSource", "fields": fields}


def button(open_sound="buttonPress"):
    return {"type": "Interact", "fields": {"type": "Button", "openSound": open_sound}}


def glow(name, at, color, intensity=0.5, rng=2.5):
    return {"name": name, "position": vec(*at), "components": [
        {"type": "Light", "fields": {"type": "Point", "color": list(color) + [1], "intensity": intensity, "range": rng}}]}


def fuse_box():
    """On the garage's west wall, facing east: four slots, each with its fuse and its light."""
    x, y, z = marker("fuseBox")
    slots, fields = [], {"greenButton": "DeviceLightGreen"}
    for i in range(1, 5):
        dz = -0.21 + 0.14 * (i - 1)
        slots.append(part(f"Fuse{i}", "Cylinder", "FuseCeramic", (0.1, 0.02, dz), (0.05, 0.06, 0.05), active=False))
        slots.append(part(f"Light{i}", "Sphere", "DeviceLightRed", (0.1, 0.16, dz), (0.035, 0.035, 0.035)))
        fields[f"fuseObject{i}"] = f"/Devices/Garage/FuseBox/Fuse{i}"
        fields[f"light{i}"] = f"/Devices/Garage/FuseBox/Light{i}"
    return {"name": "FuseBox", "tag": "Interact", "position": vec(x + 0.08, y, z),
            "components": [box_collider((0.16, 0.5, 0.62)), source("fuseBoxPowerUp"), button(),
                           {"type": "FuseController", "fields": fields}],
            "children": [part("Case", "Cube", "DevicePanel", (0, 0, 0), (0.14, 0.5, 0.6)),
                         part("Lever", "Cube", "Metal", (0.09, -0.16, 0.24), (0.04, 0.14, 0.03), rot=(20, 0, 0)),
                         glow("Glow", (0.4, 0.1, 0), (1, 0.3, 0.2))] + slots}


def world_gauge(name, width=120):
    """The generator's fill read-out: a text and a bar on a small canvas in the world."""
    return {"name": name, "position": vec(0, 0.75, -0.31), "rotation": vec(0, 180, 0), "scale": vec(0.004, 0.004, 0.004),
            "components": [{"type": "RectTransform", "fields": {"sizeDelta": vec(width, 70)}},
                           {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}],
            "children": [
                {"name": "FillText", "position": vec(0, 14, 0), "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": vec(width, 36)}},
                    {"type": "Text", "fields": {"text": "0", "fontSize": 30, "color": vec(1, 0.8, 0.3, 1),
                                                "alignment": "MiddleCenter"}}]},
                {"name": "BarBack", "position": vec(0, -20, 0), "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": vec(width - 10, 16)}},
                    {"type": "Image", "fields": {"color": vec(0.1, 0.1, 0.1, 1), "raycastTarget": False}}]},
                {"name": "FillBar", "position": vec(0, -20, -0.5), "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": vec(width - 14, 12)}},
                    {"type": "Image", "fields": {"color": vec(0.9, 0.55, 0.1, 1), "fillAmount": 0,
                                                 "raycastTarget": False}}]},
            ]}


def generator():
    x, y, z = marker("generator")
    path = "/Devices/Garage/Generator"
    return {"name": "Generator", "tag": "Interact", "position": vec(x, y, z),
            "components": [box_collider((0.9, 0.7, 0.6), (0, 0.35, 0)), source("generatorHum", loop=True, volume=0.8),
                           button(),
                           {"type": "ElecGenerator", "fields": {
                               "fillText": f"{path}/Gauge/FillText", "fillImage": f"{path}/Gauge/FillBar",
                               "stateLight": f"{path}/StateLight", "greenButton": "DeviceLightGreen"}}],
            "children": [part("Frame", "Cube", "SteelDark", (0, 0.3, 0), (0.9, 0.5, 0.6), solid=False),
                         part("Tank", "Cube", "FuelRed", (0, 0.62, 0), (0.7, 0.18, 0.5)),
                         part("Cap", "Cylinder", "Metal", (0.2, 0.73, 0.1), (0.08, 0.04, 0.08)),
                         part("Exhaust", "Cylinder", "Metal", (-0.4, 0.5, 0.2), (0.06, 0.3, 0.06)),
                         part("StateLight", "Sphere", "DeviceLightRed", (0.3, 0.45, -0.31), (0.05, 0.05, 0.05)),
                         glow("Glow", (0, 1.1, -0.6), (1, 0.4, 0.2), 0.6, 3),
                         world_gauge("Gauge")]}


def fuel_barrel():
    x, y, z = marker("fuelBarrel")
    return {"name": "FuelBarrel", "tag": "Interact", "position": vec(x, y, z),
            "components": [box_collider((0.6, 0.9, 0.6), (0, 0.45, 0)), source(), button(),
                           {"type": "FuellBarrel"}],
            "children": [part("Drum", "Cylinder", "FuelRed", (0, 0.45, 0), (0.58, 0.45, 0.58)),
                         part("Tap", "Cube", "Metal", (0, 0.25, -0.32), (0.08, 0.06, 0.08)),
                         glow("Glow", (0, 1.2, -0.5), (1, 0.5, 0.25), 0.4, 2.5)]}


def valve():
    """The pump's wheel on the shed's wall, with the steam that rises once the pump runs."""
    x, y, z = marker("waterValve")
    return group("Pump", [
        {"name": "Valve", "tag": "Interact", "position": vec(0, 0, 0), "rotation": vec(0, 0, 90),
         "components": [box_collider((0.1, 0.4, 0.4)), source("valveGurgle"), button(),
                        {"type": "Valve"}],
         "children": [part("Wheel", "Cylinder", "DeviceLightRed", (0, 0, 0), (0.36, 0.03, 0.36)),
                      part("Spoke", "Cube", "Metal", (0, 0.03, 0), (0.34, 0.02, 0.04))]},
        part("Pipe", "Cylinder", "Metal", (-0.15, -0.6, 0), (0.1, 0.6, 0.1)),
        part("Steam", "Sphere", "Steam", (-0.2, 0.6, 0), (0.15, 0.15, 0.15), active=False),
        glow("Glow", (-0.6, 0.5, 0), (0.9, 0.6, 0.3), 0.5, 3),
    ], position=vec(x, y, z))


def tap(name, at, facing_y):
    """A tap handle with its water under the spout."""
    return group(name, [
        part("Spout", "Cylinder", "Metal", (0, 0.05, 0.08), (0.04, 0.12, 0.04), rot=(90, 0, 0)),
        {"name": "Handle", "tag": "Interact", "position": vec(0, 0.12, 0),
         "components": [box_collider((0.12, 0.06, 0.12)), source("tapWater", loop=False), button(),
                        {"type": "Faucet"}],
         "children": [part("Knob", "Cube", "DeviceLightRed", (0, 0, 0), (0.1, 0.03, 0.03))]},
        # The stream lies along the effect's own z, which the flicker scales and turns about.
        {"name": "Water", "active": False, "position": vec(0, -0.15, 0.14), "rotation": vec(90, 0, 0),
         "children": [part("Stream", "Cylinder", "TapWater", (0, 0, 0), (0.04, 0.15, 0.04), rot=(90, 0, 0))]},
    ], position=vec(*at), rotation=vec(0, facing_y, 0))


def trash_can():
    x, y, z = marker("trashCan")
    return group("TrashCan", [
        part("Bin", "Cylinder", "SteelDark", (0, 0.3, 0), (0.35, 0.3, 0.35), solid=True),
        {"name": "Lid", "tag": "Interact", "position": vec(0, 0.62, 0),
         "components": [box_collider((0.38, 0.04, 0.38)), button(), {"type": "TrashCanLid"}],
         "children": [part("Top", "Cylinder", "Metal", (0, 0, 0), (0.37, 0.02, 0.37))]},
    ], position=vec(x, y, z))


def old_jar():
    """The expired pills on the bathroom cabinet's shelf: pressed, they go in the bin."""
    x, y, z = marker("oldJar")
    return {"name": "OldJar", "tag": "Interact", "position": vec(x, y + 0.07, z),
            "components": [box_collider((0.1, 0.14, 0.1)), button(), {"type": "TrashCanLid", "fields": {"isOldJar": True}},
                           {"type": "OldJarPill"}],
            "children": [part("Jar", "Cylinder", "ItemGlass", (0, 0, 0), (0.09, 0.06, 0.09)),
                         part("Cap", "Cylinder", "ItemRed", (0, 0.07, 0), (0.095, 0.015, 0.095)),
                         glow("Glow", (0.25, 0.1, 0), (0.7, 0.8, 1), 0.25, 1.2)]}


def toilet():
    """The toilet against the bathroom's east wall, facing west, its cistern's lid off.

    The toilet object is turned so that its own y axis points out of the cistern's front: the
    flush handle swings about that axis, so its lever goes down. Its porcelain ("Body"), and the
    two water surfaces with their "Top" and "Bottom" marks, are turned back upright. A press on
    the lever flushes and gives the urge its full time back.
    """
    x, y, z = marker("toilet")

    # A point of the upright toilet (x, up, front) in the turned toilet's own axes.
    def turned(px, up, front):
        return (px, front, -up)

    def water(name, at, size, drop, mesh):
        return {"name": name, "position": vec(*turned(*at)), "rotation": vec(-90, 0, 0), "children": [
            part("Surface", mesh, "TapWater", (0, 0, 0), size),
            {"name": "Top"}, {"name": "Bottom", "position": vec(0, -drop, 0)}]}

    lever = {"name": "Lever", "tag": "Interact",
             "components": [box_collider((0.14, 0.06, 0.08), (0.05, 0, 0)), source(max_distance=12),
                            button("buttonPress"),
                            {"type": "Toilet", "fields": {"flushSound": "flush", "noWaterSound": "toiletDry"}},
                            {"type": "EventBinding", "fields": {"onPushButton": [
                                {"target": "/Canvas/ToiletCounter", "component": "ToiletCounter",
                                 "method": "ResetCounter"},
                                {"target": "/Player", "component": "PlayerControl", "method": "ShowPooPoo"},
                                {"target": "/Player", "component": "PlayerControl", "method": "sendPlayerMessage",
                                 "argument": "Much better."}]}}],
             "children": [part("Arm", "Cube", "Metal", (0.06, 0, 0), (0.11, 0.02, 0.025))]}
    body = {"name": "Body", "rotation": vec(-90, 0, 0), "children": [
        part("Bowl", "Cylinder", "Porcelain", (0, 0.2, 0.05), (0.4, 0.2, 0.5), solid=True),
        part("Tank", "Cube", "Porcelain", (0, 0.75, -0.25), (0.48, 0.5, 0.18), solid=True),
        part("SeatLid", "Cylinder", "Porcelain", (0, 0.66, -0.13), (0.42, 0.015, 0.5), rot=(-80, 0, 0)),
        part("CisternLid", "Cube", "Porcelain", (0.4, 0.25, -0.24), (0.5, 0.03, 0.2), rot=(0, 10, 75)),
    ]}
    return {"name": "Toilet", "position": vec(x, y, z), "rotation": vec(90, -90, 0), "children": [
        body,
        water("WaterCistern", (0, 1.004, -0.25), (0.44, 0.004, 0.14), 0.4, "Cube"),
        water("WaterBowl", (0, 0.404, 0.06), (0.3, 0.002, 0.38), 0.2, "Cylinder"),
        {"name": "Handle", "position": vec(*turned(0.13, 0.9, -0.15)), "children": [
            part("Knob", "Cylinder", "Metal", (0, 0, 0), (0.03, 0.012, 0.03)), lever]},
    ]}


def station(name, clip, pitch=1.0, extra=()):
    """One station (or channel): a looping source the dial turns up and down."""
    fields = {"clip": clip, "loop": True, "playOnAwake": True, "volume": 0, "pitch": pitch,
              "spatialBlend": 1, "minDistance": 1.2, "maxDistance": 12}
    return {"name": name, "components": [{"type": "AudioSource", "fields": fields}, {"type": "Station"}] + list(extra)}


def dial(name, kind, at):
    return {"name": name, "tag": "Interact", "position": vec(*at),
            "components": [box_collider((0.06, 0.06, 0.05)), source(), button("buttonPress"),
                           {"type": "RadioDial", "fields": {"type": kind}}],
            "children": [part("Knob", "Cylinder", "Brass", (0, 0, 0), (0.05, 0.02, 0.05), rot=(90, 0, 0)),
                         part("Mark", "Cube", "DeviceLightRed", (0, 0.018, 0.012), (0.008, 0.014, 0.004))]}


# The night's Morse message, keyed on one of the radio's stations.
MORSE_MESSAGE = "SOS SOS THE HOUSE IS WATCHING"


def radio():
    """An old wooden set on the living room's sideboard, facing the room (east)."""
    x, y, z = marker("radio")
    stations = [station("Static", "radioStatic"), station("Music", "radioMusic"),
                station("Morse", "morseTone", extra=[{"type": "Morse", "fields": {
                    "message": MORSE_MESSAGE, "offByDefault": True}}]),
                station("Voices", "radioVoices")]
    return {"name": "RadioSet", "position": vec(x, y, z), "rotation": vec(0, 90, 0), "children": [
        part("Cabinet", "Cube", "DarkWood", (0, 0.14, 0), (0.46, 0.28, 0.22), solid=True),
        part("Grille", "Cube", "Fabric", (-0.08, 0.15, 0.111), (0.22, 0.18, 0.004)),
        part("Speaker", "Cylinder", "SteelDark", (-0.08, 0.15, 0.112), (0.15, 0.004, 0.15), rot=(90, 0, 0)),
        part("Band", "Cube", "Lampshade", (0.13, 0.2, 0.112), (0.14, 0.05, 0.004)),
        {"name": "Radio", "components": [{"type": "Radio", "fields": {"isOn": False}}], "children": stations},
        dial("PowerDial", "Power", (0.09, 0.08, 0.125)),
        dial("StationDial", "Station", (0.17, 0.08, 0.125)),
        glow("Glow", (0.1, 0.35, 0.4), (1, 0.6, 0.3), 0.35, 1.8),
    ]}


def tv_button(name, kind, at):
    return {"name": name, "tag": "Interact", "position": vec(*at),
            "components": [box_collider((0.05, 0.05, 0.04)), source(), button("buttonPress"),
                           {"type": "TVButton", "fields": {"type": kind}}],
            "children": [part("Cap", "Cube", "KeypadPlastic", (0, 0, 0), (0.04, 0.04, 0.02))]}


def television():
    """A tube set on its stand against the living room's north wall, facing south; switched on,
    its flickering beam of screen light stretches into the room as far as the nearest surface."""
    x, y, z = marker("television")
    channels = [station("Snow", "tvStatic"), station("LateFilm", "radioMusic", 0.85),
                station("News", "radioVoices", 1.1)]
    return {"name": "Television", "position": vec(x, y, z), "rotation": vec(0, 180, 0), "children": [
        part("Stand", "Cube", "DarkWood", (0, 0.25, 0), (0.8, 0.5, 0.45), solid=True),
        part("Tube", "Cube", "SteelDark", (0, 0.75, -0.02), (0.7, 0.5, 0.45), solid=True),
        part("Glass", "Cube", "WindowGlass", (0, 0.76, 0.205), (0.52, 0.38, 0.01)),
        # The beam's up axis points out of the glass, into the room.
        {"name": "Screen", "position": vec(0, 0.76, 0.22), "rotation": vec(90, 0, 0),
         "components": [renderer("Beam", "Beam"), {"type": "TVScreen", "fields": {"isOn": False}}],
         "children": channels},
        {"name": "Panel", "position": vec(0.3, 0.6, 0.225), "children": [
            tv_button("PowerButton", "Power", (0, 0, 0)),
            tv_button("ChannelButton", "Station", (0, 0.08, 0))]},
        glow("Glow", (0, 1.2, 0.6), (0.6, 0.7, 1), 0.35, 2.2),
    ]}


def antenna():
    """The satellite dish on the roof: a mast, the head that pans and the dish that tilts, and a
    control box on the mast."""
    x, y, z = marker("antenna")
    path = "/Devices/Roof/Antenna"
    return {"name": "Antenna", "position": vec(x, y, z), "children": [
        part("Mast", "Cylinder", "Metal", (0, 0.8, 0), (0.06, 0.8, 0.06), solid=True),
        {"name": "Pan", "position": vec(0, 1.6, 0), "children": [
            part("Head", "Cube", "SteelDark", (0, 0, 0), (0.14, 0.1, 0.14)),
            {"name": "Tilt", "position": vec(0, 0.05, 0), "rotation": vec(-20, 0, 0), "children": [
                part("Arm", "Cube", "Metal", (0, 0, 0.2), (0.03, 0.03, 0.4)),
                part("Dish", "Sphere", "Metal", (0, 0, 0.42), (0.7, 0.7, 0.12)),
                part("Feed", "Cube", "DeviceLightRed", (0, 0, 0.1), (0.05, 0.05, 0.05))]}]},
        {"name": "AntennaControl", "tag": "Interact", "position": vec(0, 1.0, -0.12),
         "components": [box_collider((0.2, 0.26, 0.1)), source("antennaMotor"), button(),
                        {"type": "Antenna", "fields": {"xAxis": f"{path}/Pan/Tilt", "yAxis": f"{path}/Pan"}}],
         "children": [part("Box", "Cube", "DevicePanel", (0, 0, 0), (0.18, 0.24, 0.08)),
                      part("Lever", "Cube", "Metal", (0.05, -0.04, -0.05), (0.03, 0.1, 0.02), rot=(20, 0, 0)),
                      part("Light", "Sphere", "DeviceLightRed", (-0.05, 0.08, -0.045), (0.03, 0.03, 0.03))]},
        glow("Glow", (0, 1.4, -0.7), (1, 0.5, 0.3), 0.5, 3),
    ]}


def slider(name, closed_at, open_dx, size, material="Metal"):
    """A sliding door leaf: its panel, a collider that keeps the player out of the shaft, and
    its "Open" and "Closed" markers."""
    return {"name": name, "position": vec(*closed_at), "components": [box_collider(size)],
            "children": [part("Panel", "Cube", material, (0, 0, 0), size),
                         {"name": "Open", "position": vec(open_dx, 0, 0)}, {"name": "Closed"}]}


def lift_button(name, kind, at):
    return {"name": name, "tag": "Interact", "position": vec(*at),
            "components": [box_collider((0.07, 0.07, 0.05)), source(), button("buttonPress"),
                           {"type": "ElevatorButton", "fields": {"type": kind}}],
            "children": [part("Cap", "Cylinder", "Brass", (0, 0, 0), (0.05, 0.01, 0.05), rot=(90, 0, 0)),
                         part("Light", "Sphere", "DeviceLightRed", (0, 0.055, 0.005), (0.02, 0.02, 0.02))]}


def elevator_landing(n):
    """A landing's sliding doors in the corridor wall and the call button beside them, as the
    children of the shaft's floor object `n`."""
    from .house_plan import CORRIDOR_Z, DOOR_HEIGHT, SHAFT_DOOR_X, WALL
    door_z = CORRIDOR_Z - marker(n)[2]  # the corridor wall's middle, from the shaft's centre
    half = (SHAFT_DOOR_X[1] - SHAFT_DOOR_X[0]) / 2
    leaf = (half, DOOR_HEIGHT - 0.02, 0.05)
    return [
        {"name": "Doors", "position": vec(0, 0, door_z),
         "components": [source(max_distance=12),
                        {"type": "ElevatorDoors", "fields": {"openSound": "liftDoorOpen",
                                                              "closeSound": "liftDoorClose"}}],
         "children": [slider("DoorL", (-half / 2, leaf[1] / 2, 0), -half, leaf),
                      slider("DoorR", (half / 2, leaf[1] / 2, 0), half, leaf)]},
        {"name": "CallPanel", "position": vec(half + 0.3, 1.2, door_z + WALL / 2 + 0.02), "children": [
            part("Plate", "Cube", "SteelDark", (0, 0, -0.01), (0.12, 0.22, 0.02)),
            lift_button("Call", "Call", (0, 0, 0.01)),
            glow("Glow", (0, 0.3, 0.3), (1, 0.7, 0.4), 0.3, 1.6)]}]


def elevator_car(root):
    """The car, standing at the ground floor; its floor, unscaled, is tagged "Moving", so the
    player riding it goes along. Placed under the elevator object at path `root`."""
    car_w = 1.9
    return {"name": "Model", "position": vec(*marker("1")), "children": [
        {"name": "CarFloor", "tag": "Moving", "position": vec(0, -0.05, 0),
         "components": [box_collider((car_w, 0.1, car_w))],
         "children": [part("Plate", "Cube", "PlatformSteel", (0, 0, 0), (car_w, 0.1, car_w))]},
        part("Back", "Cube", "SteelDark", (0, 1.2, -car_w / 2), (car_w, 2.4, 0.05), solid=True),
        part("Left", "Cube", "SteelDark", (-car_w / 2, 1.2, 0), (0.05, 2.4, car_w), solid=True),
        part("Right", "Cube", "SteelDark", (car_w / 2, 1.2, 0), (0.05, 2.4, car_w), solid=True),
        part("Roof", "Cube", "SteelDark", (0, 2.42, 0), (car_w, 0.05, car_w), solid=True),
        slider("Door", (0, 1.15, car_w / 2 - 0.03), -(car_w - 0.3), (car_w - 0.3, 2.3, 0.04), "Metal"),
        {"name": "Panel", "position": vec(car_w / 2 - 0.04, 1.2, car_w / 2 - 0.35), "rotation": vec(0, -90, 0),
         "children": [lift_button(n, "Floor", (0, 0.12 * (int(n) - 1), 0)) for n in ("0", "1", "2")]},
        glow("Lamp", (0, 2.2, 0), (1, 0.85, 0.6), 0.7, 3.5),
    ]}


def elevator_components(root):
    """The elevator object's own: the motor's sound and the car serving its floors "0", "1", "2"
    (basement, ground, upper), from the ground floor."""
    return [source("elevatorMotor", loop=True, volume=0.7, max_distance=16),
            {"type": "Elevator", "fields": {"floorOn": 1, "floor": [f"{root}/Floors/{n}" for n in ("0", "1", "2")]}}]

def objects():
    return [group("Devices", [
        group("Garage", [fuse_box(), generator()]),
        group("Basement", [fuel_barrel()]),
        group("Garden", [valve()]),
        group("Kitchen", [tap("KitchenTap", marker("kitchenTap"), 180), trash_can()]),
        group("Bathroom", [tap("BathroomTap", marker("bathroomTap"), 0), old_jar(), toilet()]),
        group("LivingRoom", [radio(), television()]),
        group("Roof", [antenna()]),
    ])]
