"""The house's fixtures and the night outside: light switches that switch their rooms' lamps,
blinds (the bathroom's is the clown's cue), the clocks, the storm and its rain, the pool's
ambience and the lamps that flicker where the house is worst.
"""

from .common import box_collider, group, renderer, vec
from .house_plan import BASEMENT, GROUND, HOUSE_X, HOUSE_Z, UPPER, WALL
from .markers import ZONES, marker


def _source(clip=None, loop=False, play=False, volume=1.0, distance=12):
    f = {"playOnAwake": play, "spatialBlend": 1, "minDistance": 1.2, "maxDistance": distance}
    if clip:
        f["clip"] = clip
    if loop:
        f["loop"] = True
    if volume != 1.0:
        f["volume"] = volume
    return {"type": "AudioSource", "fields": f}


def _look(name, position, scale, mesh="Cube", material="Metal", rotation_=None, children=None):
    o = {"name": name, "position": vec(*position), "scale": vec(*scale), "components": [renderer(mesh, material)]}
    if rotation_ is not None:
        o["rotation"] = vec(*rotation_)
    if children:
        o["children"] = children
    return o


def _button(sound="buttonPress"):
    return {"type": "Interact", "fields": {"type": "Button", "openSound": sound}}


# Switch spot (beside the doorway, at hand height), the wall it sits on, and the room's lamp (the
# lit part of its fitting).
# facing: the switch's turn about y so its face looks into the room.
SWITCHES = [
    ("HallSwitch", (HOUSE_X[0] + WALL + 0.02, GROUND + 1.3, -0.3), 90, "/House/GroundFloor/HallLamp/Lit"),
    ("LivingSwitch", (-2.11, GROUND + 1.3, 7.5), -90, "/House/GroundFloor/LivingLamp/Lit"),
    ("KitchenSwitch", (6.4, GROUND + 1.3, HOUSE_Z[1] - WALL - 0.02), 180, "/House/GroundFloor/KitchenLamp/Lit"),
    ("GarageSwitch", (7.8, GROUND + 1.3, 3.0 - 0.02), 180, "/House/GroundFloor/GarageLamp/Lit"),
    ("LandingSwitch", (-7.0, UPPER + 1.3, 3.0 - 0.02), 180, "/House/UpperFloor/LandingLamp/Lit"),
    ("CorridorSwitch", (5.4, UPPER + 1.3, 3.0 - 0.02), 180, "/House/UpperFloor/CorridorLamp/Lit"),
    ("BasementSwitch", (0.8, BASEMENT + 1.3, -4.6 + 0.02), 0, "/House/Basement/BasementLamp/Lit"),
]


def light_switch(name, at, facing, lamp):
    """A rocker on a plate: its "Move" part tips 60 degrees when the room's lamp goes on."""
    return {"name": name, "tag": "Interact", "position": vec(*at), "rotation": vec(0, facing, 0),
            "components": [box_collider((0.09, 0.13, 0.04)), _source(), _button(),
                           {"type": "LightSwitch", "fields": {"type": "Toggle", "bulbLight": lamp, "isOn": True}}],
            "children": [
                _look("Plate", (0, 0, 0), (0.08, 0.12, 0.01), material="Porcelain"),
                _look("Move", (0, 0, -0.01), (0.03, 0.05, 0.012), material="Appliance", rotation_=(-30, 0, 0)),
            ]}


def blinds(name, at, facing, width, height, open_):
    """Tall louvres across a window (its wall runs along the local z); they turn edge-on to open.
    The window's own box is their parent's collider, off while they are open."""
    n = int(width / 0.09)
    slats = [{"name": f"Slat{i + 1:02d}", "position": vec(0, 0, -width / 2 + 0.045 + i * 0.09),
              "rotation": vec(0, 100 if open_ else 180, 0),
              "children": [_look("Louvre", (0, 0, 0), (0.008, height, 0.085), material="Linen")]}
             for i in range(n)]
    path = f"/Props/Windows/{name}Window/{name}"
    return {"name": f"{name}Window", "position": vec(*at), "rotation": vec(0, facing, 0),
            "components": [box_collider((0.05, height, width))],
            "children": [{"name": name, "tag": "Interact",
                          "components": [_source(), _button("drawerOpen"),
                                         {"type": "Blinds", "fields": {
                                             "type": "Horizontal", "open": open_,
                                             "slat": [f"{path}/Slat{i + 1:02d}" for i in range(n)]}}],
                          "children": slats}]}


