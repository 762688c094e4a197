#!/usr/bin/env bash
# Random player input for MINUTES simulated minutes of the game scene at difficulty 4; checks
# that the run ends cleanly and the memory stays flat (tools/soak.py).
#   scripts/soak.sh 120            # the long one, two simulated hours, release build
#   scripts/soak.sh 2 asan         # short, under the sanitizers (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-120}
preset=${2:-release}
scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${NH_JOBS:-$(nproc)}" --target nighthouse
exec python3 tools/soak.py --minutes "$minutes" --build "build/$preset" --seed "${NH_SEED:-1}"
