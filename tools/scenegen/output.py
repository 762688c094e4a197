"""Where the generator's files go, and the checks on them.

The generator writes into the folder its arguments name (the repository's scenes/ by default).
--check writes into a temporary folder instead and fails when a file differs from the one in the
folder, so committed scene files are always what the generator makes. --nighthouse BINARY
reads the game's registry (`nighthouse --describe-types`) and fails on any component type,
field, enum value or button call the game does not have, in what it writes and in the templates
written by hand, and on any override of a placed template that names an object or a component the
template does not have.
"""

import argparse
import contextlib
import io
import json
import os
import subprocess
import sys
import tempfile

from scenegen.common import write


def parse_args(argv, default_out):
    p = argparse.ArgumentParser(description="Writes the game scene and its object templates.")
    p.add_argument("out", nargs="?", default=default_out, help="folder of the scene files (default: scenes/)")
    p.add_argument("--check", action="store_true",
                   help="write nothing; fail when the files in the folder differ from what would be written")
    p.add_argument("--nighthouse", metavar="BINARY",
                   help="the game's executable: check every component and field name against its registry")
    return p.parse_args(argv)


def load_registry(binary):
    try:
        run = subprocess.run([binary, "--describe-types"], capture_output=True, text=True)
    except OSError as e:
        sys.exit(f"make_game_scene: cannot run {binary}: {e.strerror}")
    if run.returncode != 0:
        sys.exit(f"make_game_scene: {binary} --describe-types failed: {(run.stderr or run.stdout).strip()}")
    try:
        return {c["name"]: c for c in json.loads(run.stdout)["components"]}
    except (ValueError, KeyError) as e:
        sys.exit(f"make_game_scene: {binary} --describe-types printed no registry ({e})")


def _field_problems(where, field, value):
    kind = field["kind"]
    if kind == "enum" and isinstance(value, str) and value not in field["values"]:
        return [f'{where}: "{value}" is not one of {", ".join(field["values"])}']
    if kind == "record" and isinstance(value, dict):
        names = {f["name"]: f for f in field["fields"]}
        out = []
        for k, v in value.items():
            if k not in names:
                out.append(f'{where}: no field "{k}" in {field["type"]}')
            else:
                out += _field_problems(f"{where}.{k}", names[k], v)
        return out
    if kind == "array" and isinstance(value, list):
        out = []
        for i, v in enumerate(value):
            out += _field_problems(f"{where}[{i}]", field["element"], v)
        return out
    return []


def _call_problems(where, value, registry):
    """Button and toggle calls name a component and one of its messages."""
    out = []
    if isinstance(value, dict) and {"component", "method"} <= value.keys():
        comp, method = value["component"], value["method"]
        if comp != "GameObject":
            if comp not in registry:
                out.append(f'{where}: calls unknown component "{comp}"')
            elif method not in {m["name"] for m in registry[comp]["messages"]}:
                out.append(f'{where}: {comp} has no message "{method}"')
    elif isinstance(value, list):
        for i, v in enumerate(value):
            out += _call_problems(f"{where}[{i}]", v, registry)
    elif isinstance(value, dict):
        for k, v in value.items():
            out += _call_problems(f"{where}.{k}", v, registry)
    return out


# What the game's scene loader reads of an object, a component and an override.
OBJECT_KEYS = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children",
               "template", "overrides", "note"}
COMPONENT_KEYS = {"type", "enabled", "fields", "note"}
OVERRIDE_KEYS = {"path", "fields", "components", "children", "before", "note"}


def _template_finder(files, templates_dir):
    """The JSON of a template by name: one the generator writes, or one written by hand."""
    cache = {}

    def find(name):
        key = os.path.join("templates", name + ".json")
        if key in files:
            return files[key]
        if name not in cache:
            try:
                with open(os.path.join(templates_dir, name + ".json"), encoding="utf-8") as f:
                    cache[name] = json.load(f)
            except (OSError, ValueError):
                cache[name] = None
        return cache[name]

    return find


def _inside(obj, path, find, seen=()):
    """The objects that make up the descendant at path of a placed or written object, outermost
    first: a placement and the root of the template it places are one object."""
    layers = [obj]
    while "template" in layers[-1] and layers[-1]["template"] not in seen:
        seen = seen + (layers[-1]["template"],)
        placed = find(layers[-1]["template"])
        if not isinstance(placed, dict):
            break
        layers.append(placed)
    if path in (".", ""):
        return layers
    first, _, rest = path.partition("/")
    # Children added at a placement come after the template's own, so look from the inside out.
    for layer in reversed(layers):
        for child in layer.get("children", []):
            name = child.get("name")
            if name is None and "template" in child:
                placed = find(child["template"])
                name = placed.get("name") if isinstance(placed, dict) else None
            if name == first:
                return _inside(child, rest, find, seen)
    return None


