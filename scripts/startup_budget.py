#!/usr/bin/env python3
"""The start-up budget: how long the game takes from process start to its first game-scene frame
(with a warm navigation cache), and the peak memory of a windowed run.

    scripts/startup_budget.py [--nighthouse PATH] [--runs N] [--seconds S]

Runs the game in a window (SDL's offscreen driver when there is no display), first once to warm a
navigation cache of its own, then N times to the first frame, then once for S seconds of play at
difficulty 4. Prints the median time with the game's own breakdown of the start-up steps
(--timings) and the peak resident memory; exits 1 when either is over its budget.
"""
import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

FIRST_FRAME_BUDGET_MS = 400
PEAK_MEMORY_BUDGET_MB = 150

ROOT = pathlib.Path(__file__).resolve().parent.parent


def environment(cache):
    env = dict(os.environ)
    env.setdefault("ALSOFT_DRIVERS", "null")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.setdefault("LP_NUM_THREADS", "2")
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env["NIGHTHOUSE_CACHE"] = str(cache)
    return env


def first_frame(game, args, env):
    """Milliseconds from spawning the process to its start-up line, the line, and its exit."""
    started = time.perf_counter()
    proc = subprocess.Popen([game] + args, stdout=subprocess.PIPE, text=True, env=env)
    line = None
    for out in proc.stdout:
        if out.startswith("start-up:"):
            elapsed = (time.perf_counter() - started) * 1000
            line = out.strip()
            break
    proc.stdout.read()
    status = proc.wait()
    if line is None or status != 0:
        sys.exit(f"startup_budget: the game did not report its first frame (exit {status})")
    return elapsed, line


def peak_memory_mb(game, args, env):
    proc = subprocess.Popen([game] + args, stdout=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        sys.exit(f"startup_budget: the windowed run failed (status {status})")
    return usage.ru_maxrss / 1024  # kilobytes on Linux


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--nighthouse", default=str(ROOT / "build/release/apps/nighthouse"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--seconds", type=float, default=10)
    a = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="nh_budget_") as tmp:
        tmp = pathlib.Path(tmp)
        env = environment(tmp / "cache")
        settings = ["--settings", str(tmp / "settings.txt")]
        game_scene = ["--scene", "2", "--difficulty", "4", "--seed", "1"] + settings
        # Warm: the first start bakes the navigation meshes into the cache.
        first_frame(a.nighthouse, game_scene + ["--frames", "1", "--timings"], env)
        runs = [first_frame(a.nighthouse, game_scene + ["--frames", "1", "--timings"], env) for _ in range(a.runs)]
        runs.sort(key=lambda r: r[0])
        median_ms, median_line = runs[len(runs) // 2]
        frames = str(int(a.seconds * 60))
        peak = peak_memory_mb(a.nighthouse, game_scene + ["--frames", frames], env)

    print(f"first game-scene frame: median {median_ms:.0f} ms of {a.runs} runs "
          f"(fastest {runs[0][0]:.0f}, slowest {runs[-1][0]:.0f}); budget {FIRST_FRAME_BUDGET_MS} ms")
    print(f"  the median run's {median_line}")
    print(f"peak memory of a windowed run ({frames} frames, difficulty 4): {peak:.0f} MB; "
          f"budget {PEAK_MEMORY_BUDGET_MB} MB")
    over = median_ms > FIRST_FRAME_BUDGET_MS or peak > PEAK_MEMORY_BUDGET_MB
    print("over budget" if over else "within budget")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
