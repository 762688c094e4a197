#!/usr/bin/env python3
"""Turns a route through the game scene into a headless runner script of plain player inputs.

A route is what a player does, one step a line (`#` starts a comment):

    start X Y Z HEADING    where the player wakes (feet) and the heading it faces, the view level;
                           again later in a route, where the player wakes after a death
    goto X Z               turn toward the point, then walk straight to it on the stick
    climb X Y Z            the same, for a walk that ends at another height (stairs)
    bump X Z               walk toward the point and a little past it, into the wall or the
                           furniture that stops the player there: from then on the route
                           reckons from that point again, whatever small slips came before
    back D                 walk backwards D units on the stick, keeping the heading
    face HEADING           turn to a heading: 0 north (+z), 90 east (+x)
    lookat X Y Z           turn and tilt the view until the screen's centre points at the spot
    level                  tilt the view back to the horizon
    press                  press the interaction button (it shows only while aiming at something)
    wait S                 stand still for S seconds
    until T                stand still until T seconds into the run (through a death, say)
    dump FILE              write the game's state there (the runner's own command)
    screenshot FILE        render the frame there

Every turn is a finger dragged over the right half of the screen, every walk the on-screen
stick held at full deflection (and the last part of a frame's step at part deflection), every press a click on the button: the script holds nothing the
player's hands could not do. The walks are reckoned from the player's speed and the turns from
the look's sensitivity, so the route must keep clear of walls and furniture; the game runs the
same script the same way every time, so a dump at the end tells whether the route held.

    python3 tools/route_script.py ROUTE [SCRIPT]     (the script goes to stdout without SCRIPT)
    python3 tools/route_script.py --check ROUTE SCRIPT   (fails unless SCRIPT is what ROUTE gives)

The numbers below are the game's: the frame time of a headless run, the look's default
sensitivity with a fresh settings file, the walking speed and the eye above the feet.
"""

import math
import sys

FRAME = 1 / 60  # the headless runner's default --dt
SENSITIVITY = 4.0  # degrees per (pixel x frame time x 2), the slider in its middle
WALK_SPEED = 2.925  # units a second at full stick
EYE = 1.65  # the camera above the feet, standing still
SCREEN = (1280, 720)  # the runner's default --screen
BUTTON = "/Canvas/MainControls/InteractionButton"
TURN_STEP = 80  # pixels a frame while dragging: a quick swipe
STROKE = 480  # pixels a stroke, inside the right half of the screen
FINGER = 5
BUMP_PAST = 0.4  # units walked on into what stops the player


class Route:
    def __init__(self):
        self.frame = 30  # leave the opening fade its time
        self.pos = [0.0, 0.0, 0.0]
        self.heading = 0.0
        self.pitch = 0.0
        self.lines = []

    def at(self, frame=None):
        f = self.frame if frame is None else frame
        return f"at {(f + 0.5) * FRAME:.4f}"

    def emit(self, command, frame=None):
        self.lines.append(f"{self.at(frame)} {command}")

    # ---- the look: a drag turns by pixels x frame time x 2 x sensitivity
    def drag(self, yaw, pitch):
        per_pixel = FRAME * 2 * SENSITIVITY
        dx, dy = yaw / per_pixel, pitch / per_pixel
        while abs(dx) > 1e-6 or abs(dy) > 1e-6:
            sx = max(-STROKE, min(STROKE, dx))
            sy = max(-STROKE / 2, min(STROKE / 2, dy))
            x = SCREEN[0] * 0.55 if sx >= 0 else SCREEN[0] * 0.95
            y = SCREEN[1] * 0.25 if sy >= 0 else SCREEN[1] * 0.85
            self.emit(f"touch down {FINGER} {x:.3f} {y:.3f}")
            steps = max(1, math.ceil(max(abs(sx), abs(sy)) / TURN_STEP))
            for k in range(1, steps + 1):
                self.frame += 1
                self.emit(f"touch move {FINGER} {x + sx * k / steps:.3f} {y + sy * k / steps:.3f}")
            self.frame += 1
            self.emit(f"touch up {FINGER}")
            self.frame += 2  # the finger's id is free again
            dx -= sx
            dy -= sy
        self.heading += yaw
        self.pitch += pitch

    def face(self, heading):
        turn = (heading - self.heading + 180) % 360 - 180
        if abs(turn) > 1e-4:
            self.drag(turn, 0)

    def tilt(self, pitch):
        pitch = max(-70, min(70, pitch))
        if abs(pitch - self.pitch) > 1e-4:
            self.drag(0, pitch - self.pitch)

    # ---- the stick: full deflection for whole frames, the remainder at part deflection for one
    def walk(self, distance, forward=True):
        step = WALK_SPEED * FRAME
        frames = int(distance / step + 1e-9)
        rest = distance / step - frames
        if rest < 0.01:
            rest = 0
        if frames == 0 and rest == 0:
            return
        sign = 1 if forward else -1
        if frames:
            self.emit(f"joystick 0 {sign}")
            self.frame += frames
        if rest:
            self.emit(f"joystick 0 {sign * rest:.4f}")
            self.frame += 1
        self.emit("joystick 0 0")
        self.frame += 6
        moved = (frames + rest) * step * sign
        h = math.radians(self.heading)
        self.pos[0] += math.sin(h) * moved
        self.pos[2] += math.cos(h) * moved

    def goto(self, x, z, y=None):
        dx, dz = x - self.pos[0], z - self.pos[2]
        distance = math.hypot(dx, dz)
        if distance < 0.02:
            return
        self.face(math.degrees(math.atan2(dx, dz)))
        self.walk(distance)
        if y is not None:
            self.pos[1] = y

    def bump(self, x, z):
        dx, dz = x - self.pos[0], z - self.pos[2]
        self.face(math.degrees(math.atan2(dx, dz)))
        self.walk(math.hypot(dx, dz) + BUMP_PAST)
        self.pos[0], self.pos[2] = x, z

    def lookat(self, x, y, z):
        dx, dz = x - self.pos[0], z - self.pos[2]
        dy = y - (self.pos[1] + EYE)
        if math.hypot(dx, dz) > 0.02:
            self.face(math.degrees(math.atan2(dx, dz)))
        self.tilt(math.degrees(math.atan2(dy, math.hypot(dx, dz))))
        self.frame += 2

    def press(self):
        self.frame += 2  # the aim of the last frame shows the button
        self.emit(f"click {BUTTON}")
        self.frame += 4

    def wait(self, seconds):
        self.frame += round(seconds / FRAME)


