"""The upper floor and the roof: the landing with the stairs' head and the roof ladder, the
corridor of the laser alarm, the parents' bedroom, the kids' room (its door changes daily), the
study, the bathroom, a guest room and a box room; the flat roof with its parapet.

  z 11.8 +-----------+-----------+-----------+
         | parents'  |  kids'    |  study    |    north: the garden
    5.8  +[L]- --+---- ----------+---  ------+    [L] the roof ladder
         | landing   |  corridor (laser)      |
    3.8  | (stairs   +-[lift]-+ guest -+bath--+
         |  head)    | guest room      | bath |
  z -4.8 +-----------+-----------------+ box  +
       x -9        -3.5                3.0    9
"""

from .common import block, group, ladder, outer_wall, slab_holes, vec, wall
from .house_templates import moon_spill
from .house_ground import UP_HOLE, SHAFT_HOLE, window, door, line, shaft_walls
from .house_plan import *  # noqa: F401,F403  the measures
from .markers import marker

Y = (UPPER, UPPER + CEILING)
HATCH_HOLE = (HATCH_X[0], HATCH_X[1], HATCH_Z[0], HATCH_Z[1])
BATH_SOUTH_Z = -0.8  # between the bathroom and the box room


def walls():
    x0, x1 = HOUSE_X
    z0, z1 = HOUSE_Z
    out = []
    out += outer_wall("WallSouthUp", "x", (x0, x1), z0, z0 + WALL, Y,
                      [window(-5.6, -4.4), window(-0.6, 0.6), window(5.4, 6.6)])
    out += outer_wall("WallNorthUp", "x", (x0, x1), z1, z1 - WALL, Y,
                      [window(-8.4, -7.2), window(-3.6, -2.4), window(0.2, 1.4), window(5.6, 6.8)])
    out += outer_wall("WallWestUp", "z", (z0 + WALL, z1 - WALL), x0, x0 + WALL, Y,
                      [window(1.0, 2.2), window(8.4, 9.6)])
    out += outer_wall("WallEastUp", "z", (z0 + WALL, z1 - WALL), x1, x1 - WALL, Y,
                      [window(-3.2, -2.0), window(0.4, 1.6), window(8.4, 9.6)])
    out += wall("NorthRoomsWallUp", "Partition", "x", (x0 + WALL, x1 - WALL), line(NORTH_ROOMS_Z), Y,
                [door(marker("parentsDoor")[0]), door(marker("kidsRoomDoor")[0]), door(marker("studyDoor")[0])])
    out += wall("CorridorWallUp", "Partition", "x", (HALL_X + WALL / 2, x1 - WALL), line(CORRIDOR_Z), Y,
                [(SHAFT_DOOR_X[0], SHAFT_DOOR_X[1], DOOR_HEIGHT), door(marker("guestRoomDoor")[0]),
                 door(marker("bathroomDoor")[0])])
    out += wall("LandingWall", "Partition", "z", (z0 + WALL, CORRIDOR_Z + WALL / 2), line(HALL_X), Y)
    out += wall("ParentsKidsWall", "Partition", "z", (NORTH_ROOMS_Z + WALL / 2, z1 - WALL), line(WEST_ROOMS_X), Y)
    out += wall("KidsStudyWall", "Partition", "z", (NORTH_ROOMS_Z + WALL / 2, z1 - WALL), line(EAST_ROOMS_X), Y)
    out += wall("BathroomWall", "Partition", "z", (z0 + WALL, CORRIDOR_Z - WALL / 2), line(GARAGE_X), Y,
                [door(marker("boxRoomDoor")[2])])
    out += wall("BoxRoomWall", "Partition", "x", (GARAGE_X + WALL / 2, x1 - WALL), line(BATH_SOUTH_Z), Y)
    out += shaft_walls("ShaftUp", Y)
    return out


