#!/usr/bin/env bash
# Launch to the window's first frame: starts the program on an Xvfb screen of
# its own, RUNS times, each with a fresh data folder, and prints the time from
# the start of the process to its "ready" line (printed with --trace-clicks
# right after the first frame is shown), with the median. Goal: 0.3 s.
#
#   bench/launch_time.sh [HALDRUNE] [RUNS=5] [SCREEN=1280x800]
set -euo pipefail
haldrune=$(realpath "${1:-build/release/bin/haldrune2}")
runs=${2:-5} screen=${3:-1280x800}
work=$(mktemp -d)
finish() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
times=()
for run in $(seq "$runs"); do
  rm -rf "$work/home" && mkdir -p "$work/home"
  start=$(date +%s%N)
  env HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$haldrune" --trace-clicks >"$work/out" 2>/dev/null &
  app=$!
  until grep -q '^ready' "$work/out" 2>/dev/null; do
    kill -0 "$app" 2>/dev/null || { echo "the program ended before its first frame" >&2; exit 1; }
    sleep 0.002
  done
  end=$(date +%s%N)
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null || true
  app=
  times+=("$(( (end - start) / 1000000 ))")
  echo "run $run: ${times[-1]} ms"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "launch to first frame: median $median ms over $runs runs (goal 300 ms)"
