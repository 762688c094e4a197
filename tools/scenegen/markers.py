"""Every named spot of the house: where the game's objects go and what its cues watch.

Content modules place their objects by name, `marker("frontDoor")`, rather than by numbers of
their own, so a level designer moves a spot here and everything that stands on it follows.

MARKERS: name -> (x, y, z), on the floor under the thing unless said otherwise.
ZONES: name -> (centre, size) for the trigger volumes.
PATROLS: the girls' routes, each a list of points on the navigation mesh.

Each marker becomes one empty scene object under "/Markers" (see objects()), except the names
in BUILT_ELSEWHERE, which the house builds as part of itself (the ladders, the elevator's floors).
"""

from .common import marker as _marker_object, group
from .house_plan import (BASEMENT, GROUND, UPPER, ROOF, SEWER, HOUSE_X, HOUSE_Z, FRONT_DOOR_Z, SHAFT_X,
                         SHAFT_Z, ROOF_LADDER_X, ROOF_LADDER_Z, HATCH_X, HATCH_Z, GRATE_X, GRATE_Z, CORRIDOR_Z, NORTH_ROOMS_Z, PLAYER_START,
                         WALL)

_shaft = ((SHAFT_X[0] + SHAFT_X[1]) / 2, (SHAFT_Z[0] + SHAFT_Z[1]) / 2)
_west, _east = HOUSE_X
_south, _north = HOUSE_Z

