"""The house's measures: levels, footprint, the lines its walls stand on, stairs and shafts.

Every level module builds from these numbers, so moving a wall line here moves it on every
storey at once. Axes: +x east, +y up, +z north; metres.

Heights that the game's rules rely on:
- indoors is z strictly between -5 and 12 (the rain fades there), so the house spans z -4.8..11.8;
- the street lies west of x = -18, above y = -5; the front door is in the west wall;
- below y = -4.9 the girls lose sight of the player: only the sewer lies there (-6);
- the balloon rises to y = 0, so it waits in the basement (-3).
Storeys are 3 m or more apart: navigation joins stacked floors closer than twice its climb.
"""

WALL = 0.2  # wall and slab thickness

# ---- levels (the top of each walkable floor)
SEWER = -6.0
BASEMENT = -3.0
GROUND = 0.0
UPPER = 3.2
ROOF = 6.4
CEILING = 3.0  # clear height of the storeys above ground: slab under the next floor
BASEMENT_CEILING = GROUND - WALL
SEWER_CEILING = BASEMENT - WALL
PARAPET = 1.1  # round the flat roof

# ---- footprint
HOUSE_X = (-9.0, 9.0)
HOUSE_Z = (-4.8, 11.8)

# Wall lines (the centre of a 0.2 m wall) shared by every storey.
NORTH_ROOMS_Z = 5.8  # between the north rooms and the corridor / hall
CORRIDOR_Z = 3.8  # between the corridor and the south rooms
HALL_X = -3.5  # east side of the hall (and landing)
WEST_ROOMS_X = -2.0  # living | dining, parents | kids
EAST_ROOMS_X = 3.5  # dining | kitchen, kids | study
GARAGE_X = 3.0  # utility | garage, guest room | bathroom

# ---- openings
DOOR_HEIGHT = 2.3  # the character stands 2.08 m with its skin, 2.38 m lifted over a step
DOOR_WIDTH = 1.4  # navigation keeps agents 0.5 m from walls: the mover's 0.4 and its skin
WINDOW_SILL = 0.9
WINDOW_TOP = 2.2

FRONT_DOOR_Z = (1.9, 3.3)  # in the west wall of the hall

# ---- stairs: every rise within the mover's step (0.3) and the navigation's climb (0.4)
RISE = 0.2
TREAD = 0.28

# Up from the hall to the landing, along the hall's east wall, northwards.
UP_STAIRS_X = (-5.3, -3.6)
UP_STAIRS_START_Z = -3.4
UP_STEPS = round((UPPER - GROUND) / RISE) - 1  # the last rise is the landing
UP_STAIRS_END_Z = UP_STAIRS_START_Z + UP_STEPS * TREAD

# Down from the utility room to the basement hall, southwards.
DOWN_STAIRS_X = (1.2, 2.9)
DOWN_STAIRS_START_Z = 3.0
DOWN_STEPS = round((GROUND - BASEMENT) / RISE) - 1  # the last rise is the basement floor
DOWN_STAIRS_END_Z = DOWN_STAIRS_START_Z - DOWN_STEPS * TREAD

# ---- the elevator shaft: basement, ground and upper floor; its doors face the corridor
SHAFT_X = (-3.4, -1.2)
SHAFT_Z = (1.5, CORRIDOR_Z - WALL / 2)
SHAFT_DOOR_X = (-3.0, -1.6)  # the lift's templates (LiftDoors, LiftCar) are sized to the shaft and this doorway

# ---- the roof hatch, over the landing's north-west corner. Its ladder stands against the north
# wall and the climber faces north: a player who wakes facing north walks straight into a ladder
# that faces the same way.
ROOF_LADDER_X = -8.0
ROOF_LADDER_Z = NORTH_ROOMS_Z - WALL / 2 - 0.05
HATCH_X = (ROOF_LADDER_X - 0.7, ROOF_LADDER_X + 0.7)
HATCH_Z = (NORTH_ROOMS_Z - WALL / 2 - 1.2, NORTH_ROOMS_Z - WALL / 2)

# ---- the sewer: a tunnel under the south of the house, from the boiler room's grate westwards
GRATE_X = (6.3, 7.7)
GRATE_Z = (-2.9, -1.5)
TUNNEL_X = (-8.6, 8.4)
TUNNEL_Z = (-3.6, -1.0)
CELL_X = (-8.6, -5.4)  # at the west end of the tunnel, behind bars

# ---- outdoors
LOT_X = (-18.0, 20.0)  # the fenced lot round the house
LOT_Z = (-14.0, 30.0)
STREET_X = (-32.0, -18.0)  # west of the lot: pavement, road and the far kerb
STREET_Z = (-14.0, 30.0)
FENCE_HEIGHT = 2.0
GATE_Z = (1.6, 3.6)  # the garden gate to the street, level with the front door

# The player starts in the front yard, facing north along the path, the house on the right.
PLAYER_START = (-13.0, 0.08, -9.0)


def inner(lo, hi):
    """The clear span between two wall lines."""
    return (lo + WALL / 2, hi - WALL / 2)
