"""The whole level: the house's storeys, the elevator's shaft, the outdoors and the markers.

objects() gives the root objects in scene order; templates() the pieces they are built of.
"""

from .common import block, group, marker as marker_object, vec
from . import house_basement, house_ground, house_outdoors, house_templates, house_upper, markers
from .house_plan import *  # noqa: F401,F403  the measures


def elevator():
    """The shaft's floors "0", "1" and "2" (basement, ground, upper), by index, under "Floors".

    The car that runs in the shaft, its landing doors and buttons are the devices' own.
    """
    from . import devices
    root = "/House/Elevator"
    floors = [marker_object(n, markers.marker(n), children=devices.elevator_landing(n)) for n in ("0", "1", "2")]
    return group("Elevator", [group("Floors", floors), devices.elevator_car()],
                 components=devices.elevator_components(root))


def objects():
    return ([group("House", [house_ground.objects(), house_upper.objects()[0], house_upper.objects()[1]]
                   + house_basement.objects() + [elevator()])]
            + house_outdoors.objects() + markers.objects())


def templates():
    return house_templates.templates()
