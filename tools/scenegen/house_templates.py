"""The house's building pieces: one template per surface, lamps and street lights.

A piece is a unit cube of one material with a box collider; the house scales it to each wall,
slab or piece of furniture. Looks without a collider (water, glass in a frame) say so.
"""

from .common import renderer, box_collider, vec

# Template name -> material, for the solid pieces.
SOLID = {
    "Wall": "HousePlaster",
    "Partition": "HouseWallpaper",
    "Floor": "HouseFloor",
    "TileFloor": "HouseTiles",
    "Roof": "Roof",
    "Step": "StairWood",
    "Railing": "HouseWood",
    "Furniture": "HouseWood",
    "DarkFurniture": "DarkWood",
    "Upholstery": "Fabric",
    "Bedding": "Linen",
    "Porcelain": "Porcelain",
    "Appliance": "Appliance",
    "Metal": "Metal",
    "CarBody": "CarPaint",
    "BasementWall": "BasementWall",
    "BasementFloor": "BasementConcrete",
    "GarageFloor": "GarageConcrete",
    "Lawn": "Lawn",
    "Shed": "ShedWood",
    "Asphalt": "Asphalt",
    "Paving": "Paving",
    "Fence": "FenceWood",
    "Hedge": "Hedge",
    "SewerWall": "SewerBrick",
    "SewerFloor": "SewerFloor",
    "Bars": "IronBars",
    "Glass": "WindowGlass",
    "PoolTiles": "PoolTiles",
}

# Looks only: nothing collides with them.
# Ceilings are thin skins under the slabs: a collider there would be a second floor to navigation.
LOOKS = {
    "Ceiling": "Ceiling",
    "BasementCeiling": "BasementConcrete",
    "Water": "PoolWater",
    "SewerWater": "SewerWater",
}


def static_piece(name, material, collide=True):
    comps = [renderer("Cube", material, static=True)]
    if collide:
        comps.append(box_collider())
    return {"name": name, "components": comps}


def lamp_template():
    # The fitting stays when the switch is off; "Lit" (the bulb, the glowing shade and the light)
    # is what the switch turns on and off. Lamps fall off with the square of distance, so a room
    # gets a pool of light under its lamp and dark corners.
    return {
        "name": "Lamp",
        "children": [
            {"name": "Shade", "position": vec(0, 0.1, 0), "scale": vec(0.36, 0.1, 0.36),
             "components": [renderer("Cylinder", "LampshadeFabric", static=True)]},
            {"name": "Lit", "components": [{"type": "Light", "fields": {
                "type": "Point", "color": [1, 0.76, 0.5, 1], "intensity": 2.4, "range": 4.5}}],
             "children": [
                 {"name": "Glow", "position": vec(0, 0.1, 0), "scale": vec(0.37, 0.102, 0.37),
                  "components": [renderer("Cylinder", "Lampshade", static=True)]},
                 {"name": "Bulb", "position": vec(0, -0.02, 0), "scale": vec(0.12, 0.12, 0.12),
                  "components": [renderer("Sphere", "Bulb", static=True)]},
             ]},
        ],
    }


def street_light_template():
    # The light hangs from the arm, over the pavement; the pole stands at the object's origin.
    return {
        "name": "StreetLight",
        # One in ten is out on any night.
        "components": [{"type": "StreetLight"}],
        "children": [
            {"name": "Pole", "position": vec(0, 2.4, 0), "scale": vec(0.14, 4.8, 0.14),
             "components": [renderer("Cube", "Metal", static=True), box_collider()]},
            {"name": "Arm", "position": vec(0.5, 4.75, 0), "scale": vec(1.1, 0.08, 0.08),
             "components": [renderer("Cube", "Metal", static=True)]},
            {"name": "Glow", "position": vec(0.95, 4.62, 0), "scale": vec(0.36, 0.14, 0.24),
             "components": [renderer("Cube", "StreetLamp", static=True)]},
            {"name": "Light", "position": vec(0.95, 4.4, 0), "components": [
                {"type": "Light", "fields": {"type": "Point", "color": [1, 0.72, 0.42, 1], "intensity": 10,
                                             "range": 9}}]},
        ],
    }


def moon_spill(name, position):
    """The moonlight that falls in at a window: a faint blue glow just inside it."""
    return {"name": name, "position": vec(*position), "components": [
        {"type": "Light", "fields": {"type": "Point", "color": [0.45, 0.55, 0.95, 1], "intensity": 0.7, "range": 3.5}}]}


def templates():
    out = {name: static_piece(name, m) for name, m in SOLID.items()}
    out.update({name: static_piece(name, m, collide=False) for name, m in LOOKS.items()})
    out["Lamp"] = lamp_template()
    out["StreetLight"] = street_light_template()
    return out
