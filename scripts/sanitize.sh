#!/usr/bin/env bash
# The whole test suite, then a short soak, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the `asan` preset): the first report stops the test that made it,
# and leaks of our own code are reported (the GL driver's are suppressed, see
# cmake/sanitizer_defaults.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j "${NH_JOBS:-$(nproc)}"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2
ctest --preset asan -j "${NH_JOBS:-$(nproc)}" --timeout 900
python3 tools/soak.py --minutes "${NH_SOAK_MINUTES:-2}" --build build/asan