def wall_clock():
    at = marker("clock")
    hands = [("H", 0.09, 0.012), ("M", 0.13, 0.008), ("S", 0.14, 0.004)]
    children = [_look("Face", (0.0, 0, 0), (0.02, 0.34, 0.34), "Cylinder", "Porcelain", rotation_=(0, 0, 90))]
    for n, length, w in hands:
        # Each hand turns about its pivot's y, which points out of the face.
        children.append({"name": n, "position": vec(0.02, 0, 0), "rotation": vec(0, 0, 90), "children": [
            _look("Hand", (0, 0, length / 2), (w, 0.004, length), material="SteelDark")]})
    return {"name": "WallClock", "position": vec(*at),
            "components": [_source("clockTick", loop=True, play=True, volume=0.5, distance=6), {"type": "Clock"}],
            "children": children}


def pendulum_clock():
    at = marker("pendulum")
    return {"name": "PendulumClock", "position": vec(at[0], at[1], at[2]), "children": [
        _look("Case", (0, 1.0, 0), (0.5, 2.0, 0.3), material="DarkWood"),
        _look("Dial", (0, 1.65, -0.16), (0.3, 0.3, 0.02), "Cylinder", "Porcelain", rotation_=(90, 0, 0)),
        # The swing's pivot; the bob hangs from it and rocks it.
        {"name": "Pivot", "position": vec(0, 1.4, -0.17), "rotation": vec(0, 180, 0),
         "components": [_source("clockTick", loop=True, play=True, volume=0.7, distance=7)],
         "children": [{"name": "Bob", "components": [{"type": "Pendulum"}], "children": [
             _look("Rod", (0, -0.35, 0), (0.015, 0.7, 0.015), material="Brass"),
             _look("Weight", (0, -0.72, 0), (0.12, 0.12, 0.03), "Cylinder", "Brass", rotation_=(90, 0, 0))]}]},
    ]}


def storm():
    """The thunderstorm over the whole lot and the rain over the garden and the street."""
    def emitter(name, at, rate):
        return {"name": name, "position": vec(*at), "rotation": vec(90, 0, 0), "components": [
            {"type": "ParticleSystem", "fields": {
                "rate": rate, "maxParticles": 220, "lifetime": 1.1, "speed": 9, "speedSpread": 0.2,
                "spread": 55, "gravity": 1, "startSize": 0.035, "endSize": 0.03,
                "startColor": [0.7, 0.75, 0.85, 0.45], "endColor": [0.7, 0.75, 0.85, 0.25]}}]}
    return {"name": "Storm", "components": [
        {"type": "Rain", "fields": {"thunderSound": ["thunder"]}},
        {"type": "AudioSource", "fields": {"clip": "rainLoop", "loop": True, "playOnAwake": True, "volume": 0.35}},
    ], "children": [
        emitter("RainGarden", (0.0, GROUND + 9, 19.0), 200),
        emitter("RainStreet", (-22.0, GROUND + 9, 4.0), 200),
    ]}


def pool_ambience():
    centre, size = ZONES["poolAmbience"]
    return {"name": "PoolAmbiance", "position": vec(*centre), "components": [
        {"type": "BoxCollider", "fields": {"size": vec(*size), "isTrigger": True}},
        {"type": "PoolAmbiance"}]}


def flickering_glows():
    """Dying bulbs: a pale halo that jitters, where the house is at its worst."""
    spots = [("StorageGlow", (-5.5, GROUND - WALL - 0.45, 9.6)), ("BoilerGlow", (5.6, GROUND - WALL - 0.45, -0.6)),
             ("CorridorGlow", (5.0, UPPER + 3.0 - 0.32, 4.8)), ("PorchGlow", (HOUSE_X[0] - 0.4, GROUND + 2.58, -0.2))]
    # The holder gives the halo its size and holds the bulb's light; the flicker scales the glow
    # within it and the light with it.
    return [{"name": n, "position": vec(*at), "scale": vec(0.3, 0.3, 0.3), "components": [
        {"type": "Light", "fields": {"type": "Point", "color": [1, 0.8, 0.55, 1], "intensity": 0.9, "range": 3.5}}],
        "children": [{"name": "Glow", "components": [renderer("Sphere", "Glow"), {"type": "FlickeringLight"}]}]}
        for n, at in spots]


def _pushable(name, at, size, extra, children, sound="buttonPress", source=None, rotation_=None):
    """A fixture the player uses: its box for the aim, a Button that forwards the press to it."""
    o = {"name": name, "tag": "Interact", "position": vec(*at),
         "components": [box_collider(size), source or _source(), _button(sound)] + extra, "children": children}
    if rotation_ is not None:
        o["rotation"] = vec(*rotation_)
    return o