def validate(files, registry, templates_dir):
    """Every component type and field a file names exists in the registry and may be set, and
    every override of a placed template names an object and a component the template has."""
    problems = []
    known_templates = {os.path.splitext(os.path.basename(n))[0] for n in files if n.startswith("templates")}
    if os.path.isdir(templates_dir):
        known_templates |= {os.path.splitext(n)[0] for n in os.listdir(templates_dir) if n.endswith(".json")}
    find = _template_finder(files, templates_dir)

    def check_fields(where, t, values):
        fields = {f["name"]: f for f in registry[t]["fields"]}
        for name, value in values.items():
            at = f"{where} {t}.{name}"
            if name not in fields:
                problems.append(f'{at}: {t} has no field "{name}"')
            elif fields[name]["readOnly"]:
                problems.append(f"{at}: is run-time state, not set in scene files")
            else:
                problems.extend(_field_problems(at, fields[name], value))
                problems.extend(_call_problems(at, value, registry))

    def check_keys(where, entry, known, what):
        for k in entry:
            if k not in known:
                problems.append(f'{where}: unknown {what} key "{k}"')
        if "note" in entry and not isinstance(entry["note"], str):
            problems.append(f'{where}: "note" must be a string')

    def check_components(where, components):
        for c in components:
            check_keys(where, c, COMPONENT_KEYS, "component")
            t = c.get("type")
            if t not in registry:
                problems.append(f'{where}: unknown component type "{t}"')
                continue
            check_fields(where, t, c.get("fields", {}))

    def check_override(obj, ov, where):
        path = ov.get("path")
        if not isinstance(path, str):
            problems.append(f'{where}: an override needs a "path"')
            return
        at = where if path == "." else f"{where}/{path}"
        check_keys(at, ov, OVERRIDE_KEYS, "override")
        layers = _inside(obj, path, find)
        if layers is None:
            problems.append(f'{at}: override of nothing: the template has no object "{path}"')
            return
        have = {c.get("type") for layer in layers for c in layer.get("components", [])}
        for t, values in ov.get("fields", {}).items():
            if t not in registry:
                problems.append(f'{at}: unknown component type "{t}"')
            elif t not in have:
                problems.append(f"{at}: override of {t}, which the template has none of here")
            else:
                check_fields(at, t, values)
        check_components(at, ov.get("components", []))
        names = {c.get("name") for layer in layers for c in layer.get("children", [])}
        if "before" in ov and ov["before"] not in names:
            problems.append(f'{at}: "before" names no child: "{ov["before"]}"')
        for child in ov.get("children", []):
            walk(child, at)

    def walk(obj, where):
        where = f'{where}/{obj.get("name", obj.get("template", "?"))}'
        check_keys(where, obj, OBJECT_KEYS, "object")
        if "template" in obj and obj["template"] not in known_templates:
            problems.append(f'{where}: no template "{obj["template"]}"')
        check_components(where, obj.get("components", []))
        for child in obj.get("children", []):
            walk(child, where)
        if "overrides" in obj and "template" not in obj:
            problems.append(f'{where}: "overrides" change a placed template: this object places none')
        for ov in obj.get("overrides", []):
            check_override(obj, ov, where)

    for name, data in sorted(files.items()):
        for obj in data.get("objects", [data]):
            walk(obj, name + ":")
    return problems


def _read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def hand_written(templates_dir, files):
    """The templates written by hand: every template file in the folder the generator does not write."""
    out = {}
    for name in sorted(os.listdir(templates_dir)) if os.path.isdir(templates_dir) else []:
        key = os.path.join("templates", name)
        if name.endswith(".json") and key not in files:
            out[key] = _read(os.path.join(templates_dir, name))
    return out


def finish(args, files, templates_dir):
    """Validates, then writes the files into args.out or, with --check, compares them. Exit status.

    templates_dir holds the hand-written templates: checked with what the generator writes, and
    copied as they are into an output folder of another place, so that folder is a whole scene set.
    """
    problems = []
    hand = hand_written(templates_dir, files)
    # A hand-written template carries a "note"; one the generator makes never does.
    for name in sorted(files):
        if name.startswith("templates") and name != "templates":
            try:
                with open(os.path.join(os.path.dirname(templates_dir), name), encoding="utf-8") as f:
                    if "note" in json.load(f):
                        problems.append(f"{name}: is written by hand; the generator must not write it too")
            except (OSError, ValueError):
                pass
    elsewhere = os.path.realpath(os.path.join(args.out, "templates")) != os.path.realpath(templates_dir)
    if args.nighthouse:
        checked = dict(files)
        for key, data in hand.items():
            try:
                checked[key] = json.loads(data)
            except ValueError as e:
                problems.append(f"{key}: cannot be read ({e})")
        problems += validate(checked, load_registry(args.nighthouse), templates_dir)
    if args.check:
        with tempfile.TemporaryDirectory() as fresh, contextlib.redirect_stdout(io.StringIO()):
            for name, data in files.items():
                os.makedirs(os.path.dirname(os.path.join(fresh, name)), exist_ok=True)
                write(os.path.join(fresh, name), data)
            for name in sorted(files):
                if _read(os.path.join(fresh, name)) != _read(os.path.join(args.out, name)):
                    problems.append(f"{name}: differs from what the generator writes (run tools/make_game_scene.py)")
        for name, data in sorted(hand.items()):
            try:
                json.loads(data)
            except ValueError as e:
                if not args.nighthouse:
                    problems.append(f"{name}: cannot be read ({e})")
        if elsewhere:
            for name, data in sorted(hand.items()):
                if _read(os.path.join(args.out, name)) != data:
                    problems.append(f"{name}: differs from the hand-written template (run tools/make_game_scene.py)")
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    if not args.check:
        os.makedirs(os.path.join(args.out, "templates"), exist_ok=True)
        for name, data in sorted(files.items()):
            write(os.path.join(args.out, name), data)
        if elsewhere:
            for name, data in sorted(hand.items()):
                with open(os.path.join(args.out, name), "wb") as f:
                    f.write(data)
                print("copied", name)
    return 0
