#!/usr/bin/env python3
"""The scene generator's output folder, its --check against the committed files, and the check of
every component, field, enum value, template and button call against the game's registry."""
import contextlib
import io
import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
GENERATOR = os.path.join(TOOLS, "make_game_scene.py")
sys.path.insert(0, TOOLS)

from scenegen import output  # noqa: E402

REGISTRY = {
    "Light": {"name": "Light", "fields": [
        {"name": "type", "kind": "enum", "type": "enum Light.Type", "values": ["Point", "Spot"], "readOnly": False},
        {"name": "intensity", "kind": "float", "type": "float", "readOnly": False},
    ], "messages": [], "routines": [], "calls": []},
    "Button": {"name": "Button", "fields": [
        {"name": "onClick", "kind": "array", "type": "array of record UiCall", "readOnly": False,
         "element": {"kind": "record", "type": "record UiCall", "fields": [
             {"name": "target", "kind": "object", "type": "object reference"},
             {"name": "component", "kind": "string", "type": "string"},
             {"name": "method", "kind": "string", "type": "string"}]}},
    ], "messages": [], "routines": [], "calls": []},
    "Door": {"name": "Door", "fields": [
        {"name": "open", "kind": "bool", "type": "bool", "readOnly": True},
    ], "messages": [{"name": "Toggle", "argument": "none"}], "routines": [], "calls": []},
}


def scene(*components, template=None):
    obj = {"name": "Thing", "components": list(components)}
    if template:
        obj["template"] = template
    return {"game.json": {"name": "game", "objects": [{"name": "Root", "children": [obj]}]}}


def press(component, method):
    return {"type": "Button", "fields": {"onClick": [{"target": "/Door", "component": component, "method": method}]}}


class Validate(unittest.TestCase):
    def test_known_names_pass(self):
        files = scene({"type": "Light", "fields": {"type": "Spot", "intensity": 2}}, press("Door", "Toggle"),
                      press("GameObject", "SetActive"))
        files["templates/Lamp.json"] = {"name": "Lamp", "components": [{"type": "Light"}]}
        files["game.json"]["objects"].append({"name": "Lamp1", "template": "Lamp"})
        self.assertEqual(output.validate(files, REGISTRY, "/nonexistent"), [])

    def test_each_wrong_name_is_named(self):
        cases = [
            ({"type": "Lamp"}, 'unknown component type "Lamp"'),
            ({"type": "Light", "fields": {"intensty": 1}}, 'Light has no field "intensty"'),
            ({"type": "Door", "fields": {"open": True}}, "run-time state"),
            ({"type": "Light", "fields": {"type": "Spotlight"}}, '"Spotlight" is not one of Point, Spot'),
            ({"type": "Button", "fields": {"onClick": [{"method": "Toggle", "componnt": "Door"}]}},
             'no field "componnt" in record UiCall'),
            (press("Door", "Open"), 'Door has no message "Open"'),
            (press("Dor", "Toggle"), 'unknown component "Dor"'),
            ({"type": "Light", "feilds": {"intensity": 1}}, 'unknown component key "feilds"'),
            ({"type": "Light", "note": 3}, '"note" must be a string'),
        ]
        for component, expected in cases:
            with self.subTest(expected=expected):
                problems = output.validate(scene(component), REGISTRY, "/nonexistent")
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])
                self.assertIn("game.json:/Root/Thing", problems[0])

    def test_unknown_template(self):
        problems = output.validate(scene(template="Lantern"), REGISTRY, "/nonexistent")
        self.assertEqual(len(problems), 1, problems)
        self.assertIn('no template "Lantern"', problems[0])


