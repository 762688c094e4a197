"""The things to pick up: keys, fuses, jerrycans, the crowbar, the smartphone, a book, a vase, a
torch, and the carriables (the jar of pills, the car bomb, a teddy) with their drop spots.

Names are what the game recognises them by, exactly: "Jerrycan", "Fuse_Item", "key" in any case,
"Crowbar", "smartphone", "JarPills", "CarBomb". Drop spots start hidden, are listed only in their
own item's hints, and their markers stand beside them, not under them.
"""

from scenegen.common import box_collider, group, renderer, vec

# Where things lie: the centre of the thing's box, in the house's coordinates.
MARK = {
    "fuse1": (1.7, 1.57, 4.62),        # in the kitchen's wall cupboard
    "fuse2": (-2.4, 1.68, 1.5),        # on top of the living room cabinet
    "fuse3": (-1.2, -4.22, -4.2),      # on the basement workbench
    "fuse4": (-4.8, 3.31, -2.05),      # in the toy chest
    "jerrycan1": (4.6, 0.2, -4.3),     # kitchen corner
    "jerrycan2": (-3.0, -5.0, -4.4),   # basement
    "jerrycan3": (8.6, 0.2, -3.0),     # by the shed
    "jerrycan4": (-5.0, 3.4, 2.6),     # upper corridor
    "jerrycan5": (-7.5, 0.2, -9.0),    # garden, by the hedge
    "padlockKey": (2.0, 0.7, 4.35),    # in the kitchen drawer
    "crowbar": (-3.5, -4.44, 4.6),     # on the tool cabinet's shelf
    "smartphone": (3.97, 3.65, -4.3),  # in the east nightstand's top drawer
    "diary": (-1.5, 0.765, 3.0),       # living room table
    "vase": (-0.9, 0.86, 3.1),
    "torch": (2.5, 0.79, -3.0),        # kitchen table
    "jarPills": (-1.0, -3.32, 4.55),   # basement shelf
    "jarSpot": (3.7, 0.91, 4.5),       # kitchen counter
    "carBomb": (-0.9, -4.21, -4.25),   # basement workbench
    "bombSpot": (8.0, 0.01, -8.0),     # the drive, where the car stands
    "teddy": (-4.8, 3.85, -3.6),       # on the west bed
    "teddySpotBed": (2.8, 3.78, -4.2),   # the pillow of the east bed
    "teddySpotChest": (-4.8, 3.66, -2.05),  # on the toy chest's lid
    "handovers": (0.0, -20.0, 0.0),    # out of the way until the keypad or the bell hands them over
}


def item(name, kind, material, at, size, look, inside=None, hints=None, view=None):
    fields = {"type": kind, "materialType": material}
    if inside:
        fields["inside"] = inside
    if hints:
        fields["hints"] = hints
    if view is not None:
        fields["viewDistance"] = view
    return {
        "name": name,
        "tag": "Item",
        "position": vec(*at),
        "components": [box_collider(size), {"type": "Item", "fields": fields}],
        "children": look(size),
    }


def cube(material, scale, position=(0, 0, 0), mesh="Cube", name="Look"):
    return {"name": name, "position": vec(*position), "scale": vec(*scale), "components": [renderer(mesh, material)]}


def key_look(size):
    return [cube("Brass", (0.09, 0.012, 0.025), (0.02, 0, 0), name="Blade"),
            cube("Brass", (0.04, 0.012, 0.04), (-0.04, 0, 0), "Cylinder", "Bow")]


def fuse_look(size):
    return [cube("FuseCeramic", (0.04, 0.1, 0.04), mesh="Cylinder", name="Body"),
            cube("ItemMetal", (0.045, 0.12, 0.045), mesh="Cylinder", name="Caps")]


def jerrycan_look(size):
    return [cube("ItemRed", size, name="Body"), cube("SteelDark", (0.05, 0.06, 0.05), (0.08, 0.22, 0), "Cylinder", "Spout")]


def plain(material, mesh="Cube"):
    return lambda size: [cube(material, size, mesh=mesh)]


def bomb_look(size):
    return [cube("SteelDark", size, name="Case"),
            cube("ItemRed", (0.06, 0.03, 0.02), (0.05, 0.03, -size[2] / 2), name="Display"),
            cube("ItemYellow", (0.2, 0.01, 0.01), (0, size[1] / 2, 0.02), "Cylinder", "Wire")]


def teddy_look(size):
    return [cube("Plush", (0.2, 0.24, 0.14), (0, -0.03, 0), "Sphere", "Belly"),
            cube("Plush", (0.15, 0.14, 0.13), (0, 0.13, 0), "Sphere", "Head"),
            cube("DollEye", (0.02, 0.02, 0.01), (-0.03, 0.15, -0.065), "Sphere", "EyeL"),
            cube("DollEye", (0.02, 0.02, 0.01), (0.03, 0.15, -0.065), "Sphere", "EyeR")]


