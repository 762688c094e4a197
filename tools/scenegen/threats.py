"""The two other threats: the hunter who walks the basement's storage rooms and kills whoever
he catches inside his zone, the laser alarm across the upper corridor, and the clown with the
scene controller that places it on its cues.

The hunter and the clown are hand-written templates (scenes/templates/Hunter.json, Clown.json)
placed here with this house's waypoints and ladder. The clown's figure is still built here for
the front scenes (tools/make_front_scenes.py).
"""

from scenegen.common import override, place, renderer, vec
from scenegen.enemies import part, HIP, HIP_SPACING, TORSO, SHOULDER_DROP, SHOULDER_SPACING, ARM, HEAD
from scenegen.markers import marker, ZONES

WAYPOINTS = [f"enemyWaypoint{i}" for i in range(1, 7)]
IGNORE_RAYCAST = 2  # triggers never stop the player's aim


# The front scenes' clown; the game scene's figures are in their templates.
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
    """The hunter (scenes/templates/Hunter.json) at the first of his waypoints, walking them all."""
    return place("Hunter", position=vec(*marker(WAYPOINTS[0])), overrides=[
        override(fields={"Enemy": {"points": [f"/Markers/{w}" for w in WAYPOINTS]}})])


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
    return [hunter(), zone, alarm] + clown_objects()


# ---- the clown and the scene's cues

CLOWN_CLIPS = ["Idle", "IdleLadder", "Chase", "Climb", "Hit", "HitLadder"]


def clown_figure():
    """Hunched, in a baggy suit, a white face with a red nose and tufts of orange hair."""
    face = [
        ("Nose", (0, 0.0, 0.135), (0.065, 0.06, 0.06), "ClownNose"),
        ("HairLeft", (-0.15, 0.06, -0.02), (0.08, 0.12, 0.18), "ClownHair"),
        ("HairRight", (0.15, 0.06, -0.02), (0.08, 0.12, 0.18), "ClownHair"),
        # Deep black sockets with a pinpoint of red in each: it watches you from the dark.
        ("EyeLeft", (-0.055, 0.045, 0.121), (0.05, 0.065, 0.01), "GirlLongHair"),
        ("EyeRight", (0.055, 0.045, 0.121), (0.05, 0.065, 0.01), "GirlLongHair"),
        ("PupilLeft", (-0.055, 0.04, 0.127), (0.014, 0.014, 0.004), "ExclamaRed"),
        ("PupilRight", (0.055, 0.04, 0.127), (0.014, 0.014, 0.004), "ExclamaRed"),
        # A grin too wide for the face, its corners turned up, apart from the nose.
        ("Grin", (0, -0.075, 0.121), (0.17, 0.022, 0.01), "ClownNose"),
        ("GrinLeft", (-0.092, -0.06, 0.121), (0.024, 0.045, 0.01), "ClownNose"),
        ("GrinRight", (0.092, -0.06, 0.121), (0.024, 0.045, 0.01), "ClownNose"),
        ("Ruff", (0, -0.13, 0), (0.36, 0.05, 0.3), "ClownRuff"),
    ]
    return humanoid("ClownFace", "ClownSuit", face, torso_size=(0.46, TORSO, 0.3))


def clown():
    """The clown (scenes/templates/Clown.json) at its start, climbing this house's ladders."""
    return place("Clown", position=vec(*marker("clownStart")), rotation=vec(0, 90, 0), overrides=[
        override(fields={"Clown": {"ladderTop": "/Markers/clownLadderTop"}})])


def clip_player(default):
    return {"type": "Animation", "fields": {"clip": "Clown" + default, "playAutomatically": True,
                                            "clips": [{"name": n, "clip": "Clown" + n} for n in CLOWN_CLIPS]}}


def cell_door():
    from scenegen.openables import hinged_door, _W, _H
    from scenegen.house_plan import CELL_X, DOOR_WIDTH, SEWER
    cz = marker("cellDoor")[2]
    mark = {"hinge": (CELL_X[1], SEWER, cz - DOOR_WIDTH / 2 + 0.02), "yaw": 0, "width": _W, "height": _H}
    door = hinged_door("CellDoor", mark)
    # Iron bars, not wood; the player swings it open to reach the teddy and the trap slams it.
    leaf = door["children"][0]
    for child in leaf["children"]:
        if child["name"].startswith("Panel"):
            child["components"] = [renderer("Cube", "IronBars")]
    leaf["components"] = [c for c in leaf["components"] if c["type"] != "NavMeshObstacle"]
    return door


