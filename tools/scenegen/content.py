"""The game subsystems' scene content, one module each, placed after the house and the player.

A module lists its root objects in objects() and may add generated template files in
templates(); add it to MODULES below. A module may also give pieces of the HUD canvas (hud()), of
the on-screen controls that blocking hides (main_controls()), children of the main camera
(camera_children()) and fields of PlayerControl (player_fields()): the generator adds them to the
hand-written Canvas and Player templates as overrides where it places them.
"""

import importlib

MODULES = ["menu", "openables", "items", "flow", "enemies", "devices", "threats", "props"]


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


def _gather(hook, empty):
    out = empty
    for m in _modules():
        if hasattr(m, hook):
            out = out + getattr(m, hook)() if isinstance(out, list) else {**out, **getattr(m, hook)()}
    return out


def hud():
    return _gather("hud", [])


def main_controls():
    return _gather("main_controls", [])


def scene_components():
    return _gather("scene_components", [])


def camera_children():
    return _gather("camera_children", [])


def player_fields():
    return _gather("player_fields", {})
