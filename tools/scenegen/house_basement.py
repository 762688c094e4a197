"""The basement (-3) and the sewer under it (-6).

Basement:
  z 11.8 +-----------+-----------+-----------+
         |  storage  |  storage  |  storage  |   the patrolling enemy's zone:
         |  (balloon)=   (chest) =  (barrel) |   the three north rooms
    3.8  +--  ---+---[lift]-- ---+-----  ----+
         |workshop =   hall      = boiler    |
         |         |   (stairs)  |  [grate]  |
  z -4.8 +---------+-------------+-----------+
       x -9      -3.5            3.0         9

Sewer: one tunnel under the south rooms, from below the boiler room's grate west to the cell
behind its bars. Below -4.9, where the girls lose sight of the player. The grate is a drop
of 3 m; the ladder "02Ladder" climbs back up.
"""

from .common import block, group, ladder, slab_holes, vec, wall
from .house_ground import DOWN_HOLE, SHAFT_HOLE, line, shaft_walls
from .house_plan import *  # noqa: F401,F403  the measures
from .markers import marker

Y = (BASEMENT, BASEMENT_CEILING)
GRATE_HOLE = (GRATE_X[0], GRATE_X[1], GRATE_Z[0], GRATE_Z[1])


def walls():
    x0, x1 = HOUSE_X
    z0, z1 = HOUSE_Z
    bw = "BasementWall"
    out = []
    out += wall("BasementSouth", bw, "x", (x0, x1), (z0, z0 + WALL), Y)
    out += wall("BasementNorth", bw, "x", (x0, x1), (z1 - WALL, z1), Y)
    out += wall("BasementWest", bw, "z", (z0 + WALL, z1 - WALL), (x0, x0 + WALL), Y)
    out += wall("BasementEast", bw, "z", (z0 + WALL, z1 - WALL), (x1 - WALL, x1), Y)
    out += wall("StorageWall", bw, "x", (x0 + WALL, x1 - WALL), line(CORRIDOR_Z), Y,
                [(-7.1, -5.7, DOOR_HEIGHT), (SHAFT_DOOR_X[0], SHAFT_DOOR_X[1], DOOR_HEIGHT), (-0.9, 0.5, DOOR_HEIGHT),
                 (5.4, 6.8, DOOR_HEIGHT)])
    out += wall("WorkshopWall", bw, "z", (z0 + WALL, CORRIDOR_Z - WALL / 2), line(HALL_X), Y,
                [(-2.5, -1.1, DOOR_HEIGHT)])
    out += wall("BoilerWall", bw, "z", (z0 + WALL, CORRIDOR_Z - WALL / 2), line(GARAGE_X), Y,
                [(-4.3, -2.9, DOOR_HEIGHT)])
    # The storage rooms open wide into each other: the enemy's rounds go through all three.
    out += wall("StorageWestWall", bw, "z", (CORRIDOR_Z + WALL / 2, z1 - WALL), line(WEST_ROOMS_X), Y,
                [(6.0, 8.0, DOOR_HEIGHT)])
    out += wall("StorageEastWall", bw, "z", (CORRIDOR_Z + WALL / 2, z1 - WALL), line(EAST_ROOMS_X), Y,
                [(8.5, 10.5, DOOR_HEIGHT)])
    out += shaft_walls("ShaftBasement", Y, bw)
    return out


def floors():
    x0, x1 = HOUSE_X
    z0, z1 = HOUSE_Z
    out = slab_holes("BasementFloor", "BasementFloor", HOUSE_X, HOUSE_Z, (BASEMENT - WALL, BASEMENT),
                     [GRATE_HOLE, SHAFT_HOLE])
    # The shaft's pit lies under the slab: standing in the car at the bottom, the floor under the
    # player is the car's own, not a slab level with it.
    out.append(block("ShaftPit", "BasementFloor", (SHAFT_X[0], BASEMENT - 2 * WALL, SHAFT_Z[0]),
                     (SHAFT_X[1], BASEMENT - WALL, SHAFT_Z[1])))
    out += slab_holes("BasementCeiling", "BasementCeiling", (x0 + WALL, x1 - WALL), (z0 + WALL, z1 - WALL),
                      (BASEMENT_CEILING - 0.02, BASEMENT_CEILING), [DOWN_HOLE, SHAFT_HOLE])
    # The grate's frame: a lip round the hole that a walker feels but steps over, open on the
    # north where the ladder's climber steps off.
    gx0, gx1, gz0, gz1 = GRATE_HOLE
    out += [block("GrateFrameSouth", "Metal", (gx0, BASEMENT, gz0 - 0.08), (gx1, BASEMENT + 0.04, gz0)),
            block("GrateFrameWest", "Metal", (gx0 - 0.08, BASEMENT, gz0 - 0.08), (gx0, BASEMENT + 0.04, gz1)),
            block("GrateFrameEast", "Metal", (gx1, BASEMENT, gz0 - 0.08), (gx1 + 0.08, BASEMENT + 0.04, gz1))]
    return out


