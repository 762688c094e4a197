#!/usr/bin/env bash
# Builds everything and runs every test (the layering check among them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2

# Tests clean up after themselves: they run in a fresh temporary folder that must end up empty.
tmp=$(mktemp -d)
TMPDIR=$tmp TEST_TMPDIR=$tmp ctest --preset "${NH_PRESET:-release}" -j "${NH_JOBS:-$(nproc)}" --timeout 600
left=$(ls -A "$tmp")
rm -rf "$tmp"
if [ -n "$left" ]; then
  echo "tests left files in the temporary folder:" $left
  exit 1
fi
