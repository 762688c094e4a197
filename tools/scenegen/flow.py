"""Game flow content: the HUD of deaths and endings, the bomb ending at the car (the clowns, the
view, the fire and their talk), the kids' room door that moves every day and the bathroom lock
of the toilet ending.

hud() gives the pieces that go into the HUD canvas, main_controls() those inside the on-screen
controls (hidden whenever the player is blocked), player_fields() what PlayerControl points at.
"""

import os

from scenegen.common import ROOT, box_collider, group, image, rect, renderer, text, ui, vec
from scenegen.markers import marker

# The house builds the car in the garage; the ending puts the clowns in it and blows it up.
HOUSE_CAR = "/House/GroundFloor/Car"
# The ending's view: from the garage's south-east corner by the shutter, looking at the car.
END_VIEW_AT = (8.3, 2.2, -4.3)
END_VIEW_ROT = (18, -34, 0)
from scenegen.house_plan import DOOR_HEIGHT, DOOR_WIDTH, NORTH_ROOMS_Z, WALL

# The kids' room door, in the doorway from the upper corridor: hinged at its east post and
# standing open into the room, its face (the one that changes) towards the doorway.
_kids = marker("kidsRoomDoor")
KIDS_DOOR_HINGE = (_kids[0] + DOOR_WIDTH / 2 - 0.03, _kids[1], NORTH_ROOMS_Z + WALL / 2)
KIDS_DOOR_TURN = (0, 180, 0)


DISCUSSION = os.path.join(ROOT, "scenes", "narration", "end_discussion.txt")


