"""The watching girls: five girls on the house's five patrol routes, the girl template
(a pale figure in a white dress with long dark hair, on the humanoid figure the girls' clips
move), her cone of sight, the exclamation mark, the death effect and the suspense player.

Which girls watch is the player's choice of difficulty: the player activates the first 1, 2, 4
or 5 entries of its `enemies` list, /Enemies/Girl1 to Girl5, in the order of ROUTES.
"""

import math

from scenegen.common import group, renderer, vec
from scenegen.markers import PATROLS, patrol_point_name

EYE = 1.45  # her eye over her feet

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


# ---- the figure, as the humanoid clips expect it (default proportions; the model is scaled)

HIP, HIP_SPACING, TORSO, SHOULDER_DROP, SHOULDER_SPACING, ARM, HEAD = 0.9, 0.11, 0.58, 0.04, 0.26, 0.64, 0.24
MODEL_SCALE = 0.92  # about 1.58 m


def part(name, position, children=(), boxes=()):
    return {"name": name, "position": vec(*position),
            "children": [
                {"name": bname, "position": vec(*bpos), "scale": vec(*bsize),
                 "components": [renderer("Cube", material)]}
                for bname, bpos, bsize, material in boxes
            ] + list(children)}


def figure():
    shoulder = TORSO - SHOULDER_DROP
    hair = [
        # Long and straight down her back, to the waist.
        ("HairBack", (0, -0.12, -0.125), (0.28, 0.62, 0.06), "GirlLongHair"),
        ("HairTop", (0, 0.245, 0), (0.27, 0.05, 0.27), "GirlLongHair"),
        ("HairLeft", (-0.135, -0.02, 0.0), (0.035, 0.42, 0.25), "GirlLongHair"),
        ("HairRight", (0.135, -0.02, 0.0), (0.035, 0.42, 0.25), "GirlLongHair"),
        # Strands hanging over her face: only a strip of pale skin shows between them.
        ("HairFaceLeft", (-0.065, 0.06, 0.125), (0.1, 0.32, 0.02), "GirlLongHair"),
        ("HairFaceRight", (0.07, 0.04, 0.125), (0.09, 0.36, 0.02), "GirlLongHair"),
    ]
    head = part("Head", (0, TORSO, 0), boxes=[("HeadBox", (0, HEAD / 2, 0), (HEAD, HEAD, HEAD), "GirlSkin")]
                + [(n, (x, y + HEAD / 2, z), s, m) for n, (x, y, z), s, m in hair])
    arm = lambda side, x: part(side + "Arm", (x, shoulder, 0), boxes=[
        (side + "ArmBox", (0, -ARM / 2, 0), (0.085, ARM, 0.085), "GirlSkin"),
        (side + "Sleeve", (0, -0.1, 0), (0.12, 0.2, 0.12), "GirlWhiteDress")])
    torso = part("Torso", (0, 0, 0), [head, arm("Left", -SHOULDER_SPACING), arm("Right", SHOULDER_SPACING)],
                 boxes=[("TorsoBox", (0, TORSO / 2, 0), (0.34, TORSO, 0.2), "GirlWhiteDress")])
    leg = lambda side, x: part(side + "Leg", (x, 0, 0), boxes=[
        (side + "LegBox", (0, -HIP / 2, 0), (0.1, HIP, 0.1), "GirlSkin")])
    # The dress falls from the hips to below the knees, wider at the hem.
    skirt = [("SkirtUpper", (0, -0.18, 0), (0.4, 0.36, 0.26), "GirlWhiteDress"),
             ("SkirtHem", (0, -0.52, 0), (0.5, 0.34, 0.34), "GirlWhiteDress")]
    hips = part("Hips", (0, HIP, 0), [torso, leg("Left", -HIP_SPACING), leg("Right", HIP_SPACING)], boxes=skirt)
    return hips


