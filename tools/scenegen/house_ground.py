"""The ground floor: hall with the front door, living room, dining room, kitchen, the corridor,
the utility room with the stairs down and the elevator's landing, and the garage.

  z 11.8 +-----------+-----------+-----------+
         |  living   |  dining   |  kitchen  |    north: the garden
    5.8  +--   ------+---  ------+--  -------+
         |  hall     |  corridor               |
    3.8  |  (stairs  +-[lift]--+-- -+---- ---+
         |   up)     | utility |stairs| garage |
  z -4.8 +-----------+---------+-----+--------+
       x -9        -3.5       1.4  3.0        9
  The front door is in the hall's west wall, the street beyond the front yard.
"""

from .common import block, group, outer_wall, renderer, slab_holes, vec, wall
from .house_templates import moon_spill
from .house_plan import *  # noqa: F401,F403  the measures
from .markers import marker

Y = (GROUND, GROUND + CEILING)
UP_HOLE = (UP_STAIRS_X[0], UP_STAIRS_X[1], UP_STAIRS_START_Z, UP_STAIRS_END_Z)
DOWN_HOLE = (DOWN_STAIRS_X[0], DOWN_STAIRS_X[1], DOWN_STAIRS_END_Z, DOWN_STAIRS_START_Z)
SHAFT_HOLE = (SHAFT_X[0], SHAFT_X[1], SHAFT_Z[0], SHAFT_Z[1])


def window(a, b):
    return (a, b, WINDOW_TOP, WINDOW_SILL)


def door(centre, width=DOOR_WIDTH, height=DOOR_HEIGHT):
    return (centre - width / 2, centre + width / 2, height)


def line(centre):
    return (centre - WALL / 2, centre + WALL / 2)


def walls():
    x0, x1 = HOUSE_X
    z0, z1 = HOUSE_Z
    out = []
    out += outer_wall("WallSouth", "x", (x0, x1), z0, z0 + WALL, Y,
                      [window(-7.5, -6.3), window(-1.0, 0.2), (4.2, 7.8, 2.4)])
    out += outer_wall("WallNorth", "x", (x0, x1), z1, z1 - WALL, Y,
                      [window(-8.2, -7.0), window(-4.0, -2.8), (-0.5, 1.9, DOOR_HEIGHT), (5.0, 6.2, WINDOW_TOP, 1.1),
                       door(marker("kitchenDoor")[0])])
    out += outer_wall("WallWest", "z", (z0 + WALL, z1 - WALL), x0, x0 + WALL, Y,
                      [window(-2.5, -1.3), (FRONT_DOOR_Z[0], FRONT_DOOR_Z[1], DOOR_HEIGHT), window(8.6, 9.8)])
    out += outer_wall("WallEast", "z", (z0 + WALL, z1 - WALL), x1, x1 - WALL, Y,
                      [window(0.0, 1.2), window(10.0, 11.2)])
    out += wall("NorthRoomsWall", "Partition", "x", (x0 + WALL, x1 - WALL), line(NORTH_ROOMS_Z), Y,
                [(-7.8, -5.8, 2.4), (-0.3, 1.7, DOOR_HEIGHT), (4.5, 5.9, DOOR_HEIGHT)])
    out += wall("CorridorWall", "Partition", "x", (HALL_X + WALL / 2, x1 - WALL), line(CORRIDOR_Z), Y,
                [(SHAFT_DOOR_X[0], SHAFT_DOOR_X[1], DOOR_HEIGHT), door(marker("utilityDoor")[0]), door(marker("cellarDoor")[0], 1.4),
                 door(marker("garageDoor")[0])])
    out += wall("HallWall", "Partition", "z", (z0 + WALL, CORRIDOR_Z + WALL / 2), line(HALL_X), Y)
    out += wall("LivingDiningWall", "Partition", "z", (NORTH_ROOMS_Z + WALL / 2, z1 - WALL), line(WEST_ROOMS_X), Y,
                [(8.2, 9.8, DOOR_HEIGHT)])
    out += wall("DiningKitchenWall", "Partition", "z", (NORTH_ROOMS_Z + WALL / 2, z1 - WALL), line(EAST_ROOMS_X),
                Y, [(9.4, 10.8, DOOR_HEIGHT)])
    out += wall("GarageWall", "Partition", "z", (z0 + WALL, CORRIDOR_Z - WALL / 2), line(GARAGE_X), Y)
    out += shaft_walls("Shaft", Y)
    return out