def discussion():
    """The clowns' lines as (clip name, words): the build speaks the same script into the clips."""
    lines = []
    with open(DISCUSSION, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if line and not line.startswith("#"):
                name, words = (part.strip() for part in line.split("|", 1))
                lines.append((name, words))
    return lines


def full_screen(name, sprite, **extra):
    return ui(name, [rect((0, 0), (0, 0), anchor_max=(1, 1)), image(sprite, (1, 0, 0, 0), raycast=False)], **extra)


def toilet_counter():
    bar_size = (240, 22)
    return ui("ToiletCounter", [rect((1, 1), (320, 70), pivot=(1, 1)),
                                {"type": "ToiletCounter", "fields": {
                                    "toiletFillImage": "/Canvas/ToiletCounter/UrgeBar/Fill",
                                    "maxTime": 60,
                                    "warningColor": [1, 0, 0, 1],
                                    "playerControl": "/Player",
                                    "orderText": "/Canvas/ToiletOrder",
                                    "toiletIcon": "/Canvas/ToiletCounter/ToiletIcon"}}],
              (-150, -16), children=[
        ui("ToiletIcon", [rect((0, 0.5), (56, 56)), image("IconToilet", raycast=False)], (34, 0)),
        ui("UrgeBar", [rect((0, 0.5), bar_size, pivot=(0, 0.5)), image("White", (0, 0, 0, 0.5), raycast=False)],
           (70, 0), [
            ui("Fill", [rect((0, 0), (-4, -4), anchor_max=(1, 1)),
                        {"type": "Image", "fields": {"sprite": "White", "color": [0.95, 0.75, 0.2, 1],
                                                     "fillMethod": "Horizontal", "fillOrigin": 0,
                                                     "raycastTarget": False}}]),
        ]),
    ])


def hud():
    return [
        # Under everything else of the HUD's messages: the overlays of a hit and of the poo.
        full_screen("BloodImages", "BloodOverlay", active=False),
        full_screen("PooImage", "PooSplat0", active=False),
        # Outside the on-screen controls, so blocking and unblocking do not restart the countdown.
        toilet_counter(),
        ui("ToiletOrder", [rect((0.5, 1), (900, 60)), text("You need the toilet. Now!", 44, (1, 0.25, 0.2, 0))],
           (0, -120), active=False),
        # The closing line of the car ending; it moves over the fade like the other messages.
        ui("EndMessage", [rect((0.5, 0.5), (1000, 140)), text("", 84, (0.9, 0.9, 0.9, 1)),
                          {"type": "deactiveMe", "fields": {"sleepTime": 4}}], (0, 0), active=False),
    ]


def main_controls():
    # Inside the controls: a player frozen by the keypad, a death or an ending cannot pause, so
    # the resume never frees a player that something else holds.
    return [
        ui("PauseButton", [rect((1, 1), (84, 84)), image("Circle", (0, 0, 0, 0.35)),
                           {"type": "Button", "fields": {"onClick": [
                               {"target": "/Player", "component": "PlayerControl", "method": "pauseGame"}]}}],
           (-440, -58), [ui("Icon", [rect(size=(60, 60)), image("IconPause", raycast=False)])]),
    ]


def player_fields():
    return {
        "bloodImages": "/Canvas/BloodImages",
        "poopooImage": "/Canvas/PooImage",
        "poopooSprites": ["PooSplat0", "PooSplat1", "PooSplat2"],
        "kidsRoomDoors": [f"/KidsRoomDoors/KidsRoomDoor{i}" for i in range(5)],
        "swimmingPoolWater": "/Outdoors/PoolWater",
        "blueMaterial": "WaterBlue",
        "redPoolObjects": "/PoolLooks/RedPool",
        "bluePoolObjects": "/PoolLooks/BluePool",
        "clownsInTheCar": "/CarEnding/clownsInTheCar",
        "endCarExplosion": "/CarEnding/endCarExplosion",
    }


def part(name, mesh, material, at, size, rot=(0, 0, 0), solid=False):
    o = {"name": name, "position": vec(*at), "rotation": vec(*rot), "scale": vec(*size),
         "components": [renderer(mesh, material)]}
    if solid:
        o["components"].append(box_collider())
    return o


def offset(a, b):
    return tuple(x - y for x, y in zip(a, b))


def car_ending():
    car_at = marker("car")
    clowns_at = marker("clownsInTheCar")
    ending_at = marker("endCarExplosion")

    def clown(name, x):
        # Seated: heads under the roof, faces in the windscreen (the car faces north).
        return group(name, [
            part("Suit", "Capsule", "ClownSuit", (0, 0.15, 0), (0.5, 0.35, 0.4)),
            part("Face", "Sphere", "ClownFace", (0, 0.52, 0), (0.3, 0.32, 0.3)),
            part("Nose", "Sphere", "ClownNose", (0, 0.51, 0.16), (0.08, 0.08, 0.08)),
            part("HairLeft", "Sphere", "ClownNose", (-0.16, 0.58, -0.02), (0.15, 0.13, 0.15)),
            part("HairRight", "Sphere", "ClownNose", (0.16, 0.58, -0.02), (0.15, 0.13, 0.15)),
        ], position=vec(x, 0, 0.1))

    def fire(i, at):
        # Each effect: a burst of flame thrown every way and a column of smoke, lit by its own
        # light; the emitters start when the effect is switched on.
        flame = {"type": "ParticleSystem", "fields": {
            "looping": True, "duration": 2.5, "rate": 45, "burst": 70, "maxParticles": 400,
            "lifetime": 1.1, "lifetimeSpread": 0.3, "speed": 3.2 + 0.4 * i, "speedSpread": 1.5, "spread": 180,
            "gravity": -0.12, "drag": 1.6, "startSize": 0.55, "endSize": 1.5,
            "startColor": [1, 0.72, 0.28, 1], "endColor": [0.85, 0.18, 0.04, 0], "blend": "Additive"}}
        smoke = {"type": "ParticleSystem", "fields": {
            "looping": True, "duration": 4, "rate": 22, "maxParticles": 300,
            "lifetime": 3.5, "lifetimeSpread": 0.25, "speed": 1.3, "speedSpread": 0.5, "spread": 28,
            "gravity": -0.04, "drag": 0.3, "startSize": 0.9, "endSize": 3.2,
            "startColor": [0.12, 0.1, 0.09, 0.85], "endColor": [0.05, 0.05, 0.05, 0], "blend": "Alpha"}}
        return {"name": f"Explosion{i}", "active": False, "position": vec(*at), "children": [
            {"name": "Flash", "components": [{"type": "Light", "fields": {
                "type": "Point", "color": [1, 0.55, 0.2, 1], "intensity": 4, "range": 14}}]},
            {"name": "Flame", "components": [flame]},
            # Smoke rises: the emitter's +Z turned up.
            {"name": "Smoke", "position": vec(0, 0.4, 0), "rotation": vec(-90, 0, 0), "components": [smoke]},
        ]}

    fires = [fire(i, at) for i, at in enumerate([(0, 0, 1.3), (0.4, 0.2, -0.3), (-0.4, 0.1, -1.4), (0, 0.5, 0)])]
    # The police outside the shutter: their lights come in through its slats.
    police = [
        {"name": "PoliceRed", "position": vec(*offset((4.8, 2.3, -4.4), ending_at)),
         "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.1, 0.1, 1],
                                                     "intensity": 1.8, "range": 9}}]},
        {"name": "PoliceBlue", "position": vec(*offset((7.2, 2.3, -4.4), ending_at)),
         "components": [{"type": "Light", "fields": {"type": "Point", "color": [0.15, 0.3, 1, 1],
                                                     "intensity": 2.2, "range": 9}}]},
    ]
    view = {
        # Its own view with the ears: the player's camera rig goes off when this ending starts.
        "name": "EndCamera",
        "tag": "MainCamera",
        "position": vec(*offset(END_VIEW_AT, ending_at)),
        "rotation": vec(*END_VIEW_ROT),
        "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 60,
                                          "backgroundColor": [0.02, 0.025, 0.05, 1]}},
            {"type": "AudioSource", "fields": {"playOnAwake": False}},
            {"type": "AudioListener"},
            {"type": "FixAspectRatio"},
        ],
    }
    lines = discussion()
    ending = {
        "name": "endCarExplosion",
        "active": False,
        "position": vec(*ending_at),
        "components": [
            {"type": "endCarExplosion", "fields": {
                "particles": [f"/CarEnding/endCarExplosion/Explosion{i}" for i in range(4)],
                "car": HOUSE_CAR,
                "message": "/Canvas/EndMessage"}},
            # The clowns talk while the car will not start; heard in the car, not in the world.
            {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 0}},
            {"type": "EndDiscussion", "fields": {
                "introClips": [name for name, _ in lines],
                "audioSource": "/CarEnding/endCarExplosion",
                "captions": [words for _, words in lines]}},
        ],
        "children": [view] + police + fires,
    }
    clowns = group("clownsInTheCar", [clown("ClownDriver", -0.4), clown("ClownPassenger", 0.4)],
                   active=False, position=vec(*clowns_at))
    return group("CarEnding", [clowns, ending])


