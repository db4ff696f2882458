#!/usr/bin/env bash
# Peak memory of a windowed session on the main menu: starts the program on
# an Xvfb screen of its own, waits until the main menu has been up for a
# while, and prints the process's peak resident set (VmHWM) and its largest
# mappings. With `device`, SDL's disk driver plays the part of a sound card,
# so that the mixer really opens and plays the music.
#
#   bench/window_memory.sh [HALDRUNE] [SCREEN=1280x800] [none|device] [SECONDS=12] [OPTION]...
#
# The options after the fourth argument go to the program (--window 1024x600).
set -euo pipefail
haldrune=${1:-build/release/bin/haldrune2}
screen=${2:-1280x800} sound=${3:-none} seconds=${4:-12}
shift $(($# < 4 ? $# : 4))
haldrune=$(realpath "$haldrune")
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
audio=(SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device)
[ "$sound" = device ] && audio=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null)
env HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "${audio[@]}" \
  "$haldrune" "$@" >/dev/null 2>&1 &
app=$!
sleep "$seconds"
echo "screen $screen, sound $sound${1:+, $*}: $(grep VmHWM /proc/$app/status | tr -s ' \t' ' ')"
awk '/^[0-9a-f]+-/ {name = $6 == "" ? "[anonymous]" : $6} /^Rss:/ {rss[name] += $2}
  END {for (n in rss) if (rss[n] >= 2048) printf "  %7d kB %s\n", rss[n], n}' "/proc/$app/smaps" | sort -rn
