#!/usr/bin/env python3
"""Writes scenes/intro.json (scene 0) and scenes/menu.json (scene 1), the front end of the game.

The intro's captions come from scenes/narration/intro.txt, the same lines the build speaks into
the narration clips, so words and voice never drift apart. Edit this script (or the narration)
and run `python3 tools/make_front_scenes.py`; commit the script with the files it wrote.

Axes as in the game scene: +x right, +y up, +z away from the camera; metres. The interface is
laid out for 1280 x 720 and scaled to the screen.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenegen.common import (ROOT, box_collider, call, image, num, rect, renderer,  # noqa: E402,F401
                             text, ui, vec, write)

SCENES = os.path.join(ROOT, "scenes")
NARRATION = os.path.join(SCENES, "narration", "intro.txt")

# ---- colours of the interface

INK = (0.92, 0.89, 0.84, 1)  # body text: warm off-white
DIM = (0.7, 0.66, 0.62, 1)
BLOOD = (0.78, 0.08, 0.07, 1)
PANEL = (0.02, 0.015, 0.03, 0.9)
BUTTON = (0.55, 0.07, 0.06, 0.92)
BUTTON_QUIET = (0.16, 0.14, 0.18, 0.92)


def narration():
    lines = []
    with open(NARRATION, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            name, words = (part.strip() for part in line.split("|", 1))
            lines.append((name, words))
    return lines


def obj(name, position=(0, 0, 0), scale=None, rotation=None, components=(), children=None, **extra):
    o = {"name": name, "position": vec(*position)}
    if rotation is not None:
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = children
    return o


def box(name, lo, hi, material, **extra):
    center = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [b - a for a, b in zip(lo, hi)]
    return obj(name, center, size, components=[renderer("Cube", material, static=True)], **extra)


def light(kind, color, intensity, rng=10, spot=None):
    fields = {"type": kind, "color": vec(*color), "intensity": num(intensity), "range": num(rng)}
    if spot is not None:
        fields["spotAngle"] = num(spot)
    return {"type": "Light", "fields": fields}


def sound_manager():
    names = ["background", "button", "chase", "error", "explosion", "preDeath", "hit", "startBell", "objectiveDone",
             "oilDrip", "dial911", "policeSiren", "gogo", "carNotStart", "evilLaugh", "evilLaughFemale", "shhhhh",
             "donotstop", "poolAmbiance"]
    return {
        "name": "SoundManager",
        "components": [
            {"type": "AudioSource", "fields": {"playOnAwake": False}},
            {"type": "SoundManager", "fields": {n: {"clip": n} for n in names}},
        ],
    }


def camera(position, rotation, background, fade_quad):
    children = []
    if fade_quad:
        # Opaque until the scene's Fade clears it; wider than the widest screen at that distance.
        children.append(obj("Fade", (0, 0, 0.1), (0.5, 0.3, 1), components=[renderer("Quad", "Fade")]))
    return obj("Main Camera", position, rotation=rotation, tag="MainCamera", components=[
        {"type": "Camera", "fields": {"fieldOfView": 55, "nearClipPlane": 0.05, "farClipPlane": 60,
                                      "backgroundColor": list(background)}},
        {"type": "AudioListener"},
    ] + ([{"type": "Fade"}] if fade_quad else []), children=children)


def window_wall(name, z, x_span, y_span, window, material):
    """A back wall at depth z with a window opening window = (x0, x1, y0, y1)."""
    x0, x1 = x_span
    y0, y1 = y_span
    wx0, wx1, wy0, wy1 = window
    t = 0.2
    return [
        box(name + "_L", (x0, y0, z), (wx0, y1, z + t), material),
        box(name + "_R", (wx1, y0, z), (x1, y1, z + t), material),
        box(name + "_Below", (wx0, y0, z), (wx1, wy0, z + t), material),
        box(name + "_Above", (wx0, wy1, z), (wx1, y1, z + t), material),
    ]


def window_dressing(prefix, z, window, rain_count, seed):
    """Frame, pane, curtains, the sky and the rain behind a window opening in a wall at z."""
    wx0, wx1, wy0, wy1 = window
    cx, cy = (wx0 + wx1) / 2, (wy0 + wy1) / 2
    w, h = wx1 - wx0, wy1 - wy0
    # A small deterministic scatter of streaks, so both scenes always look the same.
    drops = []
    state = seed
    for i in range(rain_count):
        state = (state * 1103515245 + 12345) % (1 << 31)
        dx = (state % 1000) / 1000.0
        state = (state * 1103515245 + 12345) % (1 << 31)
        dy = (state % 1000) / 1000.0
        state = (state * 1103515245 + 12345) % (1 << 31)
        dz = (state % 1000) / 1000.0
        drops.append(obj(f"Drop{i}", (wx0 - 0.6 + dx * (w + 1.2), -0.5 + dy * (h + 1.5), dz * 1.2),
                         (0.012, 0.22 + 0.12 * dz, 1), components=[renderer("Quad", "RainStreak")]))
    return [
        # Far beyond the glass: night sky, with the rain falling in front of it.
        obj(prefix + "Sky", (cx, cy, z + 2.5), (w + 3, h + 3, 1), components=[renderer("Quad", "NightSky")]),
        obj(prefix + "Rain", (0, wy0, z + 0.6), components=[{"type": "FallingRain", "fields": {
            "speed": 7, "top": num(h + 1.0), "bottom": -0.5}}], children=drops),
        obj(prefix + "Pane", (cx, cy, z + 0.12), (w, h, 1), components=[renderer("Quad", "WindowPane")]),
        box(prefix + "SashH", (wx0, cy - 0.025, z + 0.08), (wx1, cy + 0.025, z + 0.14), "NightWood"),
        box(prefix + "SashV", (cx - 0.025, wy0, z + 0.08), (cx + 0.025, wy1, z + 0.14), "NightWood"),
        box(prefix + "Sill", (wx0 - 0.1, wy0 - 0.06, z - 0.16), (wx1 + 0.1, wy0, z + 0.2), "NightWood"),
        box(prefix + "CurtainL", (wx0 - 0.35, wy0 - 0.5, z - 0.12), (wx0 + 0.1, wy1 + 0.25, z - 0.04), "NightCurtain"),
        box(prefix + "CurtainR", (wx1 - 0.1, wy0 - 0.5, z - 0.12), (wx1 + 0.35, wy1 + 0.25, z - 0.04), "NightCurtain"),
        # The moon through the glass.
        obj(prefix + "Moonlight", (cx, cy + 0.5, z + 1.5), rotation=(20, 180, 0), components=[
            light("Spot", (0.55, 0.65, 1, 1), 1.3, 9, 70)]),
    ]


def lamp(name, position, intensity=1.6):
    x, y, z = position
    return obj(name, position, children=[
        obj("Light", (0, 0.05, 0), components=[light("Point", (1, 0.72, 0.42, 1), intensity, 5.5)]),
        obj("Shade", (0, 0.12, 0), (0.34, 0.24, 0.34), components=[renderer("Cylinder", "LampShadeLit", static=True)]),
        obj("Bulb", (0, 0, 0), (0.09, 0.09, 0.09), components=[renderer("Sphere", "BulbLit", static=True)]),
        obj("Stand", (0, -0.3, 0), (0.04, 0.5, 0.04), components=[renderer("Cylinder", "NightWood", static=True)]),
        obj("Foot", (0, -0.54, 0), (0.22, 0.03, 0.22), components=[renderer("Cylinder", "NightWood", static=True)]),
    ])


def girl_figure(name, position, active=True):
    """A girl in a white night-dress, long black hair over her face, arms hanging."""
    return obj(name, position, active=active, children=[
        obj("Dress", (0, 0.62, 0), (0.42, 0.62, 0.34), components=[renderer("Capsule", "GirlNightDress")]),
        obj("Shoulders", (0, 1.18, 0), (0.36, 0.14, 0.2), components=[renderer("Capsule", "GirlNightDress")]),
        obj("ArmL", (-0.22, 0.92, 0), (0.07, 0.3, 0.07), components=[renderer("Capsule", "GirlSkin")]),
        obj("ArmR", (0.22, 0.92, 0), (0.07, 0.3, 0.07), components=[renderer("Capsule", "GirlSkin")]),
        obj("Head", (0, 1.42, 0), (0.21, 0.25, 0.21), components=[renderer("Sphere", "GirlSkin")]),
        # The hair falls to the chest, in front of the face too.
        obj("Hair", (0, 1.32, -0.01), (0.25, 0.46, 0.23), components=[renderer("Capsule", "GirlBlackHair")]),
    ])


def clown_figure(name, position, scale, yaw):
    """A toy clown, swaying on its own slow idle."""
    from scenegen.threats import clown_figure as figure, clip_player
    return obj(name, position, (scale, scale, scale), rotation=(0, yaw, 0),
               components=[clip_player("Idle"), {"type": "slowDownClownIntro"}], children=[figure()])


# ---------------------------------------------------------------- scene 0: the intro

def intro():
    lines = narration()
    room = [
        box("Floor", (-6, -0.1, -4), (6, 0, 5), "NightFloor"),
        box("Ceiling", (-6, 3, -4), (6, 3.1, 5), "NightPlaster"),
        box("WallLeft", (-6.2, 0, -4), (-6, 3, 5), "NightWallpaper"),
        box("WallRight", (6, 0, -4), (6.2, 3, 5), "NightWallpaper"),
    ] + window_wall("WallBack", 5, (-6, 6), (0, 3), (1.2, 3.0, 1.0, 2.4), "NightWallpaper") + window_dressing(
        "Window", 5, (1.2, 3.0, 1.0, 2.4), 36, 7) + [
        # A child's bed under the window, a chair and a wardrobe.
        box("Bed", (-4.8, 0, 2.4), (-2.6, 0.5, 4.8), "NightWood"),
        box("BedLinen", (-4.75, 0.5, 2.45), (-2.65, 0.62, 4.75), "BedLinen"),
        box("Pillow", (-4.5, 0.62, 4.1), (-2.9, 0.75, 4.6), "BedLinen"),
        box("Headboard", (-4.8, 0, 4.75), (-2.6, 1.2, 4.85), "NightWood"),
        box("Wardrobe", (4.4, 0, 2.6), (5.9, 2.4, 4.6), "NightWood"),
        box("Chair", (-1.0, 0, 3.4), (-0.5, 0.5, 3.9), "NightWood"),
        box("ChairBack", (-1.0, 0.5, 3.85), (-0.5, 1.1, 3.9), "NightWood"),
        lamp("BedsideLamp", (-2.2, 0.75, 4.4), 1.1),
        box("Nightstand", (-2.45, 0, 4.2), (-1.95, 0.2, 4.7), "NightWood"),
        # A doll on the chair, facing the camera.
        girl_figure("Doll", (-0.75, 0.5, 3.62)) | {"scale": vec(0.22, 0.22, 0.22), "rotation": vec(0, 180, 0)},
        # A toy clown sitting on the wardrobe, looking down at the bed.
        clown_figure("ToyClown", (5.0, 2.4, 3.3), 0.26, 200),
        # The light from the hall on the floor, where she comes in.
        obj("HallLight", (7.5, 2.2, 1.5), rotation=(30, -90, 0), components=[
            light("Spot", (1, 0.55, 0.35, 1), 1.4, 12, 50)]),
        # A cold light over the middle of the room: she passes through it.
        obj("CeilingLight", (0.2, 2.9, 1.4), rotation=(90, 0, 0), components=[
            light("Spot", (0.75, 0.8, 1, 1), 1.5, 5, 55)]),
        # Where her crossing ends: seen while the scene is made, hidden in play.
        obj("GirlPathEnd", (-8, 0.05, 1.5), (0.3, 0.02, 0.3), components=[
            renderer("Cylinder", "RedButton"), {"type": "HideAtStart"}]),
    ]
    # She glides sideways across the room, her hidden face turned to the camera.
    girl = girl_figure("Girl", (6.5, 0, 1.5), active=False)
    canvas = {
        "name": "Canvas",
        "components": [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}},
            {"type": "CanvasRaycaster"},
        ],
        "children": [
            # The intro's own black, faded by the intro.
            ui("FadeImage", [rect((0, 0), (0, 0), anchor_max=(1, 1)), image("White", (0, 0, 0, 1), raycast=False)]),
            ui("SkipButton", [rect((1, 1), (190, 80), pivot=(1, 1)), image("Button", BUTTON_QUIET),
                              {"type": "Button", "fields": {"onClick": [call("/IntroManager", "IntroManager", "Skip")]}}],
               (-28, -28), [ui("Label", [rect(size=(190, 80)), text("Skip", 32, INK)])], active=False),
        ],
    }
    return {
        "name": "intro",
        "objects": [
            {"name": "Lighting", "components": [{"type": "RenderSettings", "fields": {
                "ambientLight": [0.035, 0.04, 0.07, 1], "fog": True, "fogColor": [0.01, 0.012, 0.02, 1],
                "fogStartDistance": 3, "fogEndDistance": 16}}]},
            camera((0, 1.55, -3.2), (4, 0, 0), (0, 0, 0, 1), fade_quad=False),
            {"name": "IntroManager", "components": [
                {"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 1}},
                {"type": "IntroManager", "fields": {
                    "fadeImage": "/Canvas/FadeImage",
                    "introClips": [name for name, _ in lines],
                    "audioSource": "/IntroManager",
                    "girl": "/Girl",
                    "but": "/Canvas/SkipButton",
                    "captions": [words for _, words in lines],
                }},
            ]},
            {"name": "Rain", "components": [{"type": "AudioSource", "fields": {
                "clip": "rainLoop", "loop": True, "playOnAwake": True, "volume": 0.35}}]},
            obj("Room", children=room),
            girl,
            canvas,
        ],
    }


# ---------------------------------------------------------------- scene 1: the menu

MENU = "/MenuManager"
CANVAS = "/Canvas"
SETTINGS = f"{CANVAS}/SettingsPanel/Box"
LULLABY = "/Corner/DollMusicBox"


def button(name, caption, position, size=(300, 84), on_click=(), anchor=(0.5, 0.5), color=BUTTON, font=34, **extra):
    return ui(name, [rect(anchor, size), image("Button", color), {"type": "Button", "fields": {"onClick": list(on_click)}}],
              position, [ui("Label", [rect(size=size), text(caption, font, INK)])], **extra)


def menu_call(method, argument=None):
    return call(MENU, "mainUi", method, argument)


def click():
    return call(MENU, "ButtonSound", "Play")


def set_active(path, on):
    return call(path, "GameObject", "SetActive", "true" if on else "false")


def panel(name, size, children, active=False, color=PANEL):
    """A box over the menu; the dimmed screen around it catches the touches meant for what lies beneath."""
    return ui(name, [rect((0, 0), (0, 0), anchor_max=(1, 1)), image("White", (0, 0, 0, 0.55))], (0, 0),
              [ui("Box", [rect(size=size), image("White", color)], (0, 0), children)], active=active)


def full_screen(name, children, color, active=False):
    return ui(name, [rect((0, 0), (0, 0), anchor_max=(1, 1)), image("White", color)], (0, 0), children, active=active)


def label(name, value, size, position, box, color=INK, align="MiddleCenter", anchor=(0.5, 0.5)):
    return ui(name, [rect(anchor, box), text(value, size, color, align)], position)


DIFFICULTIES = ["Practice: they sleep", "Light sleepers", "Restless night", "Wide awake", "Sleepless"]

OBJECTIVES = ("Restore the power: five pours of fuel into the generator\n"
              "Put the four fuses back into the fuse box\n"
              "Open the valve of the water pump\n"
              "Throw away the old medicine\n"
              "Leave the jar of laxative pills in its place\n"
              "Put the car bomb in its place\n"
              "Then take the smartphone")

TIPS = ("Drag on the left of the screen to walk, on the right to look around.\n"
        "Tap the hand to open, take and use whatever you look at.\n"
        "Below the height of the floor the girls cannot see you.\n"
        "Each death costs a life: you wake on the next day.\n"
        "Do not wait too long for the toilet.")


def toggle_row(name, caption, position):
    path = f"{SETTINGS}/{name}"
    return ui(name, [rect(size=(520, 62)), image("White", (1, 1, 1, 0.05)),
                     {"type": "Toggle", "fields": {"graphic": f"{path}/Box/Check"}}], position, [
        ui("Box", [rect((0, 0.5), (54, 54)), image("White", (0.2, 0.18, 0.22, 1), raycast=False)], (46, 0), [
            ui("Check", [rect(size=(44, 44)), image("Tick", (1, 1, 1, 1), raycast=False)])]),
        ui("Label", [rect((0, 0.5), (420, 60), pivot=(0, 0.5)), text(caption, 30, INK, "MiddleLeft")], (92, 0)),
    ])


def radio(name, caption, row, x):
    """One of a pair of toggles that act as radio buttons: its box, its tick and its caption."""
    path = f"{SETTINGS}/{row}/{name}"
    return ui(name, [rect((0, 0.5), (110, 60), pivot=(0, 0.5)), image("White", (1, 1, 1, 0.04)),
                     {"type": "Toggle", "fields": {"graphic": f"{path}/Box/Check"}}], (x, 0), [
        ui("Box", [rect((0, 0.5), (46, 46)), image("White", (0.2, 0.18, 0.22, 1), raycast=False)], (28, 0), [
            ui("Check", [rect(size=(38, 38)), image("Tick", (1, 1, 1, 1), raycast=False)])]),
        ui("Label", [rect((0, 0.5), (70, 50), pivot=(0, 0.5)), text(caption, 28, INK, "MiddleLeft")], (58, 0)),
    ])


LULLABY_ROW = f"{SETTINGS}/LullabyToggles"


def lullaby_row(position):
    """The doll's music box: on or off, a pair of toggles with the state told beside them. Its
    setting is its own, apart from the menu's music."""
    row = "LullabyToggles"
    return ui(row, [rect(size=(520, 62)), image("White", (1, 1, 1, 0.05))], position, [
        ui("Label", [rect((0, 0.5), (200, 60), pivot=(0, 0.5)), text("Music box", 30, INK, "MiddleLeft")], (18, 0)),
        radio("On", "On", row, 190),
        radio("Off", "Off", row, 305),
        # A lit dot while it plays, an empty ring while it is silent.
        ui("Playing", [rect((1, 0.5), (30, 30)), image("Circle", BLOOD, raycast=False)], (-40, 0)),
        ui("Silent", [rect((1, 0.5), (30, 30)), image("Ring", DIM, raycast=False)], (-40, 0)),
    ])


