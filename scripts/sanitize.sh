#!/usr/bin/env bash
# The whole test suite, then a short soak, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: the first report stops the test that made it, and leaks of our own
# code are reported (the GL driver's are suppressed, see cmake/sanitizer_defaults.cpp).
# The `asan` preset (gcc) by default; NH_SANITIZE_PRESET=fuzz runs them on the clang build of the
# fuzz targets instead, so the sanitized code is built once for both.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${NH_SANITIZE_PRESET:-asan}
if [ "$preset" = fuzz ]; then scripts/deps.sh fuzz; else scripts/deps.sh; fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${NH_JOBS:-$(nproc)}"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2
ctest --preset "$preset" -j "${NH_JOBS:-$(nproc)}" --timeout 900
python3 tools/soak.py --minutes "${NH_SOAK_MINUTES:-2}" --build "build/$preset"