def kids_room_doors():
    """Five looks of one door, one a day: plain, a hand print, scratches, words, boards."""
    leaf = (0.06, DOOR_HEIGHT - 0.04, DOOR_WIDTH - 0.04)

    def door(i, extras):
        return {"name": f"KidsRoomDoor{i}", "active": i == 0, "children": [
            part("Leaf", "Cube", "DoorPaint", (0, leaf[1] / 2, -leaf[2] / 2), leaf, solid=True),
            part("Knob", "Sphere", "LadderMetal", (0.06, 1.05, 0.15 - leaf[2]), (0.07, 0.07, 0.07)),
        ] + extras}

    def smear(name, at, size, rot=0):
        return part(name, "Cube", "DoorSmear", at, size, rot=(rot, 0, 0))

    hand = [smear("Palm", (0.035, 1.35, -0.55), (0.01, 0.16, 0.14))] + [
        smear(f"Finger{k}", (0.035, 1.48, -0.49 - 0.04 * k), (0.01, 0.12, 0.025), rot=(k - 1.5) * 8)
        for k in range(4)
    ]
    scratches = [smear(f"Scratch{k}", (0.035, 1.2 + 0.05 * k, -0.4 - 0.1 * k), (0.01, 0.9, 0.018), rot=20)
                 for k in range(4)]
    words = [smear(f"Stroke{k}", (0.035, 1.6 - 0.18 * (k % 3), -0.25 - 0.16 * k), (0.01, 0.03, 0.12))
             for k in range(6)] + hand
    boards = [part(f"Board{k}", "Cube", "HouseWood", (0.07, 0.6 + 0.55 * k, -0.58), (0.04, 0.16, 1.3),
                   rot=(12 if k % 2 else -12, 0, 0)) for k in range(4)] + scratches
    return group("KidsRoomDoors", [door(0, []), door(1, hand), door(2, scratches), door(3, words), door(4, boards)],
                 position=vec(*KIDS_DOOR_HINGE), rotation=vec(*KIDS_DOOR_TURN))