def furniture():
    b = BASEMENT
    return [
        # workshop
        block("Workbench", "Furniture", (-7.2, b, -4.6), (-4.8, b + 0.9, -3.8)),
        block("ToolRack", "Metal", (-8.8, b, -3.0), (-8.5, b + 1.8, -0.6)),
        # hall
        block("HallShelf", "Furniture", (-0.8, b, -4.6), (0.8, b + 1.8, -4.2)),
        # boiler room
        block("Boiler", "Metal", (8.0, b, 1.8), (8.8, b + 1.9, 3.6)),
        block("Pipes", "Metal", (3.2, b + 2.3, 3.3), (8.8, b + 2.45, 3.45)),
        # storage rooms: shelves to hide behind
        block("ShelfWest1", "Furniture", (-7.6, b, 7.8), (-4.2, b + 1.9, 8.3)),
        block("ShelfWest2", "Furniture", (-8.8, b, 10.0), (-8.4, b + 1.9, 11.6)),
        block("CratesWest", "Shed", (-3.4, b, 10.4), (-2.3, b + 1.0, 11.5)),
        block("ShelfMiddle1", "Furniture", (-1.0, b, 10.2), (0.2, b + 1.9, 10.6)),
        block("ShelfMiddle2", "Furniture", (1.0, b, 6.4), (3.2, b + 1.9, 6.8)),
        block("OldSofa", "Upholstery", (-1.6, b, 4.1), (0.0, b + 0.7, 4.9)),
        block("ShelfEast1", "Furniture", (4.4, b, 7.6), (7.6, b + 1.9, 8.0)),
        block("CratesEast", "Shed", (8.0, b, 4.0), (8.8, b + 1.2, 5.8)),
    ]


def lamps():
    top = BASEMENT_CEILING - 0.4
    return [
        {"name": "BasementLamp", "template": "Lamp", "position": vec(0.0, top, -2.4)},
        {"name": "StorageLamp", "template": "Lamp", "position": vec(-5.5, top, 9.6)},
        {"name": "BoilerLamp", "template": "Lamp", "position": vec(5.6, top, -0.6)},
    ]


def sewer():
    tx0, tx1 = TUNNEL_X
    tz0, tz1 = TUNNEL_Z
    y = (SEWER, SEWER_CEILING)
    out = [block("SewerFloor", "SewerFloor", (tx0 - WALL, SEWER - WALL, tz0 - WALL), (tx1 + WALL, SEWER, tz1 + WALL))]
    out += wall("SewerSouth", "SewerWall", "x", (tx0 - WALL, tx1 + WALL), (tz0 - WALL, tz0), y)
    out += wall("SewerNorth", "SewerWall", "x", (tx0 - WALL, tx1 + WALL), (tz1, tz1 + WALL), y)
    out += wall("SewerWest", "SewerWall", "z", (tz0, tz1), (tx0 - WALL, tx0), y)
    out += wall("SewerEast", "SewerWall", "z", (tz0, tz1), (tx1, tx1 + WALL), y)
    # A gutter of dark water along the middle: a look only.
    out.append(block("Gutter", "SewerWater", (tx0, SEWER, -2.5), (tx1, SEWER + 0.02, -2.1)))
    # The cell: iron bars across the tunnel, with the doorway of the cell door.
    bx = CELL_X[1]
    cz = marker("cellDoor")[2]
    door = (cz - DOOR_WIDTH / 2, cz + DOOR_WIDTH / 2)
    bars = []
    z = tz0 + 0.1
    i = 0
    while z < tz1 - 0.05:
        if not (door[0] - 0.05 < z < door[1] + 0.05):
            i += 1
            bars.append(block(f"Bar{i:02d}", "Bars", (bx - 0.03, SEWER, z - 0.03), (bx + 0.03, SEWER_CEILING, z + 0.03)))
        z += 0.18
    bars.append(block("BarLintel", "Bars", (bx - 0.05, SEWER + DOOR_HEIGHT, door[0]), (bx + 0.05, SEWER + DOOR_HEIGHT + 0.1, door[1])))
    out.append(group("CellBars", bars))
    out.append(block("CellBunk", "Furniture", (tx0, SEWER, tz0), (tx0 + 0.9, SEWER + 0.45, tz0 + 1.9)))
    out.append(ladder("02Ladder", marker("02Ladder"), BASEMENT - SEWER, 0))
    out += [
        {"name": "SewerLamp", "template": "Lamp", "position": vec(6.0, SEWER_CEILING - 0.3, -2.3)},
        {"name": "CellLamp", "template": "Lamp", "position": vec(-4.0, SEWER_CEILING - 0.3, -2.3)},
    ]
    return group("Sewer", out)


def objects():
    return [group("Basement", walls() + floors() + furniture() + lamps()), sewer()]