def spot(name, at, size, marker=None):
    fields = {"showOnDrop": marker} if marker else {}
    return {
        "name": name,
        "tag": "Hint",
        "position": vec(*at),
        "components": [box_collider(size), {"type": "Hint", "fields": fields}],
        "children": [cube("HintSpot", size, name="Glow")],
    }


def marker(name, at, children):
    return {"name": name, "active": False, "position": vec(*at), "children": children}


def objects():
    m = MARK
    fuses = [item(f"Fuse_Item{i}", "Take", "Ceramic", m[f"fuse{i}"], (0.05, 0.12, 0.05), fuse_look)
             for i in range(1, 5)]
    cans = [item(f"Jerrycan{i}", "Take", "Metal", m[f"jerrycan{i}"], (0.3, 0.4, 0.18), jerrycan_look)
            for i in range(1, 6)]
    ground = group("GroundFloor", [
        fuses[0], fuses[1], cans[0],
        item("PadlockKey", "Take", "Small", m["padlockKey"], (0.13, 0.02, 0.05), key_look,
             inside="/Openables/Kitchen/KitchenDrawerRunners/KitchenDrawer"),
        item("Diary", "Book", "Standard", m["diary"], (0.17, 0.03, 0.23), plain("DiaryLeather")),
        item("Vase", "Standard", "Ceramic", m["vase"], (0.14, 0.22, 0.14), plain("FuseCeramic", "Cylinder")),
        item("Torch", "Equip", "Metal", m["torch"], (0.2, 0.05, 0.05), plain("SteelDark", "Cylinder")),
        # Stood on the counter, it takes the place of the old medicine.
        spot("JarSpot", m["jarSpot"], (0.25, 0.02, 0.25)),
    ])
    basement = group("Basement", [
        fuses[2], cans[1],
        item("Crowbar", "Take", "Metal", m["crowbar"], (0.7, 0.04, 0.04), plain("ItemRed", "Cylinder")),
        item("JarPills", "Carry", "Glass", m["jarPills"], (0.12, 0.16, 0.12), plain("ItemGlass", "Cylinder"),
             hints=["/Items/GroundFloor/JarSpot"]),
        item("CarBomb", "Carry", "Metal", m["carBomb"], (0.3, 0.14, 0.2), bomb_look,
             hints=["/Items/Garden/BombSpot"]),
    ])
    upper = group("UpperFloor", [
        fuses[3], cans[3],
        item("smartphone", "Take", "Small", m["smartphone"], (0.08, 0.012, 0.15), plain("KeypadPlastic"),
             inside="/Openables/EastBedroom/NightstandEast/PhoneDrawerRunners/PhoneDrawer"),
        item("Teddy", "Carry", "Standard", m["teddy"], (0.22, 0.36, 0.16), teddy_look, view=0.7,
             hints=["/Items/UpperFloor/TeddySpotBed", "/Items/UpperFloor/TeddySpotChest"]),
        spot("TeddySpotBed", m["teddySpotBed"], (0.3, 0.02, 0.3), "/Items/UpperFloor/TeddyCandle"),
        spot("TeddySpotChest", m["teddySpotChest"], (0.3, 0.02, 0.3), "/Items/UpperFloor/TeddyWhisper"),
        # What answers the teddy put down: a candle on the nightstand, a whisper by the chest.
        marker("TeddyCandle", (3.85, 3.86, -4.4), [
            cube("Lampshade", (0.05, 0.12, 0.05), mesh="Cylinder", name="Wax"),
            {"name": "Flame", "position": vec(0, 0.09, 0),
             "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.6, 0.25, 1],
                                                         "intensity": 0.9, "range": 3}}],
             "children": [cube("CandleFlame", (0.02, 0.04, 0.02), mesh="Sphere", name="Glow")]}]),
        marker("TeddyWhisper", (-4.8, 3.9, -1.6), [
            {"name": "Voice", "components": [{"type": "AudioSource", "fields": {
                "clip": "shhhhh", "playOnAwake": True, "spatialBlend": 1, "minDistance": 1, "maxDistance": 8}}]}]),
    ])
    garden = group("Garden", [
        cans[2], cans[4],
        spot("BombSpot", m["bombSpot"], (0.6, 0.02, 0.6), "/Items/Garden/BombArmed"),
        marker("BombArmed", (8.0, 0.2, -7.4), [
            cube("BombLight", (0.05, 0.05, 0.05), mesh="Sphere", name="Light"),
            {"name": "Glow", "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.1, 0.05, 1],
                                                                          "intensity": 0.6, "range": 2}}]}]),
    ])
    # Inactive: only the keypad and the doorbell bring them into the inventory.
    handovers = group("Handovers", [
        dict(item("FrontDoorKey", "Take", "Small", m["handovers"], (0.13, 0.02, 0.05), key_look), active=False),
        dict(item("SideDoorKey", "Take", "Small", m["handovers"], (0.13, 0.02, 0.05), key_look), active=False),
    ])
    return [group("Items", [ground, basement, upper, garden, handovers])]
