#!/usr/bin/env python3
"""The route compiler: turns come out as drags worth their angle at the look's sensitivity, walks
as whole frames of full stick worth their distance, presses as clicks on the button, and a line
it cannot read names its file and line."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)

import route_script  # noqa: E402

DEGREES_PER_PIXEL = route_script.FRAME * 2 * route_script.SENSITIVITY


def commands(route):
    return [line for line in route_script.compile_route(route).splitlines() if not line.startswith("#")]


def dragged(lines):
    """Pixels dragged in x and y over every stroke of the finger."""
    total = [0.0, 0.0]
    last = None
    for line in lines:
        m = re.match(r"at \S+ touch (down|move) \d+ (\S+) (\S+)", line)
        if m:
            here = (float(m.group(2)), float(m.group(3)))
            if m.group(1) == "move":
                total[0] += here[0] - last[0]
                total[1] += here[1] - last[1]
            last = here
    return total


def stick_steps(lines):
    """Each walk as the frames of full stick it adds up to: deflection times frames held."""
    walks, held, since, total = [], 0.0, 0.0, 0.0
    for line in lines:
        if " joystick " not in line:
            continue
        at, v = float(line.split()[1]), float(line.split()[-1])
        total += held * round((at - since) / route_script.FRAME)
        held, since = v, at
        if v == 0:
            walks.append(round(total, 4))
            total = 0.0
    return walks


class Turns(unittest.TestCase):
    def test_a_turn_drags_its_angle_the_short_way_round(self):
        cases = [(0, 90, 90), (0, -90, -90), (350, 10, 20), (10, 350, -20), (0, 180, -180), (90, 90, 0)]
        for start, face, turn in cases:
            with self.subTest(start=start, face=face):
                lines = commands(f"start 0 0 0 {start}\nface {face}")
                dx, dy = dragged(lines)
                self.assertAlmostEqual(dx * DEGREES_PER_PIXEL, turn, places=2)
                self.assertEqual(dy, 0)

    def test_strokes_stay_on_the_right_half_of_the_screen(self):
        for line in commands("start 0 0 0 0\nface 170\nface -170\nlookat 0 -5 1"):
            m = re.match(r"at \S+ touch (down|move) \d+ (\S+) (\S+)", line)
            if m:
                x, y = float(m.group(2)), float(m.group(3))
                self.assertGreater(x, route_script.SCREEN[0] / 2, line)
                self.assertLessEqual(x, route_script.SCREEN[0], line)
                self.assertTrue(0 <= y <= route_script.SCREEN[1], line)

    def test_looking_at_a_spot_tilts_from_the_eye_and_levels_back(self):
        lines = commands(f"start 0 0 0 0\nlookat 0 {route_script.EYE - 1} 1\nlevel")
        # Down 45 degrees, then back up: the drags cancel out.
        first = commands(f"start 0 0 0 0\nlookat 0 {route_script.EYE - 1} 1")
        self.assertAlmostEqual(dragged(first)[1] * DEGREES_PER_PIXEL, -45, places=2)
        self.assertAlmostEqual(dragged(lines)[1], 0, places=2)

    def test_the_view_never_tilts_past_seventy_degrees(self):
        lines = commands("start 0 0 0 0\nlookat 0 -100 0.1")
        self.assertAlmostEqual(dragged(lines)[1] * DEGREES_PER_PIXEL, -70, places=2)


class Walks(unittest.TestCase):
    def test_a_walk_holds_the_stick_for_its_distance(self):
        step = route_script.WALK_SPEED * route_script.FRAME
        for distance, steps in [(route_script.WALK_SPEED, 60), (10 * step, 10), (10.5 * step, 10.5), (0.2 * step, 0)]:
            with self.subTest(distance=distance):
                self.assertEqual(stick_steps(commands(f"start 0 0 0 0\ngoto 0 {distance}")), [steps] if steps else [])

    def test_goto_turns_first_and_keeps_count_of_where_the_player_is(self):
        # East, then south, a second of walking each: two turns of 90 degrees to the right.
        route = "start 1 0 1 0\ngoto 3.925 1\ngoto 3.925 -1.925"
        lines = commands(route)
        self.assertAlmostEqual(dragged(lines)[0] * DEGREES_PER_PIXEL, 180, places=2)
        self.assertEqual(stick_steps(lines), [60, 60])
        self.assertIn("(3.93, 0.00, -1.92)", route_script.compile_route(route))

    def test_a_bump_walks_on_past_its_point_and_reckons_from_it(self):
        step = route_script.WALK_SPEED * route_script.FRAME
        route = f"start 0 0 0 0\nbump 0 {60 * step}\ngoto 0 {70 * step}"
        self.assertEqual(stick_steps(commands(route)),
                         [round(60 + route_script.BUMP_PAST / step, 4), 10])
        self.assertIn(f"(0.00, 0.00, {70 * step:.2f})", route_script.compile_route(route))

    def test_backing_off_keeps_the_heading(self):
        lines = commands("start 0 0 0 90\nback 1")
        self.assertEqual(dragged(lines), [0.0, 0.0])
        self.assertTrue(any(line.endswith("joystick 0 -1") for line in lines))
        self.assertEqual(stick_steps(lines), [-round(1 / (route_script.WALK_SPEED * route_script.FRAME), 4)])


class Presses(unittest.TestCase):
    def test_a_press_clicks_the_interaction_button(self):
        lines = commands("start 0 0 0 0\npress\ndump out.json")
        self.assertTrue(lines[0].endswith("click " + route_script.BUTTON))
        self.assertTrue(lines[1].endswith('dump "out.json"'))

    def test_commands_come_in_time_order(self):
        lines = commands("start 0 0 0 0\nface 120\ngoto 3 3\npress\nwait 1\nlookat 0 2 0\npress")
        times = [float(line.split()[1]) for line in lines]
        self.assertEqual(times, sorted(times))


class Errors(unittest.TestCase):
    def test_a_bad_line_names_its_file_and_line(self):
        for route in ["start 0 0 0 0\ngoto 1", "start 0 0 0 0\n\nfly 1 2", "start 0 0 0 x"]:
            with self.subTest(route=route):
                with self.assertRaises(SystemExit) as e:
                    route_script.compile_route(route, "r.route")
                self.assertRegex(str(e.exception), r"^r\.route:\d+: ")

    def test_check_fails_on_a_stale_script(self):
        with tempfile.TemporaryDirectory() as tmp:
            route, script = os.path.join(tmp, "a.route"), os.path.join(tmp, "a.script")
            with open(route, "w") as f:
                f.write("start 0 0 0 0\ngoto 0 3\n")
            tool = os.path.join(TOOLS, "route_script.py")
            subprocess.run([sys.executable, tool, route, script], check=True)
            self.assertEqual(subprocess.run([sys.executable, tool, "--check", route, script]).returncode, 0)
            with open(route, "a") as f:
                f.write("press\n")
            failed = subprocess.run([sys.executable, tool, "--check", route, script], capture_output=True, text=True)
            self.assertNotEqual(failed.returncode, 0)
            self.assertIn("a.script", failed.stderr)


if __name__ == "__main__":
    unittest.main()
