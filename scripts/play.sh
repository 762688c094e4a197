#!/usr/bin/env bash
# Builds the game if needed and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/${NH_PRESET:-release}/apps/nighthouse "$@"
