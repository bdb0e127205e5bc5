#!/usr/bin/env bash
# Runs one libFuzzer target for TRIVANE_FUZZ_SECONDS (30 unless set) under AddressSanitizer and
# UndefinedBehaviorSanitizer, from its checked-in seeds; what it finds goes into the work folder
# beside the inputs it grew, and the run fails. Prints the executions and coverage it reached.
#   fuzz/run_target.sh TARGET SEED_DIR WORK_DIR
set -uo pipefail
target=$1 seeds=$2 work=$3
seconds=${TRIVANE_FUZZ_SECONDS:-30}
mkdir -p "$work/grown" "$work/findings"
log=$work/last_run.log
# The grown corpus is written to its own folder; the checked-in seeds are only read.
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  "$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/findings/" "$work/grown" "$seeds" >"$log" 2>&1
status=$?
name=$(basename "$target")
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
coverage=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED).*cov: ' "$log" | tail -n1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')
echo "$name: ${runs:-?} runs in ${seconds} s, ${coverage:-no coverage line}, status $status"
if ((status != 0)); then
  grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -n 20
  echo "full output: $log"
fi
exit "$status"
