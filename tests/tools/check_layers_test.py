#!/usr/bin/env python3
"""The layering check on small trees: each forbidden include is caught, naming its file and
line, and what each layer may include passes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        r = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True)
        return r.returncode, r.stdout


class CheckLayers(unittest.TestCase):
    def test_allowed_includes_pass(self):
        code, out = run({
            "src/core/math.h": "#include <cmath>\n#include <glm/glm.hpp>\n#include <experimental/coroutine>\n",
            "src/core/log.cpp": '#include "core/log.h"\n#include <unistd.h>\n',
            "src/engine/physics/world.cpp": '#include <btBulletDynamicsCommon.h>\n#include "core/math.h"\n',
            "src/content/value_json.h": '#include <nlohmann/json.hpp>\n#include "engine/ui/text.h"\n',
            "src/game/player/player.cpp": '#include "game/player/player.h"\n#include "engine/physics/physics.h"\n',
            "apps/main.cpp": '#include "content/dump.h"\n#include <nlohmann/json.hpp>\n',
            "tests/engine/input/sdl_test.cpp": "#include <SDL.h>\n#include <gtest/gtest.h>\n",
            "tests/game/player/fixture.h": '#include "content/registry.h"\n',
            "tests/game/player/walk_test.cpp": '#include "fixture.h"\n#include <gtest/gtest.h>\n',
            "tests/game/flow/ending_test.cpp": '#include "../player/fixture.h"\n',
        })
        self.assertEqual(code, 0, out)
        self.assertEqual(out, "")

    def test_each_violation_is_caught(self):
        cases = [
            ("src/game/player/player.cpp", "#include <SDL.h>\n", "<SDL.h>"),
            ("src/game/enemies/enemy.h", "\n#include <DetourCrowd.h>\n", ":2: <DetourCrowd.h>"),
            ("src/content/loader.cpp", "#include <btBulletDynamicsCommon.h>\n", "btBulletDynamicsCommon"),
            ("src/core/runtime.cpp", '#include "engine/physics/physics.h"\n', "engine/physics/physics.h"),
            ("src/core/runtime.h", "#include <AL/al.h>\n", "<AL/al.h>"),
            ("src/core/time.h", "#include <nlohmann/json.hpp>\n", "nlohmann"),
            ("src/game/flow/flow.cpp", '#include "content/scene_loader.h"\n', "content/scene_loader.h"),
            ("src/game/flow/flow.cpp", "#include <nlohmann/json.hpp>\n", "nlohmann"),
            ("src/engine/ui/text.cpp", '#include "game/player/player.h"\n', "game/player/player.h"),
            ("apps/game_app.cpp", "#include <SDL_events.h>\n", "SDL_events.h"),
            ("apps/game_app.cpp", '#include "SDL.h"\n', '"SDL.h"'),
            ("tests/game/player/walk_test.cpp", "#include <btBulletDynamicsCommon.h>\n", "btBullet"),
            ("tests/content/load_test.cpp", "#include <stb_image.h>\n", "stb_image"),
            ("src/game/props/mover.cpp", '#include "../../engine/physics/world_impl.h"\n', "climbs out"),
            ("tests/game/flow/ending_test.cpp", '#include "../../../src/engine/nav/nav_mesh_detail.h"\n', "climbs out"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, include=text.strip()):
                code, out = run({path: text, "src/core/ok.h": "#include <vector>\n"})
                self.assertEqual(code, 1, out)
                self.assertIn(path + ":", out)
                self.assertIn(expected, out)
                self.assertEqual(len(out.splitlines()), 1, out)


if __name__ == "__main__":
    unittest.main()