def floors():
    x0, x1 = HOUSE_X
    z0, z1 = HOUSE_Z
    y = (UPPER - WALL, UPPER)
    holes = [UP_HOLE, SHAFT_HOLE]
    out = []
    out += slab_holes("FloorLanding", "Floor", (x0, HALL_X), (z0, NORTH_ROOMS_Z), y, holes)
    out += slab_holes("FloorCorridorUp", "Floor", (HALL_X, x1), (CORRIDOR_Z, NORTH_ROOMS_Z), y)
    out += slab_holes("FloorNorthRooms", "Floor", (x0, x1), (NORTH_ROOMS_Z, z1), y)
    out += slab_holes("FloorGuestRoom", "Floor", (HALL_X, GARAGE_X), (z0, CORRIDOR_Z), y, holes)
    out += slab_holes("FloorBathroom", "TileFloor", (GARAGE_X, x1), (BATH_SOUTH_Z, CORRIDOR_Z), y)
    out += slab_holes("FloorBoxRoom", "Floor", (GARAGE_X, x1), (z0, BATH_SOUTH_Z), y)
    out += slab_holes("CeilingUp", "Ceiling", (x0 + WALL, x1 - WALL), (z0 + WALL, z1 - WALL),
                      (UPPER + CEILING - 0.02, UPPER + CEILING), [HATCH_HOLE])
    rails = [
        block("StairRailWest", "Railing", (UP_STAIRS_X[0] - 0.12, UPPER, UP_STAIRS_START_Z - 0.12),
              (UP_STAIRS_X[0], UPPER + 1.0, UP_STAIRS_END_Z)),
        block("StairRailSouth", "Railing", (UP_STAIRS_X[0], UPPER, UP_STAIRS_START_Z - 0.12),
              (UP_STAIRS_X[1], UPPER + 1.0, UP_STAIRS_START_Z)),
    ]
    return out + rails


def furniture():
    u = UPPER
    return [
        # landing
        block("LandingChest", "DarkFurniture", (-8.8, u, -1.6), (-8.3, u + 0.9, -0.2)),
        # parents' bedroom: the bed's head against the north wall, a nightstand each side
        block("ParentsBed", "Bedding", (-6.4, u, 9.6), (-4.6, u + 0.55, 11.6)),
        block("ParentsHeadboard", "DarkFurniture", (-6.5, u, 11.5), (-4.5, u + 1.1, 11.6)),
        block("NightstandEast", "DarkFurniture", (-4.3, u, 11.0), (-3.5, u + 0.6, 11.6)),
        block("NightstandWest", "DarkFurniture", (-7.5, u, 11.0), (-6.7, u + 0.6, 11.6)),
        block("Wardrobe", "DarkFurniture", (-8.8, u, 6.2), (-8.2, u + 2.1, 8.0)),
        # kids' room
        block("KidsBedWest", "Bedding", (-0.2, u, 9.8), (0.8, u + 0.45, 11.6)),
        block("KidsBedEast", "Bedding", (1.8, u, 9.8), (2.8, u + 0.45, 11.6)),
        block("Dresser", "DarkFurniture", (2.2, u, 6.1), (3.3, u + 0.9, 6.6)),
        # study
        block("Desk", "DarkFurniture", (7.4, u + 0.7, 9.8), (8.8, u + 0.76, 11.0)),
        block("DeskLegs", "DarkFurniture", (8.2, u, 9.9), (8.7, u + 0.7, 10.9)),
        block("StudyShelf", "DarkFurniture", (8.4, u, 6.2), (8.8, u + 2.0, 8.0)),
        block("StudyArmchair", "Upholstery", (4.0, u, 10.4), (4.9, u + 0.5, 11.3)),
        # bathroom
        block("Bathtub", "Porcelain", (6.8, u, -0.6), (8.8, u + 0.55, 0.2)),
        block("SinkCabinet", "Furniture", (5.4, u, -0.6), (6.2, u + 0.8, -0.2)),
        # The wall cabinet: open shelves for the old jar, a door to come.
        block("CabinetShelf", "Furniture", (3.1, u + 1.38, 1.2), (3.4, u + 1.42, 2.0)),
        block("CabinetTop", "Furniture", (3.1, u + 2.0, 1.2), (3.4, u + 2.04, 2.0)),
        block("CabinetBottom", "Furniture", (3.1, u + 1.0, 1.2), (3.4, u + 1.04, 2.0)),
        block("CabinetSideSouth", "Furniture", (3.1, u + 1.0, 1.16), (3.4, u + 2.04, 1.2)),
        block("CabinetSideNorth", "Furniture", (3.1, u + 1.0, 2.0), (3.4, u + 2.04, 2.04)),
        # guest room and box room
        block("GuestBed", "Bedding", (-0.8, u, -4.6), (1.0, u + 0.5, -2.6)),
        block("GuestWardrobe", "DarkFurniture", (2.3, u, -4.6), (2.9, u + 2.0, -3.4)),
        block("Boxes1", "Shed", (6.0, u, -4.6), (7.2, u + 0.8, -3.6)),
        block("Boxes2", "Shed", (7.6, u, -4.4), (8.6, u + 1.3, -3.2)),
        block("Boxes3", "Shed", (4.0, u, -1.6), (4.8, u + 0.6, -1.0)),
    ]


