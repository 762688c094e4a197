#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks in build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
preset=${NH_PRESET:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
