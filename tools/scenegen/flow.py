"""Game flow content: the HUD of deaths and endings, the car of the bomb ending with its view and
fire, and the kids' room door that changes every day.

hud() gives the pieces that go into the HUD canvas, main_controls() those inside the on-screen
controls (hidden whenever the player is blocked), player_fields() what PlayerControl points at.
"""

import os

from scenegen.common import ROOT, box_collider, group, image, rect, renderer, text, ui, vec

UPPER = 3.2

# The family car in the drive, east of the front door, its nose at the bomb's spot.
CAR_AT = (10.0, 0.0, -9.2)
# The ending's view: across the lawn, looking at the car from the south-west.
END_VIEW_AT = (4.6, 1.9, -15.2)
END_VIEW_ROT = (9, 41, 0)

# The kids' room door (the east bedroom upstairs): hinged at the doorway's west post, standing
# open into the room along the corridor wall.
KIDS_DOOR_HINGE = (1.85, UPPER, 0.75)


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
              # Off until the house has a toilet whose flush resets it: a countdown that
              # cannot be answered would only be a timer of death.
              (-150, -16), active=False, children=[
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
                          {"type": "deactiveMe", "fields": {"sleepTime": 10}}], (0, 0), active=False),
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
        "clownsInTheCar": "/FamilyCar/clownsInTheCar",
        "endCarExplosion": "/FamilyCar/endCarExplosion",
    }


def part(name, mesh, material, at, size, rot=(0, 0, 0), solid=False):
    o = {"name": name, "position": vec(*at), "rotation": vec(*rot), "scale": vec(*size),
         "components": [renderer(mesh, material)]}
    if solid:
        o["components"].append(box_collider())
    return o


def car():
    body = [
        part("Body", "Cube", "CarPaint", (0, 0.65, 0), (1.8, 0.6, 4.3), solid=True),
        part("Cabin", "Cube", "CarPaint", (0, 1.2, -0.3), (1.7, 0.55, 2.2)),
        part("Windscreen", "Cube", "CarGlass", (0, 1.22, 0.82), (1.6, 0.5, 0.05), rot=(-25, 0, 0)),
        part("RearWindow", "Cube", "CarGlass", (0, 1.22, -1.42), (1.6, 0.5, 0.05), rot=(25, 0, 0)),
        part("HeadlightLeft", "Cube", "CarLight", (-0.6, 0.7, 2.16), (0.3, 0.14, 0.03)),
        part("HeadlightRight", "Cube", "CarLight", (0.6, 0.7, 2.16), (0.3, 0.14, 0.03)),
    ] + [
        part(f"Wheel{i}", "Cylinder", "Tyre", (x, 0.34, z), (0.68, 0.22, 0.68), rot=(0, 0, 90))
        for i, (x, z) in enumerate([(-0.9, 1.4), (0.9, 1.4), (-0.9, -1.4), (0.9, -1.4)])
    ]

    def clown(name, x):
        return group(name, [
            part("Suit", "Capsule", "ClownSuit", (0, 0.95, 0), (0.5, 0.4, 0.4)),
            part("Face", "Sphere", "ClownFace", (0, 1.38, 0), (0.32, 0.34, 0.32)),
            part("Nose", "Sphere", "ClownNose", (0, 1.37, 0.17), (0.09, 0.09, 0.09)),
            part("HairLeft", "Sphere", "ClownNose", (-0.17, 1.45, -0.02), (0.16, 0.14, 0.16)),
            part("HairRight", "Sphere", "ClownNose", (0.17, 1.45, -0.02), (0.16, 0.14, 0.16)),
        ], position=vec(x, 0, 0.1))

    def fire(i, at):
        # Each effect: a burst of flame and smoke lit by its own light.
        return {"name": f"Explosion{i}", "active": False, "position": vec(*at), "children": [
            {"name": "Flash", "components": [{"type": "Light", "fields": {
                "type": "Point", "color": [1, 0.55, 0.2, 1], "intensity": 4, "range": 14}}]},
            part("Flame", "Sphere", "Fire", (0, 0.4, 0), (1.6 + 0.3 * i, 1.4 + 0.3 * i, 1.6 + 0.3 * i)),
            part("Smoke", "Sphere", "Smoke", (0.2 * i - 0.3, 1.6 + 0.4 * i, 0), (2.0, 1.2, 2.0)),
        ]}

    fires = [fire(i, at) for i, at in enumerate([(0, 0.8, 1.2), (0.5, 1.0, -0.4), (-0.5, 0.9, -1.5), (0, 1.4, 0)])]
    view = {
        # Its own view with the ears: the player's camera rig goes off when this ending starts.
        "name": "EndCamera",
        "tag": "MainCamera",
        "position": vec(END_VIEW_AT[0] - CAR_AT[0], END_VIEW_AT[1] - CAR_AT[1], END_VIEW_AT[2] - CAR_AT[2]),
        "rotation": vec(*END_VIEW_ROT),
        "components": [
            {"type": "Camera", "fields": {"fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 150,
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
        "components": [
            {"type": "endCarExplosion", "fields": {
                "particles": [f"/FamilyCar/endCarExplosion/Explosion{i}" for i in range(4)],
                "car": "/FamilyCar/Car",
                "message": "/Canvas/EndMessage"}},
            # The clowns talk while the car will not start; heard in the car, not in the world.
            {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 0}},
            {"type": "EndDiscussion", "fields": {
                "introClips": [name for name, _ in lines],
                "audioSource": "/FamilyCar/endCarExplosion",
                "captions": [words for _, words in lines]}},
        ],
        "children": [view] + fires,
    }
    return group("FamilyCar", [
        group("Car", body),
        group("clownsInTheCar", [clown("ClownDriver", -0.4), clown("ClownPassenger", 0.4)], active=False),
        ending,
    ], position=vec(*CAR_AT))


def kids_room_doors():
    """Five looks of one door, one a day: plain, a hand print, scratches, words, boards."""
    leaf = (0.06, 2.4, 1.15)

    def door(i, extras):
        return {"name": f"KidsRoomDoor{i}", "active": i == 0, "children": [
            part("Leaf", "Cube", "DoorPaint", (0, leaf[1] / 2, -leaf[2] / 2), leaf, solid=True),
            part("Knob", "Sphere", "LadderMetal", (0.06, 1.05, -1.0), (0.07, 0.07, 0.07)),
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
                 position=vec(*KIDS_DOOR_HINGE))


def objects():
    return [car(), kids_room_doors()]
