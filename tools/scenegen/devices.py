"""The puzzle devices on the house's spots: the fuse box and the generator in the garage, the fuel
barrel in the basement, the pump's valve in the garden shed, the taps in the kitchen and the
bathroom, the trash can, the old jar of pills in the bathroom cabinet, the radio and the television
in the living room and the dish on the roof; and the elevator's landings and car, which the house
builds into its shaft.

Each device is a box that reads at a glance, with a glowing light so it is found at night, and
is operated by a press on its button (an Interact of kind Button). The devices are hand-written
templates under scenes/templates/ (FuseBox, Generator, FuelBarrel, Pump, Tap, TrashCan, OldJar,
RadioSet, Television, Antenna, Toilet, and the lift's LiftDoors, LiftCallPanel and LiftCar): this module
only places them.
"""

from .common import group, place, vec
from .markers import marker


def source(clip=None, loop=False, volume=1.0, max_distance=14):
    fields = {"playOnAwake": False, "spatialBlend": 1, "minDistance": 1.2, "maxDistance": max_distance,
              "volume": volume}
    if clip:
        fields["clip"] = clip
    if loop:
        fields["loop"] = True
    return {"type": "AudioSource", "fields": fields}


def elevator_landing(n):
    """A landing's sliding doors in the corridor wall and the call button beside them, as the
    children of the shaft's floor object `n` (templates LiftDoors and LiftCallPanel)."""
    from .house_plan import CORRIDOR_Z, SHAFT_DOOR_X, WALL
    door_z = CORRIDOR_Z - marker(n)[2]  # the corridor wall's middle, from the shaft's centre
    half = (SHAFT_DOOR_X[1] - SHAFT_DOOR_X[0]) / 2
    return [place("LiftDoors", "Doors", position=vec(0, 0, door_z)),
            place("LiftCallPanel", "CallPanel", position=vec(half + 0.3, 1.2, door_z + WALL / 2 + 0.02))]


def elevator_car():
    """The car (template LiftCar), standing at the ground floor, under the elevator."""
    return place("LiftCar", "Model", position=vec(*marker("1")))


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
                           place("OldJar", position=at("oldJar", dy=0.07)),
                           # Against the east wall, facing west (the template lies on its side).
                           place("Toilet", position=at("toilet"), rotation=vec(0, -90, 90))]),
        # The radio on the living room's sideboard, facing the room (east); the television
        # against its north wall, facing south.
        group("LivingRoom", [place("RadioSet", position=at("radio"), rotation=vec(0, 90, 0)),
                             place("Television", position=at("television"), rotation=vec(0, 180, 0))]),
        group("Roof", [place("Antenna", position=at("antenna"))]),
    ])]
