"""The two other threats: the hunter who walks the basement's storage rooms and kills whoever
he catches inside his zone, the laser alarm across the upper corridor, and the clown with the
scene controller that places it on its cues.
"""

from scenegen.common import renderer, vec
from scenegen.enemies import part, HIP, HIP_SPACING, TORSO, SHOULDER_DROP, SHOULDER_SPACING, ARM, HEAD
from scenegen.markers import marker, ZONES

WAYPOINTS = [f"enemyWaypoint{i}" for i in range(1, 7)]
IGNORE_RAYCAST = 2  # triggers never stop the player's aim


def humanoid(skin, clothes, head_extra=(), torso_size=(0.4, TORSO, 0.24)):
    shoulder = TORSO - SHOULDER_DROP
    head = part("Head", (0, TORSO, 0), boxes=[("HeadBox", (0, HEAD / 2, 0), (HEAD, HEAD, HEAD), skin)]
                + [(n, (x, y + HEAD / 2, z), s, m) for n, (x, y, z), s, m in head_extra])
    arm = lambda side, x: part(side + "Arm", (x, shoulder, 0), boxes=[
        (side + "ArmBox", (0, -ARM / 2, 0), (0.1, ARM, 0.1), skin),
        (side + "Sleeve", (0, -0.2, 0), (0.13, 0.4, 0.13), clothes)])
    torso = part("Torso", (0, 0, 0), [head, arm("Left", -SHOULDER_SPACING), arm("Right", SHOULDER_SPACING)],
                 boxes=[("TorsoBox", (0, TORSO / 2, 0), torso_size, clothes)])
    leg = lambda side, x: part(side + "Leg", (x, 0, 0), boxes=[
        (side + "LegBox", (0, -HIP / 2, 0), (0.14, HIP, 0.14), clothes)])
    return part("Hips", (0, HIP, 0), [torso, leg("Left", -HIP_SPACING), leg("Right", HIP_SPACING)])


def hunter():
    start = marker(WAYPOINTS[0])
    eyes = [("EyeLeft", (-0.05, 0.03, 0.121), (0.04, 0.02, 0.01), "ExclamaRed"),
            ("EyeRight", (0.05, 0.03, 0.121), (0.04, 0.02, 0.01), "ExclamaRed")]
    return {
        "name": "Hunter",
        "position": vec(*start),
        "components": [
            {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1, "minDistance": 2,
                                               "maxDistance": 25, "volume": 1}},
            {"type": "NavMeshAgent", "fields": {"speed": 1, "acceleration": 12, "angularSpeed": 300,
                                                "radius": 0.35, "height": 1.9}},
            {"type": "Enemy", "fields": {
                "points": [f"/Markers/{w}" for w in WAYPOINTS], "playerT": "/Player",
                "screamSound": "enemyScream"}},
        ],
        "children": [
            {"name": "Model", "scale": vec(1.08, 1.08, 1.08),
             "components": [{"type": "Animator", "fields": {"defaultState": "walk", "states": [
                 {"name": "walk", "clip": "HunterWalk"},
                 {"name": "run", "clip": "HunterRun"},
                 {"name": "scream", "clip": "HunterScream", "loop": False},
                 {"name": "attack", "clip": "HunterAttack", "loop": False},
             ]}}],
             "children": [humanoid("HunterSkin", "HunterSuit", eyes)]},
        ],
    }


def trigger(name, zone, components, children=()):
    centre, size = ZONES[zone]
    return {"name": name, "layer": IGNORE_RAYCAST, "position": vec(*centre),
            "components": [{"type": "BoxCollider", "fields": {"size": vec(*size), "isTrigger": True}}]
            + components, "children": list(children)}


def objects():
    zone = trigger("HunterZone", "enemyZone", [{"type": "PlayerLocationWatchDog", "fields": {"enemy": "/Hunter"}}])
    _, (sx, sy, sz) = ZONES["laserAlarmBeam"]
    beams = [{"name": f"Beam{i + 1}", "position": vec(0, -sy / 2 + 0.25 + 0.45 * i, 0),
              "scale": vec(0.02, 0.02, sz), "components": [renderer("Cube", "LaserRed")]} for i in range(4)]
    alarm = trigger("LaserAlarm", "laserAlarmBeam", [
        {"type": "AudioSource", "fields": {"playOnAwake": False, "clip": "laserAlarm", "spatialBlend": 0.6,
                                           "minDistance": 4, "maxDistance": 40, "volume": 0.9}},
        {"type": "lazerAlarm"}], beams)
    return [hunter(), zone, alarm]
