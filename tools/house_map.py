#!/usr/bin/env python3
"""Prints a top view of each level of the house, as text, with every named spot on it.

Walls, furniture and fences are read from the generated scene (scenes/game.json), the spots
from scenegen/markers.py. North is up, east to the right; one character is half a metre.

    python3 tools/house_map.py > docs/house_map.txt
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenegen.markers import MARKERS, PATROLS  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CELL = 0.5

# (title, floor height, the band of heights whose solids show, the area drawn: x0, x1, z0, z1)
LEVELS = [
    ("Roof (6.4)", 6.4, (6.5, 7.4), (-9.5, 9.5, -5.5, 12.5)),
    ("Upper floor (3.2)", 3.2, (3.4, 5.0), (-9.5, 9.5, -5.5, 12.5)),
    ("Ground floor (0)", 0.0, (0.2, 1.8), (-9.5, 9.5, -5.5, 12.5)),
    ("Basement (-3)", -3.0, (-2.8, -1.2), (-9.5, 9.5, -5.5, 12.5)),
    ("Sewer (-6)", -6.0, (-5.8, -4.2), (-9.5, 9.5, -4.5, 0.0)),
    ("Outdoors (0): lot, garden and street", 0.0, (0.2, 1.8), (-33.0, 21.0, -15.0, 31.0)),
]


def solids(scene):
    """World boxes (lo, hi) of every scaled template piece, through the groups' offsets."""
    out = []

    def walk(objs, off):
        for o in objs:
            p = o.get("position", [0, 0, 0])
            w = [off[i] + p[i] for i in range(3)]
            s = o.get("scale")
            if s and "template" in o and o["template"] not in ("Water", "SewerWater", "Ceiling",
                                                                  "BasementCeiling", "Glass"):
                out.append(([w[i] - s[i] / 2 for i in range(3)], [w[i] + s[i] / 2 for i in range(3)]))
            walk(o.get("children", []), w)

    walk(scene["objects"], [0, 0, 0])
    return out


def draw(title, floor, band, area, boxes, spots, coarse):
    x0, x1, z0, z1 = area
    cell = 1.0 if coarse else CELL
    w, h = int((x1 - x0) / cell), int((z1 - z0) / cell)
    grid = [[" "] * w for _ in range(h)]
    for lo, hi in boxes:
        if hi[1] < band[0] or lo[1] > band[1]:
            continue
        # A cell shows a solid that covers a good part of it, so thin walls show too.
        for r in range(h):
            za, zb = z1 - (r + 1) * cell, z1 - r * cell
            if min(zb, hi[2]) - max(za, lo[2]) < 0.09:
                continue
            for c in range(w):
                xa, xb = x0 + c * cell, x0 + (c + 1) * cell
                if min(xb, hi[0]) - max(xa, lo[0]) >= 0.09:
                    grid[r][c] = "#"
    legend = []
    for i, (name, (x, y, z)) in enumerate(spots):
        key = chr(ord("a") + i) if i < 26 else chr(ord("A") + i - 26) if i < 52 else "*"
        c, r = int((x - x0) / cell), int((z1 - z) / cell)
        if 0 <= r < h and 0 <= c < w:
            grid[r][c] = key
        legend.append(f"  {key} {name} ({x:g}, {y:g}, {z:g})")
    lines = [f"== {title}: x {x0:g}..{x1:g} (west to east), z {z1:g}..{z0:g} (north to south), "
             f"{cell:g} m a character"]
    lines += ["|" + "".join(row) + "|" for row in grid]
    return "\n".join(lines + legend) + "\n"


def main():
    with open(os.path.join(ROOT, "scenes", "game.json"), encoding="utf-8") as f:
        boxes = solids(json.load(f))
    points = dict(MARKERS)
    for route, pts in PATROLS.items():
        for i, p in enumerate(pts):
            points[f"{route}{i + 1}"] = p
    out = []
    for title, floor, band, area in LEVELS:
        outdoors = title.startswith("Outdoors")
        x0, x1, z0, z1 = area
        house = (-9.0, 9.0, -4.8, 11.8)

        def here(p):
            x, y, z = p
            if not floor - 0.3 <= y < floor + 2.95:
                return False
            inside = house[0] <= x <= house[1] and house[2] <= z <= house[3]
            return (x0 <= x <= x1 and z0 <= z <= z1) and (inside != outdoors or floor < -4)

        spots = sorted(((n, p) for n, p in points.items() if here(p)), key=lambda e: (-e[1][2], e[1][0]))
        out.append(draw(title, floor, band, area, boxes, spots, outdoors))
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