def ceiling_fan():
    blades = [_look(f"Blade{i + 1}", (0, 0, 0), (1.1, 0.01, 0.14), material="DarkWood", rotation_=(0, 0, 0))
              for i in range(1)] + [_look("Blade2", (0, 0, 0), (0.14, 0.01, 1.1), material="DarkWood")]
    # Its z axis points down, so the blades turn in the ceiling's plane.
    return _pushable("CeilingFan", marker("ceilingFan"), (0.3, 0.3, 0.3),
                     [{"type": "CeilingFan", "fields": {"blades": "/Props/CeilingFan/Blades", "setting": 1,
                                                        "bladeSound": "/Props/CeilingFan"}}],
                     [_look("Motor", (0, 0.08, 0), (0.22, 0.14, 0.22), "Cylinder", "Brass"),
                      {"name": "Blades", "position": vec(0, 0, 0), "rotation": vec(90, 0, 0), "children": [
                          dict(b, rotation=vec(-90, 0, 0)) for b in blades]},
                      _look("Cord", (0.1, -0.25, 0), (0.008, 0.4, 0.008), material="Linen")],
                     source=_source("fanHum", loop=True, play=True, volume=0.0, distance=8))


def globe():
    at = marker("globe")
    return {"name": "GlobeStand", "position": vec(*at), "children": [
        _look("Foot", (0, 0.45, 0), (0.06, 0.9, 0.06), "Cylinder", "Brass"),
        # Tilted like the earth; it spins about its own z.
        _pushable("Globe", (0, 1.1, 0), (0.4, 0.4, 0.4), [{"type": "Globe"}],
                  [_look("Earth", (0, 0, 0), (0.4, 0.4, 0.4), "Sphere", "ToyPaint")], rotation_=(-66.5, 0, 0))]}


def gramophone():
    at = marker("gramophone")
    crank = _pushable("Crank", (0, 0, 0.12), (0.05, 0.05, 0.2), [{"type": "GramophoneHandle"}],
                      [_look("Handle", (0, 0, 0.1), (0.03, 0.03, 0.08), material="DarkWood")], "drawerOpen")
    return {"name": "Gramophone", "position": vec(at[0], at[1] + 0.8, at[2]),
            "components": [_source("gramophoneTune", loop=True, play=True, volume=0.0, distance=14),
                           {"type": "Gramophone"}],
            "children": [
                _look("Cabinet", (0, -0.4, 0), (0.5, 0.8, 0.5), material="DarkWood"),
                {"name": "Record", "position": vec(0, 0.03, 0), "rotation": vec(90, 0, 0), "children": [
                    _look("Disc", (0, 0, 0), (0.34, 0.01, 0.34), "Cylinder", "SteelDark", rotation_=(90, 0, 0))]},
                {"name": "Top", "position": vec(0.15, 0.2, -0.1), "children": [
                    _look("Horn", (0, 0.15, 0), (0.28, 0.3, 0.28), "Cylinder", "Brass")]},
                {"name": "Arm", "position": vec(0.26, -0.2, 0), "rotation": vec(0, 90, 0), "children": [crank]},
            ]}


def oven_knob():
    x, y, z = marker("oven")
    return _pushable("OvenKnob", (x - 0.36, y + 0.85, z - 0.2), (0.03, 0.06, 0.06), [{"type": "OvenKnob"}],
                     [_look("Cap", (0, 0, 0), (0.05, 0.03, 0.05), "Cylinder", "Appliance", rotation_=(0, 0, 90)),
                      {"name": "Sound", "components": [_source("gasHiss", loop=True, play=True, volume=0.6, distance=5)]}],
                     rotation_=(0, -90, 0))


def toy_mobile():
    x, y, z = marker("toyMobile")
    toys = [_look(f"Toy{i + 1}", (0.25 * c, -0.3, 0.25 * s_), (0.09, 0.09, 0.09), "Sphere", "ToyPaint")
            for i, (c, s_) in enumerate(((1, 0), (0, 1), (-1, 0), (0, -1)))]
    # Its z axis hangs down from the ceiling.
    return _pushable("ToyMobile", (x, y - 0.2, z), (0.6, 0.6, 0.4), [{"type": "ToyMobile"}],
                     [{"name": "Hanger", "rotation": vec(-90, 0, 0), "children": [
                         _look("Bar", (0, -0.25, 0), (0.55, 0.01, 0.01), material="DarkWood")] + toys}],
                     source=_source("musicBoxTune", loop=True, distance=8), rotation_=(90, 0, 0))


