#!/usr/bin/env bash
# Builds the game if needed (only the game: no tests or benchmarks) and plays it. Extra arguments
# go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh nighthouse
exec build/${NH_PRESET:-release}/apps/nighthouse "$@"