def compile_route(text, name="route"):
    r = Route()
    for number, raw in enumerate(text.splitlines(), 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        op, args = words[0], words[1:]
        try:
            nums = [float(a) for a in args] if op not in ("dump", "screenshot") else []
            if op == "start" and len(nums) == 4:
                r.pos, r.heading, r.pitch = nums[:3], nums[3], 0.0
            elif op == "goto" and len(nums) == 2:
                r.goto(*nums)
            elif op == "climb" and len(nums) == 3:
                r.goto(nums[0], nums[2], nums[1])
            elif op == "bump" and len(nums) == 2:
                r.bump(*nums)
            elif op == "back" and len(nums) == 1:
                r.walk(nums[0], forward=False)
            elif op == "face" and len(nums) == 1:
                r.face(nums[0])
            elif op == "lookat" and len(nums) == 3:
                r.lookat(*nums)
            elif op == "level" and not nums:
                r.tilt(0)
            elif op == "press" and not nums:
                r.press()
            elif op == "wait" and len(nums) == 1:
                r.wait(nums[0])
            elif op == "until" and len(nums) == 1:
                if nums[0] * (1 / FRAME) < r.frame:
                    raise ValueError(f"the route is already at {r.frame * FRAME:.2f} s")
                r.frame = round(nums[0] / FRAME)
            elif op in ("dump", "screenshot") and len(args) == 1:
                r.emit(f'{op} "{args[0]}"')
                r.frame += 1
            else:
                raise ValueError(f"cannot read '{raw.strip()}'")
        except ValueError as e:
            raise SystemExit(f"{name}:{number}: {e}")
    header = [f"# Made by tools/route_script.py from {name}: edit the route, not this file.",
              f"# Ends at {r.frame * FRAME:.1f} s, the player near ({r.pos[0]:.2f}, {r.pos[1]:.2f}, {r.pos[2]:.2f})."]
    return "\n".join(header + r.lines) + "\n"


def main():
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    if len(args) not in (1, 2) or (check and len(args) != 2):
        raise SystemExit(__doc__)
    with open(args[0], encoding="utf-8") as f:
        script = compile_route(f.read(), args[0].replace("\\", "/").split("/")[-1])
    if check:
        with open(args[1], encoding="utf-8") as f:
            if f.read() != script:
                raise SystemExit(f"{args[1]} is not what {args[0]} gives: run tools/route_script.py {args[0]} {args[1]}")
    elif len(args) == 2:
        with open(args[1], "w", encoding="utf-8") as f:
            f.write(script)
    else:
        sys.stdout.write(script)


if __name__ == "__main__":
    main()
