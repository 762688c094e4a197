#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang) and runs each for SECONDS, starting from
# its seed corpus and dictionary in fuzz/. New inputs go to build/fuzz/corpus/TARGET, crashes to
# build/fuzz/crashes/TARGET; a crash fails the run.
#   scripts/fuzz.sh              # 60 s per target
#   scripts/fuzz.sh 12           # the CI smoke run
#   scripts/fuzz.sh 3600 scene   # one target for an hour
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene settings script replay wav navcache)

scripts/deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${NH_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2
export NIGHTHOUSE_CACHE="$PWD/build/fuzz/cache"
status=0
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t crashes=build/fuzz/crashes/$t
  mkdir -p "$corpus" "$crashes" "$NIGHTHOUSE_CACHE"
  log=build/fuzz/$t.log
  echo "fuzz: $t for ${seconds}s"
  if ! build/fuzz/fuzz/fuzz_$t "$corpus" "fuzz/corpus/$t" -dict="fuzz/$t.dict" -max_total_time="$seconds" \
      -max_len=65536 -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$crashes/" -print_final_stats=1 \
      >"$log" 2>&1; then
    echo "fuzz: $t FAILED; see $log and $crashes"
    tail -n 40 "$log"
    status=1
  fi
  # One line per target: executions, coverage (edges), features, corpus size.
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  cov=$(echo "$last" | grep -o 'cov: [0-9]*' || true)
  ft=$(echo "$last" | grep -o 'ft: [0-9]*' || true)
  corp=$(echo "$last" | grep -o 'corp: [0-9/]*[a-zA-Z]*' || true)
  echo "fuzz: $t executions $runs, $cov, $ft, $corp, crashes $(find "$crashes" -type f | wc -l)"
done
exit $status
