#!/usr/bin/env bash
# Every start-up and report figure beside its anchor, in one run on this machine: the browser
# build's first state against a blank page's, slow-connection first and second visits with and
# without the compressed copies (bench/web_network.mjs), then the report against DuckDB on
# synthetic logs (bench/report_vs_duckdb.sh). Absolute times do not carry between machines; the
# ratios do.
# Usage: bench/figures.sh [SESSIONS...]   (needs build/web, build/native and @duckdb/node-api)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
echo "== browser start"
node "$root/bench/web_network.mjs" "$root/build/web"
echo "== report against DuckDB"
"$root/bench/report_vs_duckdb.sh" "$@"