def bathroom_window():
    from scenegen.openables import hinged_door
    x, y, z = marker("bathroomWindow")
    mark = {"hinge": (x - 0.06, y, z - 0.35), "yaw": 0, "width": 0.7, "height": 0.9}
    window = hinged_door("BathroomWindow", mark)
    leaf = window["children"][0]
    leaf["components"] = [c for c in leaf["components"] if c["type"] != "NavMeshObstacle"]
    # A casement: a wooden frame round a pane, so what waits outside is seen through it.
    bars = [("FrameTop", (0, 0.425, 0), (0.05, 0.05, 0.7)), ("FrameBottom", (0, -0.425, 0), (0.05, 0.05, 0.7)),
            ("FrameLeft", (0, 0, -0.325), (0.05, 0.9, 0.05)), ("FrameRight", (0, 0, 0.325), (0.05, 0.9, 0.05))]
    leaf["children"] = [{"name": n, "position": vec(*at), "scale": vec(*size),
                         "components": [renderer("Cube", "DoorWood")]} for n, at, size in bars] + [
        {"name": "Glass", "position": vec(0, 0, 0), "scale": vec(0.02, 0.8, 0.6),
         "components": [renderer("Cube", "WindowGlass")]}]
    return window


def trap_item():
    from scenegen.items import item, teddy_look
    at = marker("trapItem")
    # What lures the player into the cell: a teddy on the floor. Taking it springs the trap,
    # through the binding of the item's "Taken" to its own Trap.
    teddy = item("TrapItem", "Take", "Standard", (at[0], at[1] + 0.15, at[2]), (0.22, 0.36, 0.16), teddy_look)
    teddy["rotation"] = vec(0, -105, 0)  # its face to whoever comes in at the door
    teddy["components"] += [
        {"type": "Trap"},
        {"type": "EventBinding", "fields": {"onTaken": [
            {"target": "/TrapItem", "component": "Trap", "method": "TrapPlayer"}]}},
    ]
    return teddy


def ladders():
    from scenegen.common import ladder
    from scenegen.house_plan import GROUND, UPPER
    out = []
    for name, facing in (("ladderBathroom", -90), ("ladderStudy", 180)):
        at = marker(name)
        lad = ladder(name[0].upper() + name[1:], at, UPPER - GROUND + 0.9, facing)
        lad["active"] = False
        # Props the clown uses, not climbable by the player: off the ladder layer.
        for o in [lad] + lad["children"]:
            o["layer"] = 0
        out.append(lad)
    return out


def rain():
    return {"name": "Rain", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": True, "loop": True, "clip": "rainLoop", "volume": 0.2}}]}


def scene_components():
    refs = {
        "ladderBathroom": "/LadderBathroom", "ladderStudy": "/LadderStudy",
        "slidingKey": "/Items/Handovers/SideDoorKey",
        "clown": "/Clown", "player": "/Player", "clownScript": "/Clown", "playerScript": "/Player",
        # Read by its `open` flag: the bathroom blind's object goes here once it is built.
        "bathroomBlind": "/Props/Windows/BathroomBlindsWindow/BathroomBlinds",
        "bathroomWindow": "/BathroomWindowHinge/BathroomWindow",
        "studyDoor": "/Openables/UpperFloor/WestBedroomDoorHinge/WestBedroomDoor",
        "cellDoor": "/CellDoorHinge/CellDoor",
        "rain": "/Rain",
    }
    for n in ("clownBathroom", "clownRabbit", "clownSewer", "clownSliding", "clownStreet", "clownStudy",
              "rabbitHutch", "diningDoor", "frontDoor", "kitchenDoor"):
        refs[n] = "/Markers/" + n
    return [{"type": "GameLogic", "fields": refs}]


def clown_objects():
    return [clown(), cell_door(), bathroom_window(), trap_item(), rain()] + ladders()
