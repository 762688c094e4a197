"""Outdoors: the fenced lot round the house (front yard west, the garden north with the pool,
the rabbit hutch and the pump shed, the drive south of the garage) and the street west of it.

  z 30  +--------+==========================================+   fence all round the lot;
        | street |  garden: pool, hutch, trees, pump shed   |   the street closed by walls
        |        |                                          |   at both ends and a hedge
  12    |  road  |  yard  +-------- house --------+        |   on its far side
        |        |  gate= |                        |        |
  -4.8  |        |   path +------------------------+        |
        |        | (start)          drive |                 |
  -14   +--------+==========================================+
      x -32     -18            -9                 9         20
"""

from .common import block, group, vec, wall, slab_holes, renderer
from .house_plan import *  # noqa: F401,F403  the measures
from .markers import marker

STREET_LIGHTS_NEAR_X = -18.8  # on the pavement by the lot's fence
STREET_LIGHTS_FAR_X = -31.2
ROAD_X = (-30.0, -20.0)


SHED = (12.0, 16.0, 13.0, 16.5)


def ground():
    # Paths are slabs of their own set into the lawn, flush with it: a thin piece laid on top
    # reads to navigation as something covering the lawn, and a wall foot a little below a
    # floor's top as covering that floor.
    down = GROUND - 1.0
    paths = [
        block("FrontPath", "Paving", (LOT_X[0], down, FRONT_DOOR_Z[0] - 0.2), (HOUSE_X[0] - 1.4, GROUND, FRONT_DOOR_Z[1] + 0.2)),
        block("Porch", "Paving", (HOUSE_X[0] - 1.4, down, FRONT_DOOR_Z[0] - 0.8), (HOUSE_X[0], GROUND, FRONT_DOOR_Z[1] + 0.8)),
        block("Drive", "Paving", (4.0, down, LOT_Z[0]), (8.0, GROUND, HOUSE_Z[0])),
        block("Terrace", "Paving", (-1.6, down, HOUSE_Z[1]), (8.6, GROUND, HOUSE_Z[1] + 1.6)),
        block("GardenPath", "Paving", (0.1, down, HOUSE_Z[1] + 1.6), (1.3, GROUND, 16.6)),
        block("ShedFloor", "GarageFloor", (SHED[0], down, SHED[2]), (SHED[1], GROUND, SHED[3])),
    ]
    holes = [(*HOUSE_X, *HOUSE_Z)] + [(p["position"][0] - p["scale"][0] / 2, p["position"][0] + p["scale"][0] / 2,
                                       p["position"][2] - p["scale"][2] / 2, p["position"][2] + p["scale"][2] / 2)
                                      for p in paths]
    lot = slab_holes("Lawn", "Lawn", LOT_X, LOT_Z, (down, GROUND), holes)
    street = [
        block("PavementNear", "Paving", (ROAD_X[1], GROUND - 1.0, STREET_Z[0]), (STREET_X[1], GROUND, STREET_Z[1])),
        # The road lies a kerb lower than the pavements.
        block("Road", "Asphalt", (ROAD_X[0], GROUND - 1.0, STREET_Z[0]), (ROAD_X[1], GROUND - 0.12, STREET_Z[1])),
        block("PavementFar", "Paving", (STREET_X[0], GROUND - 1.0, STREET_Z[0]), (ROAD_X[0], GROUND, STREET_Z[1])),
    ]
    return lot + paths + street


def fences():
    h = (GROUND, GROUND + FENCE_HEIGHT)
    x0, x1 = LOT_X
    z0, z1 = LOT_Z
    t = 0.2
    out = []
    # The lot: a board fence, the gate's gap level with the front door.
    out += wall("FenceWest", "Fence", "z", (z0, z1), (x0 - t / 2, x0 + t / 2), h, [(GATE_Z[0], GATE_Z[1], FENCE_HEIGHT)])
    out += wall("FenceNorth", "Fence", "x", (x0, x1 + t / 2), (z1 - t / 2, z1 + t / 2), h)
    out += wall("FenceEast", "Fence", "z", (z0, z1), (x1 - t / 2, x1 + t / 2), h)
    out += wall("FenceSouth", "Fence", "x", (x0, x1 + t / 2), (z0 - t / 2, z0 + t / 2), h)
    out += [block("GatePostSouth", "Fence", (x0 - 0.15, GROUND, GATE_Z[0] - 0.3), (x0 + 0.15, GROUND + 2.3, GATE_Z[0])),
            block("GatePostNorth", "Fence", (x0 - 0.15, GROUND, GATE_Z[1]), (x0 + 0.15, GROUND + 2.3, GATE_Z[1] + 0.3))]
    # The street: a tall hedge on its far side, walls across both ends.
    tall = (GROUND - 0.2, GROUND + 3.5)
    sx0, sx1 = STREET_X
    out.append(block("HedgeFar", "Hedge", (sx0 - 0.6, tall[0], STREET_Z[0] - 0.4), (sx0, tall[1], STREET_Z[1] + 0.4)))
    out += wall("StreetEndSouth", "SewerWall", "x", (sx0, sx1), (STREET_Z[0] - 0.4, STREET_Z[0]), tall)
    out += wall("StreetEndNorth", "SewerWall", "x", (sx0, sx1), (STREET_Z[1], STREET_Z[1] + 0.4), tall)
    return out


