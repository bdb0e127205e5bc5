#!/usr/bin/env bash
# Fuzzes every libFuzzer target in fuzz/ for as long as asked, all at once (one a core), under
# AddressSanitizer and UndefinedBehaviorSanitizer, and prints each one's executions and coverage
# (libFuzzer's cov and ft); fails when one finds something (its input is in
# build/fuzz/fuzz_work/<target>/findings/). The inputs each target grows are kept there too, so
# a later run goes on from them.
#   bench/fuzz.sh [SECONDS_PER_TARGET]   (30 unless given; ./test runs it with 30)
# Environment: JOBS (targets at once and build jobs, default: number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-$(nproc)}" >/dev/null
log=build/fuzz/fuzz_work/last_ctest.log
mkdir -p "$(dirname "$log")"
status=0
TRIVANE_FUZZ_SECONDS=$seconds ctest --preset fuzz -j"${JOBS:-$(nproc)}" --timeout $((seconds + 600)) -V >"$log" 2>&1 || status=$?
grep -E '^[0-9]+: [a-z_]+_fuzz: |^[0-9]+: (==|SUMMARY|artifact|full output)|tests passed|tests failed' "$log" | sed 's/^[0-9]*: //'
exit "$status"