MARKERS = {
    # ---- doors and windows (the centre of the doorway, at its foot)
    "frontDoor": (_west, GROUND, sum(FRONT_DOOR_Z) / 2),
    "diningDoor": (0.7, GROUND, _north),  # the sliding glass door to the garden
    "kitchenDoor": (7.1, GROUND, _north),
    "garageDoor": (7.2, GROUND, CORRIDOR_Z),  # from the corridor; a girl guards it
    "utilityDoor": (0.2, GROUND, CORRIDOR_Z),  # west of the stairs down, which have their own doorway
    "cellarDoor": (2.05, GROUND, CORRIDOR_Z),  # the head of the stairs down
    "garageShutter": (6.0, GROUND, _south),
    "studyDoor": (6.0, UPPER, NORTH_ROOMS_Z),
    "parentsDoor": (-5.6, UPPER, NORTH_ROOMS_Z),
    "bathroomDoor": (4.6, UPPER, CORRIDOR_Z),
    "guestRoomDoor": (0.6, UPPER, CORRIDOR_Z),
    "boxRoomDoor": (3.0, UPPER, -2.6),
    # The kids' room: five doorways, one door of them active each day.
    # The kids' room's doorway, where its door of the day stands.
    "kidsRoomDoor": (-0.6, UPPER, NORTH_ROOMS_Z),
    "bathroomWindow": (_east, UPPER + 0.9, 1.0),  # sill height; the window faces east
    "bathroomBlind": (_east - WALL - 0.05, UPPER + 1.55, 1.0),
    "studyWindow": (6.2, UPPER + 0.9, _north),
    "cellDoor": (-5.4, SEWER, -2.3),
    "sewerGrate": ((GRATE_X[0] + GRATE_X[1]) / 2, BASEMENT, (GRATE_Z[0] + GRATE_Z[1]) / 2),
    "roofHatch": ((HATCH_X[0] + HATCH_X[1]) / 2, ROOF, ROOF_LADDER_Z),
    # ---- the clown
    "clownStart": (-30.0, GROUND, 27.0),  # out of sight at the end of the street
    "clownStreet": (-24.0, GROUND, 2.6),
    "clownSliding": (1.2, GROUND, 13.8),
    "clownRabbit": (13.0, GROUND, 24.5),
    "clownSewer": (-4.4, SEWER, -2.3),
    "clownBathroom": (9.75, GROUND, 1.0),  # at the foot of the bathroom ladder
    "clownLadderTop": (9.75, UPPER + 0.4, 1.0),  # just under the bathroom window
    "clownStudy": (6.2, UPPER + 0.6, 12.35),  # on the study ladder, outside the window
    "ladderBathroom": (9.45, GROUND, 1.0),
    "ladderStudy": (6.2, GROUND, 12.05),
    "trapItem": (-7.6, SEWER, -3.0),  # in the cell
    # ---- the garden
    "rabbitHutch": (11.0, GROUND, 21.0),
    "pool": (-1.0, GROUND, 20.0),
    "pumpShed": (14.0, GROUND, 14.75),
    "waterValve": (15.75, GROUND + 1.1, 14.75),
    # ---- ground floor
    "keyPad": (_west + WALL + 0.02, GROUND + 1.4, 1.5),
    "doorBell": (_east + 0.02, GROUND + 1.45, 11.0),  # round the corner from the kitchen's door
    "doorCodeSign": (-6.5, GROUND + 1.6, _north - WALL - 0.01),
    "television": (-5.5, GROUND, _north - WALL - 0.4),
    "radio": (-8.4, GROUND + 0.8, 8.0),
    "gramophone": (-2.9, GROUND, 11.0),
    "clock": (_west + WALL + 0.02, GROUND + 2.0, 10.0),
    "pendulum": (-2.6, GROUND, 6.4),  # the tall clock by the living room's door
    "ceilingFan": (-5.5, GROUND + 2.95, 8.6),
    "globe": (-8.2, GROUND, 6.5),
    "book": (-5.5, GROUND + 0.45, 9.3),  # on the low table
    "oven": (_east - WALL - 0.35, GROUND, 8.4),
    "fridge": (_east - WALL - 0.4, GROUND, 6.5),
    "fishTank": (4.3, GROUND + 0.9, 11.2),
    "kitchenTap": (5.6, GROUND + 0.95, _north - WALL - 0.3),
    "trashCan": (4.1, GROUND, 6.3),
    "lightSwitch": (-2.11, GROUND + 1.3, 7.9),
    "car": (6.0, GROUND, -0.6),
    "clownsInTheCar": (6.0, GROUND + 0.6, -0.6),
    "endCarExplosion": (6.0, GROUND + 0.8, -0.6),
    "bombSpot": (6.0, GROUND, 1.9),  # on the floor at the car's front
    "generator": (3.9, GROUND, -4.0),
    "fuseBox": (3.1 + 0.02, GROUND + 1.5, 2.8),  # on the garage's west wall
    # ---- upper floor
    "smartphoneDrawer": (-3.03, UPPER + 0.46, 6.2),  # the top drawer of the parents' nightstand
    "toilet": (_east - WALL - 0.4, UPPER, 3.0),
    "bathroomTap": (5.8, UPPER + 0.85, -0.45),
    "bathroomCabinet": (3.1 + 0.02, UPPER + 1.5, 1.6),
    "oldJar": (3.1 + 0.14, UPPER + 1.42, 1.45),  # on the cabinet's shelf
    "pillJarSpot": (3.1 + 0.14, UPPER + 1.42, 1.8),
    "laserAlarm": (1.2, UPPER, 4.8),
    "antenna": (0.0, ROOF, 4.0),
    # ---- basement
    "balloonBox": (-7.8, BASEMENT, 10.6),
    "musicBoxChest": (0.8, BASEMENT, 11.0),
    "toyMobile": (-0.4, GROUND - WALL - 0.05, 8.4),  # hangs from the ceiling
    "fuelBarrel": (8.2, BASEMENT, 10.9),
    "jerryCan1": (-8.3, BASEMENT, 6.4),
    "jerryCan2": (7.9, BASEMENT, 7.0),
    "workbench": (-6.0, BASEMENT, _south + WALL + 0.4),
    "enemySpawn": (6.5, BASEMENT, 9.0),
    "enemyWaypoint1": (-7.2, BASEMENT, 5.2),
    "enemyWaypoint2": (-4.5, BASEMENT, 10.6),
    "enemyWaypoint3": (0.0, BASEMENT, 8.0),
    "enemyWaypoint4": (2.2, BASEMENT, 5.0),
    "enemyWaypoint5": (6.0, BASEMENT, 10.4),
    "enemyWaypoint6": (7.8, BASEMENT, 5.2),
    # ---- ladders and the elevator's floors, built by the house itself
    "01Ladder": (ROOF_LADDER_X, UPPER, ROOF_LADDER_Z),
    "02Ladder": ((GRATE_X[0] + GRATE_X[1]) / 2, SEWER, GRATE_Z[1] + 0.05),
    "0": (_shaft[0], BASEMENT, _shaft[1]),
    "1": (_shaft[0], GROUND, _shaft[1]),
    "2": (_shaft[0], UPPER, _shaft[1]),
    # ---- the start, where the player wakes each day
    "playerStart": (PLAYER_START[0], GROUND, PLAYER_START[2]),
}