def shaft_walls(name, y, template="Partition"):
    """The elevator shaft's east and south walls; the hall wall and the corridor wall close it."""
    return (wall(name + "East", template, "z", (SHAFT_Z[0] - WALL, SHAFT_Z[1]), (SHAFT_X[1], SHAFT_X[1] + WALL), y)
            + wall(name + "South", template, "x", (SHAFT_X[0], SHAFT_X[1]), (SHAFT_Z[0] - WALL, SHAFT_Z[0]), y))


def floors():
    x0, x1 = HOUSE_X
    z0, z1 = HOUSE_Z
    y = (GROUND - WALL, GROUND)
    holes = [DOWN_HOLE, SHAFT_HOLE]
    out = []
    out += slab_holes("FloorHall", "Floor", (x0, HALL_X), (z0, NORTH_ROOMS_Z), y, holes)
    out += slab_holes("FloorCorridor", "Floor", (HALL_X, x1), (CORRIDOR_Z, NORTH_ROOMS_Z), y, holes)
    out += slab_holes("FloorLiving", "Floor", (x0, WEST_ROOMS_X), (NORTH_ROOMS_Z, z1), y)
    out += slab_holes("FloorDining", "Floor", (WEST_ROOMS_X, EAST_ROOMS_X), (NORTH_ROOMS_Z, z1), y)
    out += slab_holes("FloorKitchen", "TileFloor", (EAST_ROOMS_X, x1), (NORTH_ROOMS_Z, z1), y)
    out += slab_holes("FloorUtility", "TileFloor", (HALL_X, GARAGE_X), (z0, CORRIDOR_Z), y, holes)
    out += slab_holes("FloorGarage", "GarageFloor", (GARAGE_X, x1), (z0, CORRIDOR_Z), y)
    # The ceiling under the upper floor's slab, open over the stairs up and the shaft.
    out += slab_holes("Ceiling", "Ceiling", (x0 + WALL, x1 - WALL), (z0 + WALL, z1 - WALL),
                      (GROUND + CEILING - 0.02, GROUND + CEILING), [UP_HOLE, SHAFT_HOLE])
    return out


def stairs():
    up = [block(f"Step{k:02d}", "Step", (UP_STAIRS_X[0], GROUND, UP_STAIRS_START_Z + (k - 1) * TREAD),
                (UP_STAIRS_X[1], GROUND + k * RISE, UP_STAIRS_START_Z + k * TREAD))
          for k in range(1, UP_STEPS + 1)]
    down = [block(f"Step{n:02d}", "Step", (DOWN_STAIRS_X[0], BASEMENT, DOWN_STAIRS_START_Z - n * TREAD),
                  (DOWN_STAIRS_X[1], GROUND - n * RISE, DOWN_STAIRS_START_Z - (n - 1) * TREAD))
            for n in range(1, DOWN_STEPS + 1)]
    # A solid side to both stairs: an open side is a ledge to navigation, which then keeps its
    # agents a cell further in, and the stairs get too narrow for it.
    sx = UP_STAIRS_X[0]
    up += [block(f"Balustrade{k:02d}", "DarkFurniture", (sx - 0.12, GROUND, UP_STAIRS_START_Z + (k - 1) * TREAD),
                 (sx, GROUND + k * RISE + 0.9, UP_STAIRS_START_Z + k * TREAD)) for k in range(1, UP_STEPS + 1)]
    rails = [
        block("StairwellWall", "Partition", (DOWN_STAIRS_X[0] - 0.2, BASEMENT, DOWN_STAIRS_END_Z - 0.1),
              (DOWN_STAIRS_X[0], GROUND + 1.0, DOWN_STAIRS_START_Z)),
        block("StairwellRailSouth", "Railing", (DOWN_STAIRS_X[0], GROUND, DOWN_STAIRS_END_Z - 0.1),
              (DOWN_STAIRS_X[1], GROUND + 1.0, DOWN_STAIRS_END_Z)),
    ]
    return [group("StairsUp", up), group("StairsDown", down)] + rails


