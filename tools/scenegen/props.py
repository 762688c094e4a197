"""The house's fixtures and the night outside: light switches that switch their rooms' lamps,
blinds (the bathroom's is the clown's cue), the clocks, the storm and its rain, the pool's
ambience and the lamps that flicker where the house is worst.
"""

from .common import box_collider, call, group, image, label_button, rect, renderer, text, ui, vec
from .house_plan import BASEMENT, CORRIDOR_Z, GROUND, HOUSE_X, HOUSE_Z, UPPER, WALL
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
    ("GarageSwitch", (8.1, GROUND + 1.3, CORRIDOR_Z - WALL / 2 - 0.02), 180, "/House/GroundFloor/GarageLamp/Lit"),
    ("LandingSwitch", (HOUSE_X[0] + WALL + 0.02, UPPER + 1.3, 3.0), 90, "/House/UpperFloor/LandingLamp/Lit"),
    ("CorridorSwitch", (5.4, UPPER + 1.3, CORRIDOR_Z - WALL / 2 - 0.02), 180, "/House/UpperFloor/CorridorLamp/Lit"),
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
    The window's own box is their parent's collider, off while they are open. What the player
    aims at to turn them is their pull-cord, a strip down one edge standing proud of the window,
    so the window itself can be reached through them once they are open."""
    n = int(width / 0.09)
    slats = [{"name": f"Slat{i + 1:02d}", "position": vec(0, 0, -width / 2 + 0.045 + i * 0.09),
              "rotation": vec(0, 100 if open_ else 180, 0),
              "children": [_look("Louvre", (0, 0, 0), (0.008, height, 0.085), material="Linen")]}
             for i in range(n)]
    path = f"/Props/Windows/{name}Window/{name}"
    return {"name": f"{name}Window", "position": vec(*at), "rotation": vec(0, facing, 0),
            "components": [box_collider((0.05, height, width))],
            "children": [{"name": name, "tag": "Interact",
                          "components": [box_collider((0.12, height, 0.16), (0, 0, width / 2 - 0.08)),
                                         _source(), _button("drawerOpen"),
                                         {"type": "Blinds", "fields": {
                                             "type": "Horizontal", "open": open_,
                                             "slat": [f"{path}/Slat{i + 1:02d}" for i in range(n)]}}],
                          "children": slats + [
                              _look("Cord", (0, -height * 0.1, width / 2 - 0.05), (0.012, height * 0.8, 0.012),
                                    "Cylinder", "Linen")]}]}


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
    def emitter(name, at, size, rate):
        # Turned to fall: the box's x runs along the world's x, its y along the world's z.
        return {"name": name, "position": vec(*at), "rotation": vec(90, 0, 0), "components": [
            {"type": "ParticleSystem", "fields": {
                "rate": rate, "maxParticles": int(rate * 0.85) + 20, "lifetime": 0.8, "speed": 9,
                "speedSpread": 0.15, "spread": 4, "gravity": 1, "emitBox": vec(size[0], size[1], 0),
                "startSize": 0.22, "endSize": 0.22, "sprite": "RainStreak",
                "startColor": [0.75, 0.8, 0.9, 0.6], "endColor": [0.75, 0.8, 0.9, 0.4]}}]}
    # The rain's sound is the clown's cues' own /Rain, which they swell and fade; a second loop
    # here would drown that.
    return {"name": "Storm", "components": [
        {"type": "Rain", "fields": {"thunderSound": ["thunder"]}},
    ], "children": [
        emitter("RainGarden", (0.0, GROUND + 9, 19.0), (36, 14), 1200),
        emitter("RainStreet", (-22.0, GROUND + 9, 4.0), (8, 40), 700),
    ] + rain_on_the_pool()}


# The pool's water: its look lies at GROUND + 0.5 to + 0.55 inside the rim (see the outdoors). The
# drops land a little above it, so their rings lie on the water, not under its surface.
POOL = ((-4.7, 2.7), GROUND + 0.565, (17.3, 22.7))


def rain_templates():
    """A drop the shower lets fall (the falling streaks are the rain's particles; this is the one
    that lands), its splash, and the ring it leaves on the water."""
    drop = {"name": "RainDrop", "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.02}},
        {"type": "Rigidbody", "fields": {"mass": 0.01}},
        {"type": "Raindrop", "fields": {"ripplePrefab": {"template": "RainRipple"},
                                        "splashPrefab": {"template": "RainSplash"}}}]}
    splash = {"name": "RainSplash", "components": [{"type": "SelfDestruct", "fields": {"lifetime": 0.5}}],
              "children": [{"name": "Spray", "rotation": vec(-90, 0, 0), "components": [
                  {"type": "ParticleSystem", "fields": {
                      "looping": False, "duration": 0.05, "rate": 0, "burst": 5, "maxParticles": 5,
                      "lifetime": 0.3, "lifetimeSpread": 0.3, "speed": 1.1, "speedSpread": 0.4, "spread": 35,
                      "gravity": 1, "startSize": 0.025, "endSize": 0.01,
                      "startColor": [0.75, 0.8, 0.9, 0.5], "endColor": [0.75, 0.8, 0.9, 0]}}]}]}
    # The plane is 10 m across: a size of 0.05 makes a ring half a metre wide.
    ripple = {"name": "RainRipple", "components": [renderer("Plane", "Ripple"),
                                                   {"type": "Ripple", "fields": {"speed": 1.6, "size": 0.05}}]}
    return {"RainDrop": drop, "RainSplash": splash, "RainRipple": ripple}


def templates():
    return rain_templates()


def rain_on_the_pool():
    """The drops that land around the pool, and the water they ring. The water's surface is solid
    for the drops only in effect: the rim keeps the player out, its body keeps it out of the
    navigation, and its layer keeps it out of every ray."""
    (x0, x1), y, (z0, z1) = POOL
    surface = {"name": "PoolSurface", "tag": "Water", "layer": 2,
               "position": vec((x0 + x1) / 2, y - 0.05, (z0 + z1) / 2),
               "components": [box_collider((x1 - x0, 0.1, z1 - z0)),
                              {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}]}
    shower = {"name": "PoolShower", "position": vec((x0 + x1) / 2, GROUND + 7, (z0 + z1) / 2),
              "components": [{"type": "RainShower", "fields": {
                  "drop": {"template": "RainDrop"}, "rate": 8, "area": vec(x1 - x0 + 4, 0, z1 - z0 + 3),
                  "maxDrops": 16, "lifetime": 3}}]}
    return [surface, shower]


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


JOURNAL = "/Props/JournalRest/Journal"
BOOK_PAGE = "/Canvas/BookPage"

# What the last family wrote, one text per spread.
JOURNAL_COVER = "JOURNAL\n\nof the house on the corner"
JOURNAL_SPREADS = [
    "October 3rd\n\nThe lights went out again tonight.\nFather hid the fuses all over the house\n"
    "so that no one could switch the power back on.\n\nI heard someone walking in the basement.\nWe have no basement key.",
    "October 9th\n\nThe girls at the end of the corridor will not stop watching.\nWhen they look at me I stand still.\n\n"
    "If he finds you, do not run for the front door.\nIt is locked, and he knows it.\n\nThe car would still start, with fuel.",
]


def journal():
    """The book on the low table: using it opens its page on screen (bound below), the turn buttons
    turn its spreads, and closing puts it back as it was."""
    def sheet(name, y, look):
        # A page turns about the spine, its local z; the sheet lies on the +x side of it.
        return {"name": name, "position": vec(0, y, 0), "children": [look]}
    book = {"name": "Book", "children": [
        _look("Back", (0.085, 0.006, 0), (0.17, 0.012, 0.24), material="DiaryLeather"),
        _look("Block", (0.082, 0.026, 0), (0.16, 0.028, 0.225), material="Paper"),
        sheet("Page1", 0.042, _look("Sheet", (0.08, 0, 0), (0.16, 0.003, 0.225), material="Paper")),
        sheet("Page0", 0.046, _look("Cover", (0.085, 0, 0), (0.17, 0.008, 0.24), material="DiaryLeather")),
        # The title plate: hidden while the book lies open.
        _look("Text", (0.085, 0.052, 0), (0.09, 0.002, 0.035), material="Brass"),
    ]}
    reader = {"name": "Journal", "tag": "Interact", "rotation": vec(-90, 0, 0),
              "components": [box_collider((0.36, 0.06, 0.26), (0, 0.03, 0)), _source(distance=6),
                             _button("itemPaper"),
                             {"type": "Book", "fields": {"pages": [f"{JOURNAL}/Book/Page0", f"{JOURNAL}/Book/Page1"],
                                                        "sound": "itemPaper"}},
                             {"type": "EventBinding", "fields": {"onPushButton": [
                                 call(JOURNAL, "Book", "Read"),
                                 call(BOOK_PAGE, "GameObject", "SetActive", "true")]}}],
              "children": [book]}
    # Read() stands the book at (-90, 0, 0) about x; the rest lies it flat, so opening it leaves it on the table.
    return {"name": "JournalRest", "position": vec(*marker("book")), "rotation": vec(90, 0, 0), "children": [reader]}


def _clicky(button):
    """A control that clicks when pressed: its own source, played first by its own Playsound."""
    path = f"{BOOK_PAGE}/Paper/{button['name']}"
    button["components"] += [{"type": "AudioSource", "fields": {"clip": "button", "playOnAwake": False, "volume": 0.6}},
                             {"type": "Playsound"}]
    clicks = button["components"][2]["fields"]["onClick"]
    clicks.insert(0, call(path, "Playsound", "Clicky"))
    return button


def hud():
    ink = (0.16, 0.1, 0.08, 1)
    paper = ui("Paper", [rect(size=(780, 540)), image("White", (0.86, 0.82, 0.7, 1))], (0, 10), [
        ui("Words", [rect(size=(700, 440)), text(JOURNAL_COVER, 26, ink)], (0, 20)),
        label_button("Back", "<", (0.5, 0), (-300, 44), (90, 60), [call(JOURNAL, "Book", "TurnPage", "-1")]),
        label_button("On", ">", (0.5, 0), (300, 44), (90, 60), [call(JOURNAL, "Book", "TurnPage", "1")]),
        _clicky(label_button("Close", "Close", (0.5, 0), (0, 44), (160, 60),
                             [call(JOURNAL, "Book", "Reset"), call(BOOK_PAGE, "GameObject", "SetActive", "false")])),
    ])
    return [ui("BookPage", [rect((0, 0), (0, 0), anchor_max=(1, 1)), image("White", (0, 0, 0, 0.6)),
                            {"type": "BookPageView", "fields": {
                                "book": JOURNAL, "page": f"{BOOK_PAGE}/Paper/Words", "cover": JOURNAL_COVER,
                                "spreads": JOURNAL_SPREADS, "previous": f"{BOOK_PAGE}/Paper/Back",
                                "next": f"{BOOK_PAGE}/Paper/On"}}], (0, 0), [paper], active=False)]


def camera_children():
    # Film grain just behind the fade, so a black screen stays black; as wide as the fade.
    return [{"name": "Grain", "position": vec(0, 0, 0.105), "scale": vec(0.5, 0.3, 1),
             "components": [renderer("Quad", "FilmGrain"), {"type": "Grain"}]}]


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
        journal(),
    ]), storm(), sound_bank()]
