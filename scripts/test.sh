#!/usr/bin/env bash
# Builds everything and runs every test (the layering check among them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2
ctest --preset "${NH_PRESET:-release}" -j "${NH_JOBS:-$(nproc)}" --timeout 600
