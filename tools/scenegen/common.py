"""Building blocks of the scene generator: numbers, boxes, walls, UI pieces and the JSON writer.

Every content module of the game scene builds its objects from these, so the house, its devices
and its enemies stay in one readable style.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def num(x):
    x = round(float(x), 3)
    return int(x) if x == int(x) else x


def vec(*v):
    return [num(c) for c in v]


def block(name, template, lo, hi, **extra):
    """A template piece filling the box from corner lo to corner hi."""
    center = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [b - a for a, b in zip(lo, hi)]
    o = {"name": name, "template": template, "position": vec(*center), "scale": vec(*size)}
    o.update(extra)
    return o


def slab(name, template, x, z, y, hole=None):
    """A floor slab over x by z, leaving out the rectangle hole = (x0, x1, z0, z1)."""
    if hole is None:
        return [block(name, template, (x[0], y[0], z[0]), (x[1], y[1], z[1]))]
    hx0, hx1, hz0, hz1 = hole
    parts = [
        ("W", (x[0], hx0), z),
        ("E", (hx1, x[1]), z),
        ("S", (hx0, hx1), (z[0], hz0)),
        ("N", (hx0, hx1), (hz1, z[1])),
    ]
    return [
        block(f"{name}{side}", template, (px[0], y[0], pz[0]), (px[1], y[1], pz[1]))
        for side, px, pz in parts
        if px[1] - px[0] > 1e-6 and pz[1] - pz[0] > 1e-6
    ]


def wall(name, template, along, span, across, y, openings=()):
    """A wall running along "x" or "z" over span, its thickness over across, from y[0] to y[1].

    openings: (start, end, height) doorways, from the wall's foot, or (start, end, top, sill)
    windows; a lintel closes them above and a sill below.
    """
    pieces = []

    def piece(suffix, a, b, y0, y1):
        if b - a < 1e-6 or y1 - y0 < 1e-6:
            return
        if along == "x":
            lo, hi = (a, y0, across[0]), (b, y1, across[1])
        else:
            lo, hi = (across[0], y0, a), (across[1], y1, b)
        pieces.append(block(name + suffix, template, lo, hi))

    at = span[0]
    for i, opening in enumerate(sorted(openings)):
        o0, o1, height = opening[:3]
        sill = opening[3] if len(opening) > 3 else 0.0
        piece(f"_{i}", at, o0, y[0], y[1])
        piece(f"_Sill{i}", o0, o1, y[0], y[0] + sill)
        piece(f"_Lintel{i}", o0, o1, y[0] + height, y[1])
        at = o1
    piece("_End" if openings else "", at, span[1], y[0], y[1])
    return pieces


def slab_holes(name, template, x, z, y, holes=()):
    """A floor slab over x by z leaving out every rectangle (x0, x1, z0, z1) of holes.

    Cut into strips along x at the holes' edges, each strip into runs along z between them.
    """
    cuts = sorted({x[0], x[1]} | {c for h in holes for c in (h[0], h[1]) if x[0] < c < x[1]})
    out = []
    for i, (a, b) in enumerate(zip(cuts, cuts[1:])):
        if b - a < 1e-6:
            continue
        blocked = sorted((max(h[2], z[0]), min(h[3], z[1])) for h in holes
                         if h[0] < b - 1e-6 and h[1] > a + 1e-6 and h[2] < z[1] and h[3] > z[0])
        at = z[0]
        runs = []
        for b0, b1 in blocked:
            if b0 > at + 1e-6:
                runs.append((at, b0))
            at = max(at, b1)
        if z[1] > at + 1e-6:
            runs.append((at, z[1]))
        for j, (c, d) in enumerate(runs):
            suffix = "" if len(cuts) == 2 and len(runs) == 1 else f"_{i}{chr(65 + j)}"
            out.append(block(name + suffix, template, (a, y[0], c), (b, y[1], d)))
    return out


def marker(name, position, rotation=None, children=None):
    """An empty scene object: a spot that another part of the game places things at or watches."""
    o = {"name": name, "position": vec(*position)}
    if rotation is not None:
        o["rotation"] = vec(*rotation)
    if children:
        o["children"] = children
    return o


def ladder(name, foot, height, facing_y, material="LadderMetal"):
    """A climbable ladder from foot (x, y, z) up height metres; the climber faces facing_y degrees.

    Its thin box on the ladder layer is what the player's rays find; the rails and rungs are looks.
    """
    width, depth = 0.8, 0.1
    children = [
        {"name": side, "layer": 8, "position": vec(x, 0, 0), "scale": vec(0.06, height, 0.08),
         "components": [renderer("Cube", material, static=True)]}
        for side, x in (("RailL", -0.36), ("RailR", 0.36))
    ]
    for i in range(int((height - 0.2) / 0.3)):
        children.append({"name": f"Rung{i + 1}", "layer": 8, "position": vec(0, -height / 2 + 0.25 + i * 0.3, 0),
                         "scale": vec(0.66, 0.04, 0.04),
                         "components": [renderer("Cube", material, static=True)]})
    return {"name": name, "layer": 8, "position": vec(foot[0], foot[1] + height / 2, foot[2]),
            "rotation": vec(0, facing_y, 0), "components": [box_collider((width, height, depth))],
            "children": children}


def outer_wall(name, along, span, outside, inside, y, openings=()):
    """An outside wall: plaster facing the garden, wallpaper facing the rooms."""
    mid = (outside + inside) / 2
    lo, hi = sorted((outside, mid))
    pieces = wall(name, "Wall", along, span, (lo, hi), y, openings)
    lo, hi = sorted((mid, inside))
    return pieces + wall(name + "Inner", "Partition", along, span, (lo, hi), y, openings)


def place(template, name=None, overrides=(), **placement):
    """A hand-written template from scenes/templates/ placed in the scene.

    placement: its "position", "rotation", "active", added "components" or "children". overrides:
    changes inside the copy, each from override().
    """
    o = {"template": template}
    if name is not None:
        o["name"] = name
    o.update(placement)
    overrides = [ov for ov in overrides if len(ov) > 1]
    if overrides:
        o["overrides"] = overrides
    return o


def override(path=".", fields=None, components=None, children=None, before=None):
    """A change inside a placed template at path ("." its root, "A/B" a descendant): fields of its
    components ({"Type": {"field": value}}), added components, and added children, at the end or
    before the child named in before."""
    o = {"path": path}
    if fields:
        o["fields"] = fields
    if components:
        o["components"] = components
    if children:
        if before is not None:
            o["before"] = before
        o["children"] = children
    return o


def group(name, children, **extra):
    o = {"name": name}
    o.update(extra)
    o["children"] = children
    return o


def renderer(mesh, material, static=False):
    fields = {"mesh": mesh, "materials": [material]}
    if static:
        fields["isStatic"] = True
    return {"type": "MeshRenderer", "fields": fields}


def box_collider(size=None, center=None):
    fields = {}
    if size is not None:
        fields["size"] = vec(*size)
    if center is not None:
        fields["center"] = vec(*center)
    return {"type": "BoxCollider", "fields": fields} if fields else {"type": "BoxCollider"}


def thing(name, tag, material, center, size):
    """Something to aim at: an item to take or a drop spot, solid so the aim ray finds it."""
    return {
        "name": name,
        "tag": tag,
        "position": vec(*center),
        "scale": vec(*size),
        "components": [renderer("Cube", material), box_collider()],
    }


def on_top(top_y, size, x, z):
    """Centre of a box of that size resting on a surface at top_y."""
    return (x, top_y + size[1] / 2, z)



def rect(anchor=(0.5, 0.5), size=(100, 100), pivot=None, anchor_max=None):
    fields = {"anchorMin": vec(*anchor), "anchorMax": vec(*(anchor_max or anchor)), "sizeDelta": vec(*size)}
    if pivot is not None:
        fields["pivot"] = vec(*pivot)
    return {"type": "RectTransform", "fields": fields}


def image(sprite=None, color=(1, 1, 1, 1), raycast=True):
    fields = {"color": vec(*color)}
    if sprite:
        fields["sprite"] = sprite
    if not raycast:
        fields["raycastTarget"] = False
    return {"type": "Image", "fields": fields}


def text(value, size, color=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": vec(*color), "alignment": align}}


def ui(name, components, position=(0, 0), children=None, **extra):
    o = {"name": name}
    o.update(extra)
    o["position"] = vec(position[0], position[1], 0)
    o["components"] = components
    if children:
        o["children"] = children
    return o


def call(target, component, method, argument=None):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def label_button(name, caption, anchor, position, size, on_click, **extra):
    return ui(name, [rect(anchor, size), image("Button", (1, 1, 1, 0.55)),
                     {"type": "Button", "fields": {"onClick": on_click}}], position,
              [ui("Label", [rect(size=size), text(caption, 24, (0.1, 0.1, 0.12, 1))])], **extra)



def compact(v):
    return json.dumps(v, separators=(", ", ": "))


def render(v, indent=0, lead=0, width=110):
    """JSON with short objects and number lists on one line, longer ones spread out.

    lead: characters already on the line before the value (its key).
    """
    pad = " " * indent
    one = compact(v)
    if indent + lead + len(one) <= width or not isinstance(v, (dict, list)) or not v:
        return one
    inner = " " * (indent + 2)
    if isinstance(v, list):
        return "[\n" + ",\n".join(inner + render(e, indent + 2) for e in v) + "\n" + pad + "]"
    items = []
    for k, e in v.items():
        key = json.dumps(k) + ": "
        items.append(inner + key + render(e, indent + 2, len(key)))
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write(path, data):
    text = render(data) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", os.path.relpath(path, ROOT))