def menu_canvas():
    start = ui("StartPanel", [rect((0, 0), (0, 0), anchor_max=(1, 1))], (0, 0), [
        label("Tagline", "Six things to do. One night. They are watching.", 30, (0, -225), (900, 44), DIM,
              anchor=(0.5, 1)),
        button("PlayButton", "Play", (300, 250), (380, 100), [menu_call("play")], anchor=(0, 0), font=44),
        button("SettingsButton", "Settings", (200, 130), (180, 80), [call(MENU, "MenuSettings", "showSettings")],
               anchor=(0, 0), color=BUTTON_QUIET, font=28),
        button("TipsButton", "Tips", (400, 130), (180, 80), [menu_call("showTipsPanel")], anchor=(0, 0),
               color=BUTTON_QUIET, font=28),
        button("QuitButton", "Quit", (-130, 70), (180, 80), [menu_call("quitApp")], anchor=(1, 0),
               color=BUTTON_QUIET, font=28),
        button("PrivacyButton", "Privacy", (-330, 70), (180, 80), [click(), set_active(f"{CANVAS}/PrivacyPanel", True)],
               anchor=(1, 0), color=BUTTON_QUIET, font=26),
        button("AdsButton", "Ads", (-530, 70), (180, 80), [menu_call("showAdsOptions")], anchor=(1, 0),
               color=BUTTON_QUIET, font=26),
    ])

    girls_info = lambda name, y: label(name, "", 30, (0, y), (700, 44), BLOOD)  # noqa: E731
    options = full_screen("OptionsPanel", [
        label("Title", "How deep do they sleep?", 46, (0, 260), (900, 70)),
        label("Subtitle", "Tap the night to choose another", 28, (0, 210), (900, 44), DIM),
        # The third child: the difficulty. Its scene value is not the menu's 2, so selecting 2 at
        # start is a change and fills in the descriptions.
        ui("Difficulty", [rect(size=(520, 84)), image("Button", BUTTON_QUIET),
                          {"type": "Dropdown", "fields": {"options": DIFFICULTIES, "value": 0,
                                                          "captionText": f"{CANVAS}/OptionsPanel/Difficulty/Caption"}}],
           (0, 120), [
            ui("Caption", [rect(size=(480, 84)), text("", 34, INK)], (0, 0)),
        ]),
        girls_info("GirlsInfo", 50),
        ui("ExtraLives", [rect(size=(620, 120)), image("White", (0.3, 0.03, 0.03, 0.5))], (0, -110), [
            label("Offer", "Five lives instead of three, tonight only.", 28, (0, 28), (600, 44)),
            button("ExtraLivesButton", "Take 5 lives", (0, -26), (300, 64), [menu_call("showRewardedVideo")],
                   font=28),
        ]),
        button("ContinueButton", "Continue", (150, -250), (300, 90), [menu_call("continueToGameObjectives")], font=38),
        button("BackButton", "Back", (-150, -250), (220, 90),
               [click(), set_active(f"{CANVAS}/OptionsPanel", False), set_active(f"{CANVAS}/StartPanel", True)],
               color=BUTTON_QUIET, font=32),
    ], (0, 0, 0, 0))
    # Its controls come with the darkening, all at once; going back hides them again for the next time.
    for child in options["children"]:
        child["active"] = False
        if child["name"] == "BackButton":
            back = child
    back["components"][2]["fields"]["onClick"] += [
        set_active(f"{CANVAS}/OptionsPanel/{c['name']}", False) for c in options["children"]]

    objectives = full_screen("ObjectivesPanel", [
        label("Title", "Tonight", 50, (0, 280), (900, 70)),
        label("List", OBJECTIVES, 28, (0, 90), (900, 290), INK),
        girls_info("GirlsInfo", -90),
        label("DifficultyInfo", "", 26, (0, -130), (700, 40), DIM),
        label("Warning", "Do not let them see you. Do not let them touch you.", 28, (0, -175), (900, 44), BLOOD),
        button("BackButton", "Back", (-180, -265), (220, 86), [menu_call("backToOptionsPanel")], color=BUTTON_QUIET,
               font=32),
        button("LoadButton", "Enter the house", (140, -265), (380, 86), [menu_call("loadGame")], font=36),
    ], (0.01, 0.008, 0.015, 0.985))

    tips = panel("TipsPanel", (980, 520), [
        label("Title", "Tips", 44, (0, 200), (900, 64)),
        label("Text", TIPS, 28, (0, 20), (900, 260), INK),
        button("CloseButton", "Close", (0, -190), (240, 84), [menu_call("hideTipsPanel")], color=BUTTON_QUIET, font=32),
    ])

    privacy = panel("PrivacyPanel", (980, 500), [
        label("Title", "Your privacy", 44, (0, 190), (900, 64)),
        label("Text", "nighthouse stores your settings on this device and nothing else: no account, no tracking, "
              "no adverts. Read the whole policy before you go in.", 28, (0, 50), (860, 170), INK),
        button("ReadButton", "Read the policy", (-170, -160), (320, 84), [menu_call("openPP")], color=BUTTON_QUIET,
               font=30),
        button("AcceptButton", "Accept", (190, -160), (260, 84), [menu_call("AcceptPP")], font=34),
    ], active=True)
    # Asked until answered once.
    privacy["components"].append({"type": "HideOnceStored", "fields": {"key": "AcceptPP"}})

    ads = panel("AdsPanel", (980, 460), [
        label("Title", "Advertising", 44, (0, 170), (900, 64)),
        label("Text", "This game shows no adverts and shares nothing with advertisers. Whatever you choose, "
              "nothing is stored.", 28, (0, 40), (860, 150), INK),
        button("AcceptButton", "Accept", (-150, -140), (260, 84),
               [menu_call("acceptTargetedAds"), set_active(f"{CANVAS}/AdsPanel", False)], color=BUTTON_QUIET, font=32),
        button("DeclineButton", "Decline", (150, -140), (260, 84),
               [menu_call("declineTargetedAds"), set_active(f"{CANVAS}/AdsPanel", False)], color=BUTTON_QUIET, font=32),
    ])

    grain = toggle_row("GrainToggle", "Film grain", (0, -203))
    settings = panel("SettingsPanel", (760, 710), [
        label("Title", "Settings", 44, (0, 303), (700, 64)),
        label("SensitivityLabel", "Look sensitivity", 30, (0, 240), (520, 44), INK, "MiddleLeft"),
        ui("SensitivitySlider", [rect(size=(520, 44)), image("White", (0.25, 0.22, 0.26, 1)),
                                 {"type": "Slider", "fields": {
                                     "minValue": 0, "maxValue": 1, "value": 0.5,
                                     "fillRect": f"{SETTINGS}/SensitivitySlider/FillArea/Fill",
                                     "handleRect": f"{SETTINGS}/SensitivitySlider/HandleArea/Handle"}}],
           (0, 190), [
            ui("FillArea", [rect((0, 0), (0, 0), anchor_max=(1, 1))], (0, 0),
               [ui("Fill", [rect((0, 0), (0, 0), anchor_max=(0.5, 1)), image("White", BUTTON, raycast=False)])]),
            ui("HandleArea", [rect((0, 0), (0, 0), anchor_max=(1, 1))], (0, 0),
               [ui("Handle", [rect((0.5, 0.5), (36, 64)), image("Circle", INK, raycast=False)])]),
        ]),
        toggle_row("MusicToggle", "Music", (0, 122)),
        lullaby_row((0, 57)),
        toggle_row("SoundToggle", "Sound", (0, -8)),
        toggle_row("CaptionsToggle", "Captions", (0, -73)),
        toggle_row("FrameCapToggle", "Battery saver: 30 fps", (0, -138)),
        grain,
        button("CloseButton", "Close", (0, -295), (240, 80), [call(MENU, "MenuSettings", "hideSettings")],
               color=BUTTON_QUIET, font=32),
    ])

    loading = full_screen("LoadingPanel", [
        label("Text", "Loading\u2026", 48, (0, 20), (800, 70)),
        label("Hint", "Keep quiet. Keep low.", 28, (0, -40), (800, 44), DIM),
    ], (0, 0, 0, 1))

    card = full_screen("RewardCard", [
        label("Title", "Two more chances", 50, (0, 80), (1000, 70), BLOOD),
        label("Text", "Someone left the back door unlocked for you, and a second way out of the cellar.\n"
              "You will wake again, five times at most.", 30, (0, -30), (1000, 120), INK),
    ], (0, 0, 0, 0.97))

    return {
        "name": "Canvas",
        "components": [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}},
            {"type": "CanvasRaycaster"},
        ],
        # Later siblings draw on top: the privacy question over the start panel.
        "children": [start, options, objectives, tips, ads, settings, privacy, loading, card],
    }


