#!/usr/bin/env bash
# Configures and builds in build/$NH_PRESET (default release): the named targets, or everything
# (the game, its tests and benchmarks) when none are named.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
preset=${NH_PRESET:-release}
cmake --preset "$preset" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build --preset "$preset" -j "${NH_JOBS:-$(nproc)}" "${targets[@]}"