# Facing of the spots that face somewhere (Euler degrees; 0 faces north).
ROTATIONS = {
    "frontDoor": (0, 90, 0),
    "doorBell": (0, 90, 0),
    "keyPad": (0, -90, 0),
    "clownStreet": (0, 90, 0),
    "clownSliding": (0, 180, 0),
    "clownRabbit": (0, 180, 0),
    "clownSewer": (0, -90, 0),
    "clownBathroom": (0, -90, 0),
    "clownLadderTop": (0, -90, 0),
    "clownStudy": (0, 180, 0),
    "ladderBathroom": (0, -90, 0),
    "ladderStudy": (0, 180, 0),
    "television": (0, 180, 0),
    "bathroomWindow": (0, 90, 0),
    "bathroomBlind": (0, 90, 0),
}

# Trigger volumes: centre and size.
ZONES = {
    # The patrolling enemy hunts in the basement's north storage rooms.
    "enemyZone": ((0.0, BASEMENT + 1.4, 7.8), (17.6, 2.8, 7.8)),
    # A beam across the upper corridor.
    "laserAlarmBeam": ((1.2, UPPER + 1.0, 4.8), (0.3, 2.0, 1.8)),
    "poolAmbience": ((-1.0, GROUND + 1.5, 20.0), (16.0, 3.0, 12.0)),
}

# The girls' routes, one per girl in the order of the player's enemy list.
PATROLS = {
    "GroundFloorLoop": [(-6.4, GROUND, 0.0), (-6.4, GROUND, 4.8), (-7.4, GROUND, 9.6), (2.4, GROUND, 8.4),
                        (0.7, GROUND, 4.8), (-2.5, GROUND, 4.8)],
    "UpperCorridor": [(-6.6, UPPER, 0.6), (-6.6, UPPER, 4.8), (2.0, UPPER, 4.8), (8.0, UPPER, 4.8)],
    "KitchenDining": [(-0.8, GROUND, 7.2), (1.5, GROUND, 10.6), (6.0, GROUND, 10.4), (7.2, GROUND, 7.0)],
    # She keeps her post on the drive at the garage's shutter and looks west across the front
    # yard, down the drive and east along the house.
    "GarageGuard": [(6.0, GROUND, -6.2), (-4.0, GROUND, -9.0), (6.0, GROUND, -12.0), (12.0, GROUND, -6.5)],
    "GardenPath": [(0.7, GROUND, 14.0), (-6.5, GROUND, 16.5), (-6.5, GROUND, 23.0)],
}

# The ladders and the elevator's floors are the house's own; the car's clowns and its ending
# come with the car (scenegen/flow.py).
BUILT_ELSEWHERE = {"01Ladder", "02Ladder", "0", "1", "2", "clownsInTheCar", "endCarExplosion"}


def marker(name):
    """The position of a named spot; a misspelt name fails the generator at once."""
    return MARKERS[name]


def rotation(name):
    return ROTATIONS.get(name, (0, 0, 0))


def patrol_point_name(route, i):
    return f"{route}{i + 1}"


def objects():
    """The "/Markers" group: one empty object per spot, the zones, and the patrol routes."""
    spots = [_marker_object(n, p, ROTATIONS.get(n)) for n, p in MARKERS.items() if n not in BUILT_ELSEWHERE]
    # A zone's size is in ZONES for the module that gives it its trigger.
    zones = [_marker_object(n, c) for n, (c, _) in ZONES.items()]
    routes = [group(r, [_marker_object(patrol_point_name(r, i), p) for i, p in enumerate(pts)])
              for r, pts in PATROLS.items()]
    return [group("Markers", spots + zones + [group("Patrols", routes)])]