def furniture():
    tv = marker("television")
    return [
        # hall
        block("HallChest", "DarkFurniture", (-8.8, GROUND, -1.0), (-8.3, GROUND + 0.9, 0.4)),
        block("HallBench", "DarkFurniture", (-8.8, GROUND, 3.8), (-8.4, GROUND + 0.45, 5.2)),
        block("CoatStand", "DarkFurniture", (-8.75, GROUND, -4.55), (-8.45, GROUND + 1.8, -4.25)),
        # living room: sofa facing the television, a low table, the radio's sideboard, shelves
        # Clear of the arch from the hall: the way in stays wide enough for two.
        block("Sofa", "Upholstery", (-6.8, GROUND, 7.5), (-4.2, GROUND + 0.45, 8.3)),
        block("SofaBack", "Upholstery", (-6.8, GROUND + 0.45, 7.5), (-4.2, GROUND + 0.9, 7.75)),
        block("LowTable", "Furniture", (-6.2, GROUND, 9.0), (-4.8, GROUND + 0.45, 9.6)),
        block("TvCabinet", "DarkFurniture", (tv[0] - 0.8, GROUND, tv[2] - 0.25), (tv[0] + 0.8, GROUND + 0.5, tv[2] + 0.25)),
        block("Sideboard", "DarkFurniture", (-8.8, GROUND, 7.4), (-8.0, GROUND + 0.8, 8.6)),
        block("Bookshelf", "DarkFurniture", (-8.8, GROUND, 10.4), (-8.4, GROUND + 1.8, 11.5)),
        block("Armchair", "Upholstery", (-3.4, GROUND, 9.8), (-2.5, GROUND + 0.5, 10.6)),
        # dining room
        block("DiningTable", "Furniture", (-0.3, GROUND + 0.7, 7.6), (1.7, GROUND + 0.76, 9.2)),
        block("DiningTableBase", "Furniture", (0.5, GROUND, 8.2), (0.9, GROUND + 0.7, 8.6)),
        block("DiningCabinet", "DarkFurniture", (2.8, GROUND, 6.1), (3.3, GROUND + 1.6, 7.5)),
        # kitchen
        block("CounterNorth", "Furniture", (3.7, GROUND, 11.0), (6.3, GROUND + 0.9, 11.6)),
        block("CounterEast", "Furniture", (8.2, GROUND, 7.6), (8.8, GROUND + 0.9, 11.6)),
        block("Fridge", "Appliance", (8.0, GROUND, 6.0), (8.8, GROUND + 1.9, 7.0)),
        block("KitchenTable", "Furniture", (5.0, GROUND + 0.7, 7.6), (6.6, GROUND + 0.76, 8.8)),
        block("KitchenTableBase", "Furniture", (5.6, GROUND, 8.0), (6.0, GROUND + 0.7, 8.4)),
        # utility room
        block("WashingMachine", "Appliance", (-3.3, GROUND, -4.55), (-2.6, GROUND + 0.85, -3.9)),
        block("UtilityShelf", "Furniture", (-0.4, GROUND, -4.6), (0.9, GROUND + 1.9, -4.2)),
        # garage
        block("GarageWorkbench", "Furniture", (8.2, GROUND, -3.8), (8.8, GROUND + 0.9, -0.8)),
        block("GarageShelf", "Metal", (8.4, GROUND, 0.6), (8.8, GROUND + 2.0, 3.0)),
        # The shutter stays down: the garage opens only to the corridor.
        block("GarageShutter", "Metal", (4.2, GROUND, HOUSE_Z[0] + 0.05), (7.8, GROUND + 2.4, HOUSE_Z[0] + 0.15)),
    ] + car()