def street_lights():
    lights = []
    n = 0
    for z in range(int(STREET_Z[0]) + 3, int(STREET_Z[1]), 6):
        for x, turn, dz in ((STREET_LIGHTS_NEAR_X, 180, 0), (STREET_LIGHTS_FAR_X, 0, 3)):
            if z + dz >= STREET_Z[1] - 1:
                continue
            n += 1
            lights.append({"name": f"StreetLight{n:02d}", "template": "StreetLight", "position": vec(x, GROUND, z + dz),
                           "rotation": vec(0, turn, 0)})
    # The garden's own lights along its north fence, facing the house.
    for i, x in enumerate((-12.0, -2.0, 8.0, 16.0)):
        n += 1
        lights.append({"name": f"StreetLight{n:02d}", "template": "StreetLight", "position": vec(x, GROUND, LOT_Z[1] - 0.5),
                       "rotation": vec(0, 90, 0)})
    return group("StreetLights", lights)


def garden():
    out = []
    # The pool stands a little proud of the lawn; its water is a look the pump's fix recolours.
    px0, px1, pz0, pz1 = -5.0, 3.0, 17.0, 23.0
    rim = (GROUND, GROUND + 0.7)
    out += wall("PoolRimSouth", "PoolTiles", "x", (px0, px1), (pz0, pz0 + 0.3), rim)
    out += wall("PoolRimNorth", "PoolTiles", "x", (px0, px1), (pz1 - 0.3, pz1), rim)
    out += wall("PoolRimWest", "PoolTiles", "z", (pz0 + 0.3, pz1 - 0.3), (px0, px0 + 0.3), rim)
    out += wall("PoolRimEast", "PoolTiles", "z", (pz0 + 0.3, pz1 - 0.3), (px1 - 0.3, px1), rim)
    out.append(block("PoolBasin", "PoolTiles", (px0 + 0.3, GROUND, pz0 + 0.3), (px1 - 0.3, GROUND + 0.1, pz1 - 0.3)))
    out.append(block("PoolWater", "Water", (px0 + 0.3, GROUND + 0.5, pz0 + 0.3), (px1 - 0.3, GROUND + 0.55, pz1 - 0.3)))
    # The pump shed: a doorway in its west wall, the valve on its east wall inside.
    sx0, sx1, sz0, sz1 = SHED
    sh = (GROUND, GROUND + 2.6)
    out += wall("ShedSouth", "Shed", "x", (sx0, sx1), (sz0, sz0 + WALL), sh)
    out += wall("ShedNorth", "Shed", "x", (sx0, sx1), (sz1 - WALL, sz1), sh)
    out += wall("ShedWest", "Shed", "z", (sz0 + WALL, sz1 - WALL), (sx0, sx0 + WALL), sh, [(13.95, 15.55, 2.2)])
    out += wall("ShedEast", "Shed", "z", (sz0 + WALL, sz1 - WALL), (sx1 - WALL, sx1), sh)
    out.append(block("ShedRoof", "Roof", (sx0 - 0.2, GROUND + 2.6, sz0 - 0.2), (sx1 + 0.2, GROUND + 2.8, sz1 + 0.2)))
    out.append(block("Pump", "Metal", (14.8, GROUND, 15.6), (15.8, GROUND + 0.8, 16.3)))
    out.append(block("Pipe", "Metal", (15.65, GROUND + 0.8, 15.8), (15.8, GROUND + 1.2, 16.0)))
    # The rabbit hutch by the east fence.
    hx, _, hz = marker("rabbitHutch")
    out.append(block("RabbitHutch", "Shed", (hx - 0.8, GROUND, hz - 0.4), (hx + 0.8, GROUND + 1.1, hz + 0.4)))
    out.append(block("HutchRoof", "Roof", (hx - 0.9, GROUND + 1.1, hz - 0.5), (hx + 0.9, GROUND + 1.2, hz + 0.5)))
    # Trees: trunks to hide behind, crowns that darken the moonlit lawn.
    trees = [(-12.0, 14.0), (-14.5, 24.0), (-9.0, 27.0), (6.0, 22.0), (16.5, 26.0), (17.0, 8.0), (14.0, -8.0),
             (-15.0, -11.0), (-4.0, -10.0), (-16.0, -5.0)]
    for i, (x, z) in enumerate(trees):
        out.append({"name": f"Tree{i + 1:02d}", "position": vec(x, GROUND, z), "children": [
            {"name": "Trunk", "template": "Fence", "position": vec(0, 1.6, 0), "scale": vec(0.45, 3.2, 0.45)},
            {"name": "Crown", "position": vec(0, 4.2, 0), "scale": vec(3.2, 2.8, 3.2),
             "components": [renderer("Sphere", "Hedge", static=True)]},
        ]})
    out += [block("HedgeGarden1", "Hedge", (-17.6, GROUND, 12.5), (-13.0, GROUND + 1.6, 13.5)),
            block("HedgeGarden2", "Hedge", (12.0, GROUND, 4.0), (13.0, GROUND + 1.6, 10.0))]
    lamps = [
        {"name": "PorchLamp", "template": "Lamp", "position": vec(HOUSE_X[0] - 0.4, GROUND + 2.6, FRONT_DOOR_Z[0] - 0.5)},
        {"name": "TerraceLamp", "template": "Lamp", "position": vec(4.0, GROUND + 2.7, HOUSE_Z[1] + 0.4)},
        {"name": "ShedLamp", "template": "Lamp", "position": vec(14.0, GROUND + 2.3, 14.75)},
    ]
    return out + lamps


def objects():
    return [group("Outdoors", ground() + fences() + garden()), street_lights()]