def glass():
    z0, z1 = HOUSE_Z
    x0, x1 = HOUSE_X
    t, a, b = 0.04, UPPER + WINDOW_SILL, UPPER + WINDOW_TOP
    out = []
    for i, (wa, wb) in enumerate(((-5.6, -4.4), (-0.6, 0.6), (5.4, 6.6))):
        out.append(block(f"PaneSouth{i + 1}", "Glass", (wa, a, z0 + 0.1 - t / 2), (wb, b, z0 + 0.1 + t / 2)))
    for i, (wa, wb) in enumerate(((-8.4, -7.2), (-3.6, -2.4), (0.2, 1.4), (5.6, 6.8))):
        out.append(block(f"PaneNorth{i + 1}", "Glass", (wa, a, z1 - 0.1 - t / 2), (wb, b, z1 - 0.1 + t / 2)))
    for i, (wa, wb) in enumerate(((1.0, 2.2), (8.4, 9.6))):
        out.append(block(f"PaneWest{i + 1}", "Glass", (x0 + 0.1 - t / 2, a, wa), (x0 + 0.1 + t / 2, b, wb)))
    # The bathroom window (east, z 0.4..1.6) is left open for the openable that takes its place.
    for i, (wa, wb) in enumerate(((-3.2, -2.0), (8.4, 9.6))):
        out.append(block(f"PaneEast{i + 1}", "Glass", (x1 - 0.1 - t / 2, a, wa), (x1 - 0.1 + t / 2, b, wb)))
    return out


def lamps():
    top = UPPER + CEILING - 0.3
    return [
        {"name": "LandingLamp", "template": "Lamp", "position": vec(-6.4, top, 2.4)},
        {"name": "CorridorLamp", "template": "Lamp", "position": vec(5.0, top, 4.8)},
        {"name": "BedsideLamp", "template": "Lamp", "position": vec(-3.9, UPPER + 0.85, 11.3)},
        {"name": "StudyLamp", "template": "Lamp", "position": vec(8.3, UPPER + 1.2, 10.6)},
        moon_spill("MoonKids", (0.8, UPPER + 1.6, 11.0)),
        moon_spill("MoonParents", (-7.8, UPPER + 1.6, 11.0)),
        moon_spill("MoonBathroom", (8.4, UPPER + 1.6, 1.0)),
        moon_spill("MoonGuest", (0.0, UPPER + 1.6, -4.1)),
    ]


def roof():
    x0, x1 = HOUSE_X
    z0, z1 = HOUSE_Z
    y = (ROOF - WALL, ROOF)
    out = slab_holes("RoofDeck", "Roof", (x0, x1), (z0, z1), y, [HATCH_HOLE])
    top = (ROOF, ROOF + PARAPET)
    out += wall("ParapetSouth", "Wall", "x", (x0, x1), (z0, z0 + WALL), top)
    out += wall("ParapetNorth", "Wall", "x", (x0, x1), (z1 - WALL, z1), top)
    out += wall("ParapetWest", "Wall", "z", (z0 + WALL, z1 - WALL), (x0, x0 + WALL), top)
    out += wall("ParapetEast", "Wall", "z", (z0 + WALL, z1 - WALL), (x1 - WALL, x1), top)
    # A low frame round the hatch, open on the north where the climber steps off.
    hx0, hx1, hz0, hz1 = HATCH_HOLE
    out += [
        block("HatchFrameWest", "Metal", (hx0 - 0.1, ROOF, hz0 - 0.1), (hx0, ROOF + 0.25, hz1)),
        block("HatchFrameEast", "Metal", (hx1, ROOF, hz0 - 0.1), (hx1 + 0.1, ROOF + 0.25, hz1)),
        block("HatchFrameSouth", "Metal", (hx0, ROOF, hz0 - 0.1), (hx1, ROOF + 0.25, hz0)),
        block("Chimney", "Wall", (3.0, ROOF, 8.0), (4.0, ROOF + 1.6, 9.0)),
    ]
    # Against the landing's north wall, up through the hatch; the climber faces the wall.
    out.append(ladder("01Ladder", marker("01Ladder"), ROOF - UPPER, 0))
    return group("Roof", out)


def objects():
    return [group("UpperFloor", walls() + floors() + furniture() + glass() + lamps()), roof()]
