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


# Switch spot (beside the doorway, at hand height), the wall it sits on, and the room's lamp.
# facing: the switch's turn about y so its face looks into the room.
SWITCHES = [
    ("HallSwitch", (HOUSE_X[0] + WALL + 0.02, GROUND + 1.3, -0.3), 90, "/House/GroundFloor/HallLamp"),
    ("LivingSwitch", (-2.11, GROUND + 1.3, 7.5), -90, "/House/GroundFloor/LivingLamp"),
    ("KitchenSwitch", (6.4, GROUND + 1.3, HOUSE_Z[1] - WALL - 0.02), 180, "/House/GroundFloor/KitchenLamp"),
    ("GarageSwitch", (7.8, GROUND + 1.3, 3.0 - 0.02), 180, "/House/GroundFloor/GarageLamp"),
    ("LandingSwitch", (-7.0, UPPER + 1.3, 3.0 - 0.02), 180, "/House/UpperFloor/LandingLamp"),
    ("CorridorSwitch", (5.4, UPPER + 1.3, 3.0 - 0.02), 180, "/House/UpperFloor/CorridorLamp"),
    ("BasementSwitch", (0.8, BASEMENT + 1.3, -4.6 + 0.02), 0, "/House/Basement/BasementLamp"),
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
    # The holder gives the halo its size; the flicker scales the glow within it.
    return [{"name": n, "position": vec(*at), "scale": vec(0.3, 0.3, 0.3), "children": [
        {"name": "Glow", "components": [renderer("Sphere", "Glow"), {"type": "FlickeringLight"}]}]}
        for n, at in spots]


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
    ]), storm(), sound_bank()]