def menu():
    corner = [
        box("Floor", (-5, -0.1, -3), (3, 0, 4), "NightFloor"),
        box("Ceiling", (-5, 3, -3), (3, 3.1, 4), "NightPlaster"),
        box("WallLeft", (-3.2, 0, -3), (-3, 3, 4), "NightWallpaper"),
        box("Skirting", (-3, 0, -3), (-2.95, 0.15, 3.5), "NightWood"),
    ] + window_wall("WallBack", 3.5, (-3.2, 3.5), (0, 3), (0.4, 2.2, 1.0, 2.5), "NightWallpaper") + window_dressing(
        "Window", 3.5, (0.4, 2.2, 1.0, 2.5), 44, 3) + [
        # The lamp on a side table by the wall, an armchair facing the window, a picture askew.
        box("Table", (-1.5, 0, 2.9), (-0.8, 0.7, 3.45), "NightWood"),
        lamp("TableLamp", (-1.15, 1.3, 3.15), 1.7),
        box("ChairSeat", (2.5, 0.2, 0.6), (3.4, 0.55, 1.5), "NightFabric"),
        box("ChairBack", (2.5, 0.55, 0.4), (3.4, 1.25, 0.6), "NightFabric"),
        box("ChairArmL", (2.4, 0.2, 0.4), (2.55, 0.75, 1.5), "NightFabric"),
        box("ChairArmR", (3.35, 0.2, 0.4), (3.5, 0.75, 1.5), "NightFabric"),
        obj("Picture", (-2.98, 1.9, 1.2), (0.04, 0.6, 0.8), rotation=(0, 0, 4),
            components=[renderer("Cube", "NightWood", static=True)]),
        # A clown doll on the side table under the lamp, its face to the room.
        clown_figure("ClownDoll", (-1.38, 0.7, 3.05), 0.3, 156),
        # Its music box plays on, softly, until the settings silence it.
        # Its switch lives here, not in the settings panel, so a stored silence holds from the start.
        obj("DollMusicBox", (-1.3, 0.75, 3.05), components=[
            {"type": "AudioSource", "fields": {"clip": "musicBoxTune", "loop": True, "playOnAwake": True,
                                               "volume": 0.35, "spatialBlend": 1, "minDistance": 1.5,
                                               "maxDistance": 9}},
            {"type": "DualMusicToggleController", "fields": {
                "toggleOn": f"{LULLABY_ROW}/On", "toggleOff": f"{LULLABY_ROW}/Off",
                "labelOn": f"{LULLABY_ROW}/Playing", "labelOff": f"{LULLABY_ROW}/Silent",
                "musicSource": LULLABY}}]),
        # Someone stands in the far corner, barely lit.
        girl_figure("Watcher", (-0.25, 0, 3.05)) | {"scale": vec(0.95, 0.95, 0.95)},
        # Where the camera looks: a marker while the scene is made.
        obj("LookAt", (-0.8, 1.3, 3.0), (0.1, 0.1, 0.1), components=[renderer("Sphere", "RedButton"),
                                                                   {"type": "HideAtStart"}]),
    ]
    return {
        "name": "menu",
        "objects": [
            {"name": "Lighting", "components": [{"type": "RenderSettings", "fields": {
                "ambientLight": [0.03, 0.035, 0.06, 1], "fog": True, "fogColor": [0.01, 0.01, 0.02, 1],
                "fogStartDistance": 3, "fogEndDistance": 14}}]},
            sound_manager(),
            camera((0.9, 1.45, -2.2), (3, -14, 0), (0, 0, 0, 1), fade_quad=True),
            {"name": "MenuManager", "components": [
                {"type": "AudioSource", "fields": {"clip": "background", "loop": True, "playOnAwake": False,
                                                   "volume": 0.8}},
                {"type": "mainUi", "fields": {
                    "startPanel": f"{CANVAS}/StartPanel",
                    "privacyPanel": f"{CANVAS}/PrivacyPanel",
                    "AdsPanel": f"{CANVAS}/AdsPanel",
                    "optionsPanel": f"{CANVAS}/OptionsPanel",
                    "objectivesPanel": f"{CANVAS}/ObjectivesPanel",
                    "tipsPanel": f"{CANVAS}/TipsPanel",
                    "loadingPanel": f"{CANVAS}/LoadingPanel",
                    "clownNumberInfo": [f"{CANVAS}/OptionsPanel/GirlsInfo", f"{CANVAS}/ObjectivesPanel/GirlsInfo"],
                    "difficultyInfo": f"{CANVAS}/ObjectivesPanel/DifficultyInfo",
                    "playwithExtraLives": f"{CANVAS}/OptionsPanel/ExtraLives",
                    "rewardCard": f"{CANVAS}/RewardCard",
                }},
                {"type": "MenuSettings", "fields": {
                    "panel": f"{CANVAS}/SettingsPanel",
                    "sensitivitySlider": f"{SETTINGS}/SensitivitySlider",
                    "musicToggle": f"{SETTINGS}/MusicToggle",
                    "soundToggle": f"{SETTINGS}/SoundToggle",
                    "captionsToggle": f"{SETTINGS}/CaptionsToggle",
                    "frameCapToggle": f"{SETTINGS}/FrameCapToggle",
                    "musicSources": [MENU],
                    "soundSources": ["/Rain"],
                }},
                {"type": "ButtonSound"},
                # With the scene, not the panel, so the toggle answers from the first frame.
                {"type": "GrainSwitch", "fields": {"toggle": f"{SETTINGS}/GrainToggle"}},
            ]},
            {"name": "Rain", "components": [{"type": "AudioSource", "fields": {
                "clip": "rainLoop", "loop": True, "playOnAwake": True, "volume": 0.4}}]},
            # The game's name, standing in the dark in front of the room.
            {"name": "Title", "position": vec(-1.35, 2.15, 0.6), "rotation": vec(0, -14, 0),
             "components": [{"type": "TitleLogic"}], "children": [
                {"name": "TextTitle", "components": [{"type": "WorldText", "fields": {
                    "text": "NIGHTHOUSE", "fontSize": 10, "characterSize": 0.34, "anchor": "MiddleLeft",
                    "color": [0.5, 0.5, 0.5, 1]}}]}]},
            obj("Corner", children=corner),
            menu_canvas(),
        ],
    }


def main():
    write(os.path.join(SCENES, "intro.json"), intro())
    write(os.path.join(SCENES, "menu.json"), menu())


if __name__ == "__main__":
    main()
