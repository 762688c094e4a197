#!/usr/bin/env python3
"""Soak: random player input for N simulated minutes of the game scene at difficulty 4.

Walks on the joystick, looks by dragging on the right half, presses the interaction button and
the keypad's keys, pauses the game with its settings panel and stands still for a while, all at
random from one seed. The run must end cleanly (exit 0, no error in the log, no sanitizer report) and the memory must stay flat:
the live objects of the scene and the process's resident memory are sampled at every simulated
minute (or twenty times over a short run) and compared between the first half and the end.

    tools/soak.py --minutes 120 --build build/release      # the long one
    tools/soak.py --minutes 2 --build build/asan           # CI, under the sanitizers
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1280, 720
BUTTON = "/Canvas/MainControls/InteractionButton"
SETTINGS_OPEN = "/Canvas/MainControls/PauseButton"
SETTINGS_CLOSE = "/Canvas/SettingsPanel/CloseButton"
SLIDER = "/Canvas/SettingsPanel/SensitivitySlider"
KEYPAD = ["/KeyPadCanvas/KeyPadPanel/Digit%d" % d for d in range(10)] + [
    "/KeyPadCanvas/KeyPadPanel/Delete", "/KeyPadCanvas/KeyPadPanel/OK", "/KeyPadCanvas/KeyPadPanel/CloseButton"]


def make_script(seconds, rng, dump_every, folder):
    lines, dumps = [], []
    t = 0.5
    settings_open = False
    while t < seconds:
        kind = rng.choices(["walk", "look", "press", "pause", "settings", "keypad"], [35, 30, 15, 10, 6, 4])[0]
        if settings_open and kind != "pause":
            lines.append(f"at {t:.3f} slide {SLIDER} {rng.uniform(0, 1):.3f}")
            lines.append(f"at {t + 0.2:.3f} click {SETTINGS_CLOSE}")
            settings_open = False
            t += 0.5
            continue
        if kind == "walk":
            h, v = rng.uniform(-1, 1), rng.uniform(-1, 1)
            lines.append(f"at {t:.3f} joystick {h:.3f} {v:.3f}")
            t += rng.uniform(0.3, 4.0)
        elif kind == "look":
            x, y = rng.uniform(SCREEN_W * 0.55, SCREEN_W - 20), rng.uniform(40, SCREEN_H - 40)
            lines.append(f"at {t:.3f} touch down 1 {x:.1f} {y:.1f}")
            steps = rng.randint(2, 12)
            for i in range(steps):
                x = min(SCREEN_W - 1, max(SCREEN_W * 0.5, x + rng.uniform(-60, 60)))
                y = min(SCREEN_H - 1, max(1, y + rng.uniform(-40, 40)))
                lines.append(f"at {t + 0.05 * (i + 1):.3f} touch move 1 {x:.1f} {y:.1f}")
            lines.append(f"at {t + 0.05 * (steps + 1):.3f} touch up 1")
            t += 0.05 * (steps + 2) + rng.uniform(0, 0.5)
        elif kind == "press":
            lines.append(f"at {t:.3f} click {BUTTON}")
            t += rng.uniform(0.2, 1.5)
        elif kind == "keypad":
            # Only where a keypad is open; elsewhere the runner says the button is hidden.
            for i in range(rng.randint(1, 5)):
                lines.append(f"at {t + 0.2 * i:.3f} click {rng.choice(KEYPAD)}")
            t += 1.2
        elif kind == "pause":
            lines.append(f"at {t:.3f} joystick 0 0")
            t += rng.uniform(2, 15)
        else:
            lines.append(f"at {t:.3f} click {SETTINGS_OPEN}")
            settings_open = True
            t += rng.uniform(0.5, 3)
    # The run stops on reaching its last second, before that frame's commands: the last dump
    # comes a little earlier.
    count = int(round(seconds / dump_every))
    for i in range(1, count + 1):
        k = min(i * dump_every, seconds - 0.25)
        path = os.path.join(folder, f"dump_{len(dumps):04d}.json")
        lines.append(f'at {k:.3f} dump "{path}"')
        dumps.append((k, path))
    return [l for l in lines if float(l.split()[1]) < seconds], dumps


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--minutes", type=float, default=2)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--build", default="build/release", help="build folder holding apps/nighthouse")
    ap.add_argument("--keep", action="store_true", help="keep the script, dumps and log")
    args = ap.parse_args()

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    exe = os.path.join(root, args.build, "apps", "nighthouse")
    if not os.path.exists(exe):
        sys.exit(f"soak: no {exe}; build it first")
    seconds = args.minutes * 60
    dump_every = 60.0 if args.minutes >= 20 else seconds / 20
    folder = tempfile.mkdtemp(prefix="nh_soak_")
    rng = random.Random(args.seed)
    script, dumps = make_script(seconds, rng, dump_every, folder)
    script_path = os.path.join(folder, "soak.script")
    with open(script_path, "w") as f:
        f.write("\n".join(sorted(script, key=lambda l: float(l.split()[1]))) + "\n")
    log_path = os.path.join(folder, "soak.log")
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen",
               LP_NUM_THREADS="2", NIGHTHOUSE_CACHE=os.path.join(folder, "cache"))
    # A small quarantine, so freed memory held back by the address sanitizer does not read as growth.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=16"
    # Lives enough that the run stays in the game scene however often the girls catch the player.
    cmd = [exe, "--headless", "--scene", "2", "--difficulty", "4", "--lives", "100000", "--seed", str(args.seed),
           "--seconds",
           str(seconds), "--script", script_path, "--settings", os.path.join(folder, "settings.txt")]
    print("soak:", " ".join(cmd[1:]), flush=True)
    started = time.time()
    samples = []  # (simulated seconds, live objects, RSS MB)
    with open(log_path, "w") as log:
        proc = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, env=env)
        next_dump = 0
        last_rss = None
        seen_rss = {}  # dump index -> resident memory when its file first appeared
        while True:
            done = proc.poll() is not None
            rss = rss_mb(proc.pid)
            if rss is not None:
                last_rss = rss
            for i in range(next_dump, len(dumps)):
                # The last dump may come just before the process ends: its last reading stands.
                if i not in seen_rss and last_rss is not None and os.path.exists(dumps[i][1]):
                    seen_rss[i] = last_rss
            # A dump is whole once the next one has begun or the run has ended.
            while next_dump < len(dumps) and (done or (next_dump + 1 < len(dumps) and os.path.exists(dumps[next_dump + 1][1]))):
                at, path = dumps[next_dump]
                rss = seen_rss.get(next_dump)
                try:
                    with open(path) as f:
                        objects = len(json.load(f)["objects"])
                except (OSError, ValueError):
                    objects = None
                samples.append((at, objects, rss))
                if os.path.exists(path):
                    os.remove(path)
                next_dump += 1
            if done:
                break
            time.sleep(0.05)
    status = proc.returncode
    wall = time.time() - started
    with open(log_path) as f:
        text = f.read()
    problems = []
    if status != 0:
        problems.append(f"exit status {status}")
    for marker in ["[error]", "ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"]:
        if marker in text:
            problems.append(f"the log holds {marker!r}")
    print(f"soak: {args.minutes:g} simulated minutes in {wall:.1f} s wall time, exit {status}")
    print("  sim min   objects   RSS MB")
    for at, objects, rss in samples:
        print(f"  {at / 60:7.2f}   {objects if objects is not None else '-':>7}   {rss if rss is not None else float('nan'):6.1f}")
    missing = [s[0] for s in samples if s[1] is None]
    if missing:
        problems.append(f"no state dumped at {len(missing)} of {len(samples)} sample times, from minute "
                        f"{missing[0] / 60:.2f}: the run ended early")
    measured = [s for s in samples if s[1] is not None and s[2] is not None]
    if len(measured) >= 4:
        half = measured[: len(measured) // 2]
        end = measured[-1]
        max_objects = max(s[1] for s in half)
        # Past warm-up (the first quarter), resident memory may wobble but not climb.
        warm = measured[len(measured) // 4]
        allowance = max(8.0, warm[2] * 0.10)
        if end[1] > max_objects * 1.05 + 5:
            problems.append(f"live objects grew from at most {max_objects} to {end[1]}")
        if end[2] - warm[2] > allowance:
            problems.append(f"resident memory grew from {warm[2]:.1f} MB to {end[2]:.1f} MB")
        print(f"soak: objects first half max {max_objects}, end {end[1]}; RSS after warm-up {warm[2]:.1f} MB, "
              f"end {end[2]:.1f} MB (allowed +{allowance:.1f})")
    else:
        problems.append("too few samples to judge the memory")
    if problems or args.keep:
        print(f"soak: files kept in {folder}")
    else:
        shutil.rmtree(folder, ignore_errors=True)
    if problems:
        print("soak: FAILED: " + "; ".join(problems))
        tail = text.strip().splitlines()[-20:]
        print("\n".join("  | " + l for l in tail))
        return 1
    print("soak: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
