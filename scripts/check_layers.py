#!/usr/bin/env python3
"""Fails when a file includes a header its layer may not see.

core -> engine services -> content -> game -> apps: each layer includes our own headers of the
layers below it. Only the engine services include third-party headers (and the white-box tests
and benchmarks of a service); core sees the standard library and glm; content and apps also read
and write JSON with nlohmann. Usage: check_layers.py [--root DIR]; prints one line per violation.
"""
import argparse
import os
import re
import sys

ANY = None  # every header may be included

# C and POSIX headers of the system, not of a library.
SYSTEM = {"cxxabi.h", "unistd.h", "fcntl.h", "signal.h", "errno.h", "time.h", "sys/stat.h", "sys/types.h"}
TEST_LIBS = ("gtest/", "gmock/")

# (folder, our layers it may include, third-party prefixes it may include), first match wins.
RULES = [
    ("src/core/", {"core"}, ("glm/",)),
    ("src/engine/", {"core", "engine"}, ANY),
    ("src/content/", {"core", "engine", "game", "content"}, ("glm/", "nlohmann/")),
    ("src/game/", {"core", "engine", "game"}, ("glm/",)),
    ("apps/", {"core", "engine", "game", "content", "apps"}, ("glm/", "nlohmann/")),
    ("tests/support/", {"core", "engine", "support"}, ("glm/",) + TEST_LIBS),
    ("tests/core/", {"core", "support"}, ("glm/",) + TEST_LIBS),
    ("tests/engine/", {"core", "engine", "support", "tests"}, ANY),
    ("tests/content/", {"core", "engine", "game", "content", "support"}, ("glm/", "nlohmann/") + TEST_LIBS),
    ("tests/game/", {"core", "engine", "game", "content", "support"}, ("glm/",) + TEST_LIBS),
    ("tests/apps/", {"core", "engine", "game", "content", "apps", "support"}, ("glm/", "nlohmann/") + TEST_LIBS),
    ("bench/", {"core", "engine", "game", "content", "apps", "support", "tests"}, ANY),
]
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def is_standard(name):
    # C++ standard headers have no extension; <experimental/...> is the libc++ coroutine shim.
    return "." not in name or name in SYSTEM


def rule_for(rel):
    for folder, layers, third_party in RULES:
        if rel.startswith(folder):
            return folder, layers, third_party
    return None


def check_file(root, rel):
    rule = rule_for(rel)
    if not rule:
        return []
    folder, layers, third_party = rule
    problems = []
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            bracket, name = m.groups()
            where = "%s:%d: " % (rel, number)
            if bracket == '"':
                top = name.split("/")[0]
                local = os.path.exists(os.path.join(root, os.path.dirname(rel), name))
                if "/" not in name and local:
                    continue  # a header next to the file (test fixtures)
                if top == "..":
                    # A fixture of a neighbouring folder of the same layer (tests/game/player's
                    # from tests/game/flow) is fine; anything further is another layer's file.
                    resolved = os.path.normpath(os.path.join(os.path.dirname(rel), name))
                    if third_party is ANY or resolved.startswith(folder):
                        continue
                    problems.append(where + '"%s" climbs out of %s' % (name, folder))
                elif top not in layers:
                    problems.append(where + '"%s": %s may include only %s' % (name, folder, ", ".join(sorted(layers))))
            elif not is_standard(name) and third_party is not ANY and not name.startswith(third_party):
                allowed = ", ".join(third_party) if third_party else "nothing"
                problems.append(where + "<%s> is a third-party header; %s may include of those only %s" % (name, folder, allowed))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    problems = []
    for top in ("src", "apps", "tests", "bench"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCES):
                    problems += check_file(root, os.path.relpath(os.path.join(dirpath, name), root))
    for p in problems:
        print(p)
    if problems:
        print("check_layers: %d include(s) break the layering" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
