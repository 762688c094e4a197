"""The puzzle devices on the house's spots: the fuse box and the generator in the garage, the fuel
barrel in the basement, the pump's valve in the garden shed, the taps in the kitchen and the
bathroom, the trash can, the old jar of pills in the bathroom cabinet, the radio and the television
in the living room and the dish on the roof; and the elevator's landings and car, which the house
builds into its shaft.

Each device is a box that reads at a glance, with a glowing light so it is found at night, and
is operated by a press on its button (an Interact of kind Button). The devices are hand-written
templates under scenes/templates/ (FuseBox, Generator, FuelBarrel, Pump, Tap, TrashCan, OldJar,
RadioSet, Television, Antenna): this module only places them.
"""

from .common import box_collider, group, place, renderer, vec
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
    """Each device is a hand-written template (scenes/templates/NAME.json) placed on its spot."""
    def at(spot, dy=0.0, dx=0.0):
        x, y, z = marker(spot)
        return vec(x + dx, y + dy, z)

    return [group("Devices", [
        # On the garage's west wall, facing east.
        group("Garage", [place("FuseBox", position=at("fuseBox", dx=0.08)),
                         place("Generator", position=at("generator"))]),
        group("Basement", [place("FuelBarrel", position=at("fuelBarrel"))]),
        # On the garden shed's wall.
        group("Garden", [place("Pump", position=at("waterValve"))]),
        group("Kitchen", [place("Tap", "KitchenTap", position=at("kitchenTap"), rotation=vec(0, 180, 0)),
                          place("TrashCan", position=at("trashCan"))]),
        # The jar stands on the bathroom cabinet's shelf.
        group("Bathroom", [place("Tap", "BathroomTap", position=at("bathroomTap")),
                           place("OldJar", position=at("oldJar", dy=0.07))]),
        # The radio on the living room's sideboard, facing the room (east); the television
        # against its north wall, facing south.
        group("LivingRoom", [place("RadioSet", position=at("radio"), rotation=vec(0, 90, 0)),
                             place("Television", position=at("television"), rotation=vec(0, 180, 0))]),
        group("Roof", [place("Antenna", position=at("antenna"))]),
    ])]
