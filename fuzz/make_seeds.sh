#!/usr/bin/env bash
# Writes the seed corpus in fuzz/corpus/ anew from the real program: the native build's trivane
# plays a few answers in a real window under Xvfb (one session left with Escape, one killed while
# it runs, so its journal stays), and the files it wrote become the seeds of each target; the
# players file and the zip are made from those files too. Needs build/native, Xvfb and xdotool.
#   fuzz/make_seeds.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
program=$root/build/native/trivane
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp "$program" "$home/"
cp -r build/native/assets "$home/assets"
export HOME=$home/home XDG_DATA_HOME=$home/data SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

play() {  # keys...: starts the program, waits for its window, types the keys
  "$home/trivane" >/dev/null 2>&1 &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name '^Trivane$' | head -n1)
  xdotool windowfocus --sync "$window"
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.4
  done
}

# A display of its own, its number as Xvfb chose it.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1000x24 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$home" "$display_file"' EXIT
until [[ -s $display_file ]]; do sleep 0.1; done
export DISPLAY=:$(cat "$display_file")
play space space Right space Left space Escape
kill -TERM "$pid"; wait "$pid" || true
play space space space Down space
kill -KILL "$pid"; wait "$pid" || true

logs=$home/session_logs
corpus=fuzz/corpus
rm -rf "$corpus"
mkdir -p "$corpus"/{csv,session_log,trial_log,journal,players_file,zip}
sessions=$(ls "$logs"/*_sessions.csv)
trials=$(ls "$logs"/*_v*_trials.csv | sort -V | tail -n1)
journal=$(ls "$logs"/*_open_session.txt)
# The session target takes its first byte as the size of the pieces it feeds the text in.
{ printf '\x07'; cat "$sessions"; } >"$corpus/session_log/sessions.csv"
cp "$trials" "$corpus/trial_log/trials.csv"
cp "$journal" "$corpus/journal/open_session.txt"
# One seed a line of each log for the CSV reader.
n=0
for file in "$sessions" "$trials"; do
  head -n3 "$file" | while IFS= read -r line; do
    n=$((n + 1))
    printf '%s' "${line%$'\r'}" >"$corpus/csv/$(basename "$file" .csv)_$n.csv"
  done
done
printf 'ABCD23\t할머니\nXYZ789\t\nKQ4R7M\t김 선생님\n' >"$corpus/players_file/players.txt"
(cd "$logs" && python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name in sys.argv[2:]: z.write(name)' "$root/$corpus/zip/export.zip" "$(basename "$sessions")" "$(basename "$trials")" device_id.txt)
ls -lR "$corpus"
