#!/usr/bin/env bash
# The report against DuckDB on synthetic logs of 100, 1,000 and 10,000 sessions: wall time and
# peak memory of each, side by side, from one set of files per size.
# Usage: bench/report_vs_duckdb.sh [SESSIONS...]
# Needs build/native/trivane-report (or TRIVANE_REPORT) and @duckdb/node-api in node_modules.
# TRIVANE_REPORT_BEFORE, when set, names another build of the report to time on the same files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
report=${TRIVANE_REPORT:-$root/build/native/trivane-report}
before=${TRIVANE_REPORT_BEFORE:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "seconds peak-MB" of one command, from GNU time.
measure() {
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || { cat "$work/time.txt" >&2; return 1; }
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i] }
              /Maximum resident set size/ { kb = $2 }
              END { printf "%.2f %.0f\n", s, kb / 1024 }' "$work/time.txt"
}

columns='%-9s %9s %7s %10s %10s %10s %10s %8s'
header=(sessions rows "CSV MB" "report s" "report MB" "duckdb s" "duckdb MB" "time x")
if [ -n "$before" ]; then
  columns="$columns %10s %10s"
  header+=("before s" "before MB")
fi
# shellcheck disable=SC2059
printf "$columns\n" "${header[@]}"
for n in ${@:-100 1000 10000}; do
  dir="$work/logs_$n"
  python3 "$root/bench/make_trial_logs.py" "$n" "$dir" 25
  trials="$dir/zemmik_69_trivane_v3_trials.csv"
  rows=$(($(wc -l <"$trials") - 1))
  mb=$(awk -v b="$(stat -c %s "$trials")" 'BEGIN { printf "%.0f", b / 1048576 }')
  read -r report_s report_mb < <(measure "$report" "$dir")
  read -r duck_s duck_mb < <(measure node "$root/bench/duckdb_by_session.mjs" "$trials")
  ratio=$(awk -v a="$report_s" -v b="$duck_s" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  line=("$n" "$rows" "$mb" "$report_s" "$report_mb" "$duck_s" "$duck_mb" "$ratio")
  if [ -n "$before" ]; then
    read -r before_s before_mb < <(measure "$before" "$dir")
    line+=("$before_s" "$before_mb")
  fi
  # shellcheck disable=SC2059
  printf "$columns\n" "${line[@]}"
  rm -rf "$dir"
done