def car():
    # The family car, its nose north; the bomb ending puts the clowns in it (scenegen/flow.py).
    cx, _, cz = marker("car")
    return [group("Car", [
        block("Body", "CarBody", (cx - 0.9, GROUND + 0.3, cz - 2.1), (cx + 0.9, GROUND + 1.0, cz + 2.1)),
        block("Cabin", "CarBody", (cx - 0.8, GROUND + 1.0, cz - 1.3), (cx + 0.8, GROUND + 1.45, cz + 0.9)),
        block("Windscreen", "Glass", (cx - 0.78, GROUND + 1.0, cz + 0.9), (cx + 0.78, GROUND + 1.42, cz + 0.95)),
    ] + [block(f"Wheel{i + 1}", "Metal", (cx + sx - 0.12, GROUND, cz + sz - 0.32), (cx + sx + 0.12, GROUND + 0.6, cz + sz + 0.32))
         for i, (sx, sz) in enumerate(((-0.85, -1.4), (0.85, -1.4), (-0.85, 1.4), (0.85, 1.4)))])]


def glass():
    """Panes in the ground floor's windows and the dining room's sliding door."""
    z0, z1 = HOUSE_Z
    x0, x1 = HOUSE_X
    t = 0.04
    panes = [
        ("PaneSouthHall", (-7.5, z0 + 0.08), (-6.3, z0 + 0.12)), ("PaneSouthUtility", (-1.0, z0 + 0.08), (0.2, z0 + 0.12)),
        ("PaneNorthLiving1", (-8.2, z1 - 0.12), (-7.0, z1 - 0.08)), ("PaneNorthLiving2", (-4.0, z1 - 0.12), (-2.8, z1 - 0.08)),
        ("PaneNorthKitchen", (5.0, z1 - 0.12), (6.2, z1 - 0.08)),
    ]
    out = [block(n, "Glass", (a[0], GROUND + (1.1 if "Kitchen" in n else WINDOW_SILL), a[1]), (b[0], GROUND + WINDOW_TOP, b[1]))
           for n, a, b in panes]
    for n, (za, zb), x in (("PaneWestHall", (-2.5, -1.3), x0 + 0.1), ("PaneWestLiving", (8.6, 9.8), x0 + 0.1),
                           ("PaneEastGarage", (0.0, 1.2), x1 - 0.1), ("PaneEastKitchen", (10.0, 11.2), x1 - 0.1)):
        out.append(block(n, "Glass", (x - t / 2, GROUND + WINDOW_SILL, za), (x + t / 2, GROUND + WINDOW_TOP, zb)))
    return out


def door_code_note():
    # The player writes the door code on this sign at the start (its path is in the player's fields).
    return {
        "name": "DoorCodeNote",
        "position": vec(*marker("doorCodeSign")),
        "children": [
            {"name": "Paper", "scale": vec(0.42, 0.3, 0.01), "components": [renderer("Cube", "Paper", static=True)]},
            {"name": "DoorCodeSign", "position": vec(0, 0, -0.01),
             "components": [{"type": "WorldText", "fields": {"text": "0000", "fontSize": 10, "characterSize": 0.12,
                                                              "color": [0.1, 0.05, 0.05, 1],
                                                              "anchor": "MiddleCenter"}}]},
        ],
    }


def lamps():
    top = GROUND + CEILING - 0.3
    return [
        {"name": "HallLamp", "template": "Lamp", "position": vec(-6.4, top, 1.6)},
        {"name": "LivingLamp", "template": "Lamp", "position": vec(-3.2, top, 10.2)},
        {"name": "DiningLamp", "template": "Lamp", "position": vec(0.7, top - 0.3, 8.4)},
        {"name": "KitchenLamp", "template": "Lamp", "position": vec(6.0, top, 9.0)},
        {"name": "GarageLamp", "template": "Lamp", "position": vec(4.6, top, 2.2)},
        moon_spill("MoonLiving", (-7.6, 1.8, 10.9)),
        moon_spill("MoonDining", (0.7, 1.6, 11.0)),
        moon_spill("MoonHall", (-8.3, 1.6, -1.9)),
    ]


def objects():
    return group("GroundFloor", walls() + floors() + stairs() + furniture() + glass() + [door_code_note()] + lamps())
