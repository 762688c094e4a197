"""The watching girls: five girls on the house's five patrol routes, and the suspense player.

The girl is a hand-written template, scenes/templates/Girl.json (a pale figure in a white dress
with long dark hair, on the humanoid figure the girls' clips move), with her cone of sight, the
exclamation mark and the death effect beside it (GirlVisionCone, GirlExclama, GirlDeathFx); each
placed girl adds her own patrol.

Which girls watch is the player's choice of difficulty: the player activates the first 1, 2, 4
or 5 entries of its `enemies` list, /Enemies/Girl1 to Girl5, in the order of ROUTES.
"""

import math

from scenegen.common import group, place, renderer, vec
from scenegen.markers import PATROLS, patrol_point_name

# The routes are the house's patrol markers: each girl starts on her route's first point and
# walks the others. Girl1 to Girl5 in the order the player activates them by difficulty.
ROUTES = [
    ("Girl1", "GroundFloorLoop", "Loop"),
    ("Girl2", "UpperCorridor", "Rewind"),
    ("Girl3", "KitchenDining", "Loop"),
    # The guard keeps her post by the garage door and turns from one way to another.
    ("Girl4", "GarageGuard", "FacingOnly"),
    ("Girl5", "GardenPath", "Rewind"),
]

# Where the guard looks besides down the corridor: into the garage, and east along the corridor.
GUARD_LOOKS = [("GuardLookGarage", (7.2, 0.0, 1.5)), ("GuardLookEast", (8.6, 0.0, 4.9))]


# ---- the humanoid figure as the clips expect it (default proportions), for figures still built
# here: the front scenes' clown (threats.clown_figure)

HIP, HIP_SPACING, TORSO, SHOULDER_DROP, SHOULDER_SPACING, ARM, HEAD = 0.9, 0.11, 0.58, 0.04, 0.26, 0.64, 0.24


def part(name, position, children=(), boxes=()):
    return {"name": name, "position": vec(*position),
            "children": [
                {"name": bname, "position": vec(*bpos), "scale": vec(*bsize),
                 "components": [renderer("Cube", material)]}
                for bname, bpos, bsize, material in boxes
            ] + list(children)}


def girl(name, route, kind):
    points = PATROLS[route]
    start, first = points[0], points[1]
    targets = [f"/Markers/Patrols/{route}/{patrol_point_name(route, i)}" for i in range(1, len(points))]
    if kind == "FacingOnly":
        targets += [f"/Enemies/GuardLooks/{n}" for n, _ in GUARD_LOOKS]
    # Facing her first point: a positive yaw turns +z towards +x.
    yaw = math.degrees(math.atan2(first[0] - start[0], first[2] - start[2]))
    # The template leaves her patrol to each placed girl: her route is her own.
    return place("Girl", name, position=vec(*start), rotation=vec(0, yaw, 0),
                 components=[{"type": "Sightline::EnemyPatrol", "fields": {
                     "type": kind, "wait_time": 2, "patrol_targets": targets}}])


def suspense_player():
    return {
        "name": "Suspense",
        "components": [
            {"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 0.8}},
            {"type": "suspense", "fields": {"audios": ["suspenseStab", "suspenseBreath", "suspenseMusicBox"]}},
        ],
    }


def objects():
    looks = group("GuardLooks", [{"name": n, "position": vec(*p)} for n, p in GUARD_LOOKS])
    return [
        group("Enemies", [girl(*r) for r in ROUTES] + [looks]),
        suspense_player(),
    ]