def toilet_ending():
    """The toilet ending: locking yourself in the bathroom until morning. The lock by the door,
    on the bathroom side; pressing it starts the ending, which hides the car (the family drives
    off) and goes back to the intro, and so to the menu."""
    x, y, z = marker("bathroomDoor")
    lock = {
        "name": "BathroomLock",
        "tag": "Interact",
        "position": vec(x + 1.05, y + 1.15, z - 0.12),
        "components": [
            box_collider((0.12, 0.16, 0.04)),
            {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1, "minDistance": 1.5,
                                               "maxDistance": 12}},
            {"type": "Interact", "fields": {"type": "Button"}},
            {"type": "EventBinding", "fields": {"onPushButton": [
                {"target": "/ToiletEnding", "component": "GameObject", "method": "SetActive", "argument": "true"},
                {"target": "/Player", "component": "PlayerControl", "method": "sendPlayerMessage",
                 "argument": "You lock yourself in until morning..."}]}},
        ],
        "children": [
            part("Plate", "Cube", "Metal", (0, 0, 0), (0.12, 0.16, 0.02)),
            part("Bolt", "Cube", "Metal", (0, 0, -0.02), (0.09, 0.025, 0.025)),
            {"name": "Sign", "position": vec(0, 0.16, -0.015),
             "components": [{"type": "WorldText", "fields": {"text": "LOCK", "fontSize": 10, "characterSize": 0.03,
                                                             "color": [0.85, 0.85, 0.8, 1], "anchor": "MiddleCenter"}}]},
        ],
    }
    ending = {"name": "ToiletEnding", "active": False,
              "components": [{"type": "endToilet", "fields": {"endCar": HOUSE_CAR}}]}
    return [group("Bathroom", [lock]), ending]


def pool_looks():
    """The pool before the pump is fixed, a sick red glow over still water, and after, clean
    water lit blue from below."""
    x, y, z = marker("pool")
    red = {"name": "RedPool", "position": vec(0, 1.2, 0), "components": [{"type": "Light", "fields": {
        "type": "Point", "color": [0.8, 0.12, 0.08, 1], "intensity": 0.9, "range": 7}}]}
    blue = {"name": "BluePool", "active": False, "children": [
        {"name": f"PoolLight{i}", "position": vec(dx, 0.3, 0), "components": [{"type": "Light", "fields": {
            "type": "Point", "color": [0.2, 0.55, 1, 1], "intensity": 1.4, "range": 6}}]}
        for i, dx in enumerate((-2.2, 2.2))]}
    return group("PoolLooks", [red, blue], position=vec(x, y, z))


def sat_note():
    """A note on the study desk with the satellite's coordinates: reading it is what the antenna
    needs to know."""
    from scenegen.house_plan import UPPER
    return {
        "name": "SatelliteNote",
        "tag": "Interact",
        "position": vec(7.9, UPPER + 0.765, 10.3),
        "rotation": vec(0, 15, 0),
        "components": [
            box_collider((0.21, 0.02, 0.3)),
            {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1, "minDistance": 1.5,
                                               "maxDistance": 10}},
            {"type": "Interact", "fields": {"type": "Button"}},
            {"type": "EventBinding", "fields": {"onPushButton": [
                {"target": "/Player", "component": "PlayerControl", "method": "SetPlayerHasSatCoord"},
                {"target": "/Player", "component": "PlayerControl", "method": "sendPlayerMessage",
                 "argument": "Satellite: azimuth 212, elevation 38."}]}},
        ],
        "children": [part("Paper", "Cube", "Paper", (0, 0, 0), (0.21, 0.003, 0.3))],
    }


def objects():
    return [car_ending(), kids_room_doors(), pool_looks(), sat_note()] + toilet_ending()
