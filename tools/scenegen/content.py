"""The game subsystems' scene content, one module each, placed after the house and the player.

A module lists its root objects in objects() and may add template files in templates(); add it
to MODULES below.
"""

import importlib

MODULES = ["menu", "openables", "items"]


def _modules():
    return [importlib.import_module("scenegen." + name) for name in MODULES]


def objects():
    out = []
    for m in _modules():
        out += m.objects()
    return out


def templates():
    out = {}
    for m in _modules():
        if hasattr(m, "templates"):
            out.update(m.templates())
    return out