class Overrides(unittest.TestCase):
    """A placed template's overrides name objects and components the template has."""

    def files(self, *overrides):
        lamp = {"name": "Lamp", "components": [{"type": "Light"}],
                "children": [{"name": "Shade", "children": [{"name": "Bulb", "components": [{"type": "Light"}]}]},
                             {"name": "Cord"}]}
        post = {"name": "Post", "children": [{"template": "Lamp"}]}
        placed = {"template": "Post", "name": "Post1", "overrides": list(overrides)}
        return {"templates/Lamp.json": lamp, "templates/Post.json": post,
                "game.json": {"name": "game", "objects": [placed]}}

    def test_overrides_inside_the_template_pass(self):
        files = self.files(
            {"path": "Lamp", "fields": {"Light": {"type": "Spot"}}},
            {"path": "Lamp/Shade/Bulb", "fields": {"Light": {"intensity": 2}}, "components": [press("Door", "Toggle")]},
            {"path": ".", "children": [{"name": "Sign", "components": [{"type": "Light"}]}]},
            {"path": "Lamp", "before": "Cord", "children": [{"name": "Switch"}]})
        self.assertEqual(output.validate(files, REGISTRY, "/nonexistent"), [])

    def test_each_wrong_override_is_named(self):
        cases = [
            ({"path": "Lamp/Shade/Bulbs", "fields": {"Light": {}}},
             'game.json:/Post1/Lamp/Shade/Bulbs: override of nothing: the template has no object "Lamp/Shade/Bulbs"'),
            ({"path": "Lamp/Shade", "fields": {"Light": {"intensity": 1}}},
             "game.json:/Post1/Lamp/Shade: override of Light, which the template has none of here"),
            ({"path": "Lamp", "fields": {"Light": {"intensty": 1}}}, 'Light has no field "intensty"'),
            ({"path": "Lamp", "fields": {"Light": {"type": "Spotlight"}}}, '"Spotlight" is not one of Point, Spot'),
            ({"path": "Lamp", "fields": {"Lantern": {}}}, 'game.json:/Post1/Lamp: unknown component type "Lantern"'),
            ({"path": ".", "components": [{"type": "Door", "fields": {"open": True}}]}, "run-time state"),
            ({"path": "Lamp", "before": "Shade/Bulb", "children": [{"name": "X"}]}, '"before" names no child'),
            ({"path": "Lamp", "children": [{"name": "X", "components": [{"type": "Lmap"}]}]},
             'game.json:/Post1/Lamp/X: unknown component type "Lmap"'),
            ({"fields": {}}, 'an override needs a "path"'),
            ({"path": "Lamp", "feilds": {}}, 'game.json:/Post1/Lamp: unknown override key "feilds"'),
            ({"path": ".", "children": [{"name": "X", "childern": []}]}, 'game.json:/Post1/X: unknown object key "childern"'),
        ]
        for override, expected in cases:
            with self.subTest(expected=expected):
                problems = output.validate(self.files(override), REGISTRY, "/nonexistent")
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])

    def test_overrides_need_a_placed_template(self):
        files = scene({"type": "Light"})
        files["game.json"]["objects"][0]["overrides"] = [{"path": "."}]
        problems = output.validate(files, REGISTRY, "/nonexistent")
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("this object places none", problems[0])


class OutputFolder(unittest.TestCase):
    def run_generator(self, *args):
        return subprocess.run([sys.executable, GENERATOR, *args], capture_output=True, text=True)

    def test_writes_where_told_and_checks_against_it(self):
        with tempfile.TemporaryDirectory() as out:
            r = self.run_generator(out)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertTrue(os.path.exists(os.path.join(out, "game.json")))
            self.assertTrue(os.listdir(os.path.join(out, "templates")))
            self.assertEqual(self.run_generator("--check", out).returncode, 0)

            with open(os.path.join(out, "game.json"), "a") as f:
                f.write(" ")
            os.remove(os.path.join(out, "templates", sorted(os.listdir(os.path.join(out, "templates")))[0]))
            r = self.run_generator("--check", out)
            self.assertEqual(r.returncode, 1)
            self.assertIn("game.json: differs", r.stderr)
            self.assertEqual(r.stderr.count("differs"), 2, r.stderr)
            self.assertEqual(r.stdout, "", "a check writes nothing")

    def test_hand_written_templates_go_along_unchanged(self):
        templates = os.path.join(TOOLS, "..", "scenes", "templates")
        with tempfile.TemporaryDirectory() as out:
            self.assertEqual(self.run_generator(out).returncode, 0)
            for name in ("Player.json", "Canvas.json", "Girl.json"):
                with open(os.path.join(templates, name), "rb") as a, open(os.path.join(out, "templates", name), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)
            with open(os.path.join(out, "templates", "Player.json"), "a") as f:
                f.write(" ")
            r = self.run_generator("--check", out)
            self.assertEqual(r.returncode, 1)
            self.assertIn("templates/Player.json: differs from the hand-written template", r.stderr)

    def test_never_writes_over_a_hand_written_template(self):
        with tempfile.TemporaryDirectory() as scenes, tempfile.TemporaryDirectory() as out:
            os.makedirs(os.path.join(scenes, "templates"))
            with open(os.path.join(scenes, "templates", "Lamp.json"), "w") as f:
                f.write('{"name": "Lamp", "note": "kept by hand"}')
            args = output.parse_args([out], out)
            files = {"game.json": {"name": "game", "objects": []},
                     os.path.join("templates", "Lamp.json"): {"name": "Lamp"}}
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                self.assertEqual(output.finish(args, files, os.path.join(scenes, "templates")), 1)
            self.assertIn("templates/Lamp.json: is written by hand", err.getvalue())
            self.assertEqual(os.listdir(out), [], "nothing is written")

    def test_a_hand_written_template_that_is_no_json_fails_the_check(self):
        with tempfile.TemporaryDirectory() as scenes:
            os.makedirs(os.path.join(scenes, "templates"))
            with open(os.path.join(scenes, "templates", "Lamp.json"), "w") as f:
                f.write('{"name": "Lamp",}')
            files = {"game.json": {"name": "game", "objects": []}}
            with open(os.path.join(scenes, "game.json"), "w") as f:
                f.write('{"name": "game", "objects": []}\n')
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                self.assertEqual(output.finish(output.parse_args(["--check", scenes], scenes), files,
                                               os.path.join(scenes, "templates")), 1)
            self.assertIn("templates/Lamp.json: cannot be read", err.getvalue())

    def test_a_missing_binary_is_one_clear_line(self):
        r = self.run_generator("--check", "--nighthouse", "/nonexistent/nighthouse")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("cannot run /nonexistent/nighthouse", r.stderr)
        self.assertNotIn("Traceback", r.stderr)


if __name__ == "__main__":
    unittest.main()