def girl_template():
    steps = {
        "audioSource": ".",
        "walkClips": ["girlWalk1", "girlWalk2", "girlWalk3", "girlWalk4"],
        "runClips": ["girlRun1", "girlRun2", "girlRun3"],
        "animator": "./Model",
    }
    return {
        "name": "Girl",
        "active": False,
        "components": [
            # Her steps carry through the house: heard well before she comes round a corner.
            {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1, "minDistance": 2,
                                               "maxDistance": 22, "volume": 0.9}},
            {"type": "NavMeshAgent", "fields": {"speed": 1.1, "acceleration": 10, "angularSpeed": 240,
                                                "radius": 0.3, "height": 1.6, "stoppingDistance": 0}},
            {"type": "Sightline::Enemy", "fields": {"move_speed": 1.1, "rotate_speed": 150, "use_pathfind": True}},
            {"type": "Sightline::EnemyLOS", "fields": {
                "vision_angle": 60, "vision_range": 7, "vision_height": 1, "vision_depth": 2.5, "touch_range": 1,
                "detect_time": 1, "alerted_time": 3, "follow_time": 10, "eye": "./Eye",
                "vision_prefab": {"template": "GirlVisionCone"}}},
            {"type": "Sightline::EnemyFollow", "fields": {"speed_mult": 2.4, "memory_duration": 4}},
            {"type": "Sightline::EnemyDemo", "fields": {"exclama_prefab": {"template": "GirlExclama"},
                                                        "death_fx_prefab": {"template": "GirlDeathFx"},
                                                        "playerT": "/Player"}},
            {"type": "CharacterFootstepAudio", "fields": steps},
        ],
        "children": [
            {"name": "Eye", "position": vec(0, EYE, 0.1)},
            {"name": "Model", "scale": vec(MODEL_SCALE, MODEL_SCALE, MODEL_SCALE),
             "components": [{"type": "Animator", "fields": {"defaultState": "Chase", "states": [
                 {"name": "Idle", "clip": "GirlIdle"},
                 {"name": "Chase", "clip": "GirlWalk"},
                 {"name": "Run", "clip": "GirlRun"},
                 {"name": "Hit", "clip": "GirlHit", "loop": False},
             ]}}],
             "children": [figure()]},
        ],
    }


def vision_cone_template():
    # Cast at her eye, drawn just above the floor: her gaze is a faint pool of light ahead of her.
    return {
        "name": "GirlVisionCone",
        "components": [
            {"type": "Sightline::EnemyVision", "fields": {"precision": 24, "refresh_rate": 0.15,
                                                          "draw_height": -(EYE - 0.04)}},
            renderer("Quad", "VisionConeLight"),
        ],
    }


def exclama_template():
    return {
        "name": "GirlExclama",
        "position": vec(0, 1.95, 0),
        "components": [{"type": "SelfDestruct", "fields": {"lifetime": 1.5}}],
        "children": [
            {"name": "Bar", "position": vec(0, 0.2, 0), "scale": vec(0.06, 0.26, 0.06),
             "components": [renderer("Cube", "ExclamaRed")]},
            {"name": "Dot", "position": vec(0, 0, 0), "scale": vec(0.07, 0.07, 0.07),
             "components": [renderer("Cube", "ExclamaRed")]},
        ],
    }


def death_fx_template():
    shards = [((0.2, 0.1, 0), (0.12, 0.12, 0.12)), ((-0.15, 0.3, 0.1), (0.1, 0.1, 0.1)),
              ((0, 0.5, -0.2), (0.14, 0.14, 0.14)), ((0.1, -0.2, 0.15), (0.09, 0.09, 0.09))]
    return {
        "name": "GirlDeathFx",
        "components": [{"type": "SelfDestruct", "fields": {"lifetime": 3}}],
        "children": [{"name": f"Shard{i + 1}", "position": vec(*p), "scale": vec(*s),
                      "components": [renderer("Cube", "GirlDeathFx")]} for i, (p, s) in enumerate(shards)],
    }


def templates():
    return {
        "Girl": girl_template(),
        "GirlVisionCone": vision_cone_template(),
        "GirlExclama": exclama_template(),
        "GirlDeathFx": death_fx_template(),
    }


def girl(name, route, kind):
    points = PATROLS[route]
    start, first = points[0], points[1]
    targets = [f"/Markers/Patrols/{route}/{patrol_point_name(route, i)}" for i in range(1, len(points))]
    if kind == "FacingOnly":
        targets += [f"/Enemies/GuardLooks/{n}" for n, _ in GUARD_LOOKS]
    # Facing her first point: a positive yaw turns +z towards +x.
    yaw = math.degrees(math.atan2(first[0] - start[0], first[2] - start[2]))
    return {"name": name, "template": "Girl", "position": vec(*start), "rotation": vec(0, yaw, 0),
            # The template leaves her patrol to each placed girl: her route is her own.
            "components": [{"type": "Sightline::EnemyPatrol", "fields": {
                "type": kind, "wait_time": 2, "patrol_targets": targets}}]}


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