def chest(name, at, lid_material, inside):
    """A small box with a hinged lid the player lifts; what is inside watches the lid."""
    x, y, z = at
    w, h, d = 0.6, 0.4, 0.4
    lid = {"name": f"{name}Lid", "tag": "Interact", "position": vec(0, 0.02, d / 2),
           "components": [box_collider((w, 0.04, d)),
                          {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                          {"type": "Interact", "fields": {"type": "Horizontal", "openAngle": -105,
                                                          "openSound": "doorOpen", "closeSound": "doorClose"}}],
           "children": [_look("Panel", (0, 0, 0), (w, 0.04, d), material=lid_material)]}
    walls = [_look("Bottom", (0, 0.025, 0), (w, 0.05, d), material=lid_material),
             _look("Front", (0, h / 2, d / 2 - 0.015), (w, h, 0.03), material=lid_material),
             _look("Back", (0, h / 2, -d / 2 + 0.015), (w, h, 0.03), material=lid_material),
             _look("Left", (-w / 2 + 0.015, h / 2, 0), (0.03, h, d), material=lid_material),
             _look("Right", (w / 2 - 0.015, h / 2, 0), (0.03, h, d), material=lid_material)]
    hinge = {"name": f"{name}Hinge", "position": vec(0, h, -d / 2), "components": [_source()], "children": [lid]}
    return {"name": name, "position": vec(x, y, z), "components": [box_collider((w, 0.05, d), (0, 0.025, 0))],
            "children": walls + [hinge] + inside}


def music_box():
    lid = "/Props/MusicBoxChest/MusicBoxChestHinge/MusicBoxChestLid"
    box = {"name": "MusicBox", "position": vec(0, 0.15, 0),
           "components": [_source("musicBoxTune", loop=True, play=True, volume=0.0, distance=10),
                          {"type": "MusicBox", "fields": {"interaction": lid}}],
           "children": [_look("Drum", (0, 0, 0), (0.06, 0.14, 0.06), "Cylinder", "Brass", rotation_=(0, 0, 90))]}
    return chest("MusicBoxChest", marker("musicBoxChest"), "DarkWood", [box])


def balloon_box():
    lid = "/Props/BalloonBox/BalloonBoxHinge/BalloonBoxLid"
    balloon = {"name": "Balloon", "position": vec(0, 0.22, 0), "components": [{"type": "Balloon", "fields": {"inside": lid}}],
               "children": [_look("Skin", (0, 0, 0), (0.3, 0.36, 0.3), "Sphere", "ItemRed"),
                            _look("String", (0, -0.35, 0), (0.005, 0.5, 0.005), material="Linen")]}
    return chest("BalloonBox", marker("balloonBox"), "ShedWood", [balloon])


def fish():
    x, y, z = marker("fishTank")
    return {"name": "Fish", "position": vec(x, y + 0.2, z), "components": [{"type": "Fish"}], "children": [
        _look("Body", (0, 0, 0), (0.03, 0.05, 0.1), "Sphere", "ItemYellow"),
        _look("Tail", (0, 0, -0.06), (0.005, 0.04, 0.03), material="ItemYellow")]}


def fridge_light():
    x, y, z = marker("fridge")
    # The beam stands on the crisper and reaches up to the first shelf it finds.
    return {"name": "FridgeBeamHolder", "position": vec(x, y + 0.3, z), "children": [
        {"name": "FridgeLight", "components": [renderer("Cylinder", "Beam"), {"type": "FridgeLight"}]}]}


def sound_bank():
    """The named sounds that scene bindings play; one bank lives across scene loads."""
    entries = [{"name": "thunder", "clip": "thunder", "volume": 1.0},
               {"name": "tick", "clip": "clockTick", "volume": 0.5},
               {"name": "hum", "clip": "fanHum", "loop": True, "volume": 0.4},
               {"name": "click", "clip": "button", "volume": 0.6}]
    return {"name": "AudioManager_Fuse", "components": [{"type": "AudioManager_Fuse", "fields": {"sounds": entries}}]}


def objects():
    # The bathroom's stay shut until someone opens them: the clown watches for that.
    windows = [blinds("BathroomBlinds", marker("bathroomBlind"), 0, 0.9, 1.1, False),
               blinds("StudyBlinds", (marker("studyWindow")[0], UPPER + 1.55, HOUSE_Z[1] - WALL - 0.05), 90, 0.9,
                      1.1, True)]
    return [group("Props", [
        group("Switches", [light_switch(*s) for s in SWITCHES]),
        group("Windows", windows),
        wall_clock(),
        pendulum_clock(),
        group("Glows", flickering_glows()),
        pool_ambience(),
        ceiling_fan(),
        globe(),
        gramophone(),
        oven_knob(),
        toy_mobile(),
        music_box(),
        balloon_box(),
        fish(),
        fridge_light(),
    ]), storm(), sound_bank()]
