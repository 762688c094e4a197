"""The things to pick up: keys, fuses, jerrycans, the crowbar, the smartphone, a book, a vase, a
torch, and the carriables (the jar of pills, the car bomb, a teddy) with their drop spots.

Names are what the game recognises them by, exactly: "Jerrycan", "Fuse_Item", "key" in any case,
"Crowbar", "smartphone", "JarPills", "CarBomb". Drop spots start hidden, are listed only in their
own item's hints, and their markers stand beside them, not under them.
"""

from scenegen.common import box_collider, group, renderer, vec
from scenegen.house_plan import BASEMENT, GROUND, UPPER
from scenegen.markers import marker

# Where things lie: the centre of the thing's box, in the house's coordinates.
_phone = marker("smartphoneDrawer")
MARK = {
    "fuse1": (4.1, GROUND + 1.57, 11.42),      # in the kitchen's wall cupboard
    "fuse2": (-8.55, GROUND + 0.96, -0.3),     # on the hall chest
    "fuse3": (8.5, GROUND + 0.96, -2.0),       # on the garage workbench
    "fuse4": (1.7, UPPER + 0.11, -4.35),       # in the guest room's trunk
    "jerrycan1": tuple(marker("jerryCan1")[:1]) + (BASEMENT + 0.2, marker("jerryCan1")[2]),
    # Against the east wall, out of the way into the east storage room.
    "jerrycan2": (marker("jerryCan2")[0] + 0.55, BASEMENT + 0.2, marker("jerryCan2")[2]),
    "jerrycan3": (4.9, GROUND + 0.2, -4.2),    # by the generator
    "jerrycan4": (-15.5, GROUND + 0.2, -11.5), # the front yard, by the fence
    "jerrycan5": (-1.2, GROUND + 0.2, -4.3),   # the utility room
    "padlockKey": (4.4, GROUND + 0.7, 11.12),  # in the kitchen drawer
    "crowbar": (-8.4, BASEMENT + 0.77, 0.6),   # on the tool cabinet's shelf
    "smartphone": (_phone[0], _phone[1] + 0.02, 11.15),  # in the parents' nightstand drawer
    "diary": (marker("book")[0], marker("book")[1] + 0.015, marker("book")[2]),
    "vase": (0.7, GROUND + 0.87, 8.4),         # dining table
    "torch": (5.8, GROUND + 0.785, 8.2),       # kitchen table
    "jarPills": (4.7, GROUND + 1.6, 11.42),    # in the kitchen's wall cupboard
    "jarSpot": marker("pillJarSpot"),
    "carBomb": (-5.5, BASEMENT + 0.97, -4.2),  # the workshop bench
    "bombSpot": (marker("bombSpot")[0], GROUND + 0.01, marker("bombSpot")[2]),
    "bombArmed": (marker("bombSpot")[0], GROUND + 0.1, marker("bombSpot")[2] + 0.4),
    "teddy": (0.3, UPPER + 0.63, 11.0),        # on the kids' bed
    "teddySpotArmchair": (-2.95, GROUND + 0.51, 10.2),
    "teddySpotDresser": (-2.8, UPPER + 0.91, 6.35),
    "teddyWhisper": (-2.95, GROUND + 1.0, 10.7),
    "teddyCandle": (-2.4, UPPER + 0.96, 6.35),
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


def marker_object(name, at, children):
    return {"name": name, "active": False, "position": vec(*at), "children": children}


def objects():
    m = MARK
    fuses = [item(f"Fuse_Item{i}", "Take", "Ceramic", m[f"fuse{i}"], (0.05, 0.12, 0.05), fuse_look)
             for i in range(1, 5)]
    cans = [item(f"Jerrycan{i}", "Take", "Metal", m[f"jerrycan{i}"], (0.3, 0.4, 0.18), jerrycan_look)
            for i in range(1, 6)]
    ground = group("GroundFloor", [
        fuses[0], fuses[1], fuses[2], cans[2], cans[3], cans[4],
        item("PadlockKey", "Take", "Small", m["padlockKey"], (0.13, 0.02, 0.05), key_look,
             inside="/Openables/Kitchen/KitchenDrawerRunners/KitchenDrawer"),
        item("Diary", "Book", "Standard", m["diary"], (0.17, 0.03, 0.23), plain("DiaryLeather")),
        item("Vase", "Standard", "Ceramic", m["vase"], (0.14, 0.22, 0.14), plain("FuseCeramic", "Cylinder")),
        item("Torch", "Equip", "Metal", m["torch"], (0.2, 0.05, 0.05), plain("SteelDark", "Cylinder")),
        item("JarPills", "Carry", "Glass", m["jarPills"], (0.12, 0.16, 0.12), plain("ItemGlass", "Cylinder"),
             hints=["/Items/UpperFloor/JarSpot"]),
        spot("TeddySpotArmchair", m["teddySpotArmchair"], (0.3, 0.02, 0.3), "/Items/GroundFloor/TeddyWhisper"),
        marker_object("TeddyWhisper", m["teddyWhisper"], [
            {"name": "Voice", "components": [{"type": "AudioSource", "fields": {
                "clip": "shhhhh", "playOnAwake": True, "spatialBlend": 1, "minDistance": 1, "maxDistance": 8}}]}]),
        # On the floor at the car's front, the bomb's spot; a red light shows once it is set.
        spot("BombSpot", m["bombSpot"], (0.6, 0.02, 0.6), "/Items/GroundFloor/BombArmed"),
        marker_object("BombArmed", m["bombArmed"], [
            cube("BombLight", (0.05, 0.05, 0.05), mesh="Sphere", name="Light"),
            {"name": "Glow", "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.1, 0.05, 1],
                                                                          "intensity": 0.6, "range": 2}}]}]),
    ])
    basement = group("Basement", [
        cans[0], cans[1],
        item("Crowbar", "Take", "Metal", m["crowbar"], (0.04, 0.04, 0.7), plain("ItemRed", "Cylinder")),
        item("CarBomb", "Carry", "Metal", m["carBomb"], (0.3, 0.14, 0.2), bomb_look,
             hints=["/Items/GroundFloor/BombSpot"]),
    ])
    upper = group("UpperFloor", [
        fuses[3],
        item("smartphone", "Take", "Small", m["smartphone"], (0.08, 0.012, 0.15), plain("KeypadPlastic"),
             inside="/Openables/ParentsRoom/Nightstand/PhoneDrawerRunners/PhoneDrawer"),
        # The new jar goes where the old medicine stood, in the bathroom cabinet.
        spot("JarSpot", m["jarSpot"], (0.16, 0.02, 0.16)),
        item("Teddy", "Carry", "Standard", m["teddy"], (0.22, 0.36, 0.16), teddy_look, view=0.7,
             hints=["/Items/UpperFloor/TeddySpotDresser", "/Items/GroundFloor/TeddySpotArmchair"]),
        spot("TeddySpotDresser", m["teddySpotDresser"], (0.3, 0.02, 0.3), "/Items/UpperFloor/TeddyCandle"),
        marker_object("TeddyCandle", m["teddyCandle"], [
            cube("Lampshade", (0.05, 0.12, 0.05), mesh="Cylinder", name="Wax"),
            {"name": "Flame", "position": vec(0, 0.09, 0),
             "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.6, 0.25, 1],
                                                         "intensity": 0.9, "range": 3}}],
             "children": [cube("CandleFlame", (0.02, 0.04, 0.02), mesh="Sphere", name="Glow")]}]),
    ])
    # Inactive: only the keypad and the doorbell bring them into the inventory.
    handovers = group("Handovers", [
        dict(item("FrontDoorKey", "Take", "Small", m["handovers"], (0.13, 0.02, 0.05), key_look), active=False),
        dict(item("KitchenDoorKey", "Take", "Small", m["handovers"], (0.13, 0.02, 0.05), key_look), active=False),
    ])
    return [group("Items", [ground, basement, upper, handovers])]
