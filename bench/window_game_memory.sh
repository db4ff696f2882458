#!/usr/bin/env bash
# Peak memory of the windowed game played in a huge city. The headless driver
# plays a huge city for some days into a data folder (and switches the
# tutorial off, as a player who knows the game does); the real program then
# opens on an Xvfb screen with that folder, loads the autosave by clicks on
# START GAME and the slot, drags the map about, and plays a few more days by
# clicks on END DAY, paging the results with ENTER. It prints the process's
# peak resident set (VmHWM), the day the window reached and its largest
# mappings. The buttons' points come from the driver at the window's size.
#
#   bench/window_game_memory.sh [HALDRUNE] [SCREEN=1280x800] [DAYS=3] [DRIVER_DAYS=30]
#
# With HALDRUNE_HEAPTRACK=DIR, heaptrack attaches to the program on the main
# menu and leaves its record in DIR (heaptrack.haldrune2.PID.zst, for
# heaptrack_print -f). With HALDRUNE_SAMPLES=FILE, the peak and the resident
# set are written to FILE every 10 ms from the main menu on ("SECONDS HWM_KB
# RSS_KB", the steps as "# SECONDS STEP"), to find the moment of the peak.
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR
haldrune=$(realpath "${1:-build/release/bin/haldrune2}")
size=${2:-1280x800} days=${3:-3} driverDays=${4:-30}
driver=$(realpath "$(dirname "$haldrune")/../tools/haldrune-driver")
lib="$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../tests/window/window_lib.sh"
work=$(mktemp -d)
cd "$work"
# shellcheck source=../tests/window/window_lib.sh
source "$lib"
trap 'stop_screen; rm -rf "$work"' EXIT
data="$work/home/data/haldrune2"

"$driver" --data "$data" >driver.txt <<END
newgame seed=4242 difficulty="Kind of Tough" size=huge season=spring item=pistol
play $driverDays
step 60
try tutorial off
END

slotDay() { "$driver" --data "$data" <<<"slots" | awk '/^slot 0:/ {print $5}' | tr -d ,; }
first=$(slotDay)
start_screen "$size"
start_app --trace-clicks
read -r _ _ gw gh < <(geometry)

# Where the buttons are at this size, from the driver on a copy of the folder.
cp -r "$work/home/data" "$work/probe"
menu=haldruneBase.guiMain.menuContainer
"$driver" --data "$work/probe/haldrune2" >where.txt <<END
size $gw $gh
start
step 300
where $menu.mainMenu.gfx.startButton
click $menu.mainMenu.gfx.startButton
step 30
where $menu.loadMenu.gfx.slot0
click $menu.loadMenu.gfx.slot0
step 300
where haldruneBase.topControlsContainer.topControls.nextDayButton
END
mapfile -t points < <(grep -E '^[0-9]+ [0-9]+$' where.txt)
[ "${#points[@]}" -eq 3 ] || fail "the driver did not find the buttons: $(cat where.txt)"

wait_main_menu shot.png
# phase NAME: the peak so far, and the resident set now, after a step.
phases=''
samples=${HALDRUNE_SAMPLES:-}
started=$(date +%s.%N)
since() { awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN {printf "%.2f", b - a}'; }
phase() {
  phases+="  $1: $(awk '/VmHWM|VmRSS/ {printf "%s %d MB ", $1, $2 / 1024}' "/proc/$app/status")"$'\n'
  if [ -n "$samples" ]; then echo "# $(since) $1" >>"$samples"; fi
}
if [ -n "$samples" ]; then
  : >"$samples"
  (
    while status=$(awk '/VmHWM|VmRSS/ {printf " %d", $2}' "/proc/$app/status" 2>/dev/null) && [ -n "$status" ]; do
      echo "$(since)$status"
      sleep 0.01
    done
  ) >>"$samples" 2>/dev/null &
fi
phase "main menu"
if [ -n "${HALDRUNE_HEAPTRACK:-}" ]; then
  # Attached, heaptrack writes into its working folder.
  (cd "$HALDRUNE_HEAPTRACK" && exec heaptrack -p "$app") >heaptrack.txt 2>&1 &
  heaptrack=$!
  sleep 5
fi
# click_at PATH-PART X Y: a click that must reach the object named.
click_on() {
  local line
  line=$(click_at "$2" "$3")
  case "$line" in *"$1"*) ;; *) fail "the click at $2,$3 reached '${line:-nothing}', not $1" ;; esac
}
click_on startButton ${points[0]}
sleep 1
click_on slot0 ${points[1]}
sleep 3
phase "loaded"

# drag DX DY: the map pulled by the pointer from the middle of the window.
drag() {
  local x=$((gw / 2)) y=$((gh / 2)) i
  xdotool mousemove --window "$wid" "$x" "$y" mousedown 1
  for i in $(seq 1 20); do
    xdotool mousemove --window "$wid" $((x + dx * i / 20)) $((y + dy * i / 20))
    sleep 0.03
  done
  xdotool mouseup 1
  sleep 0.3
}
for dx_dy in "-400 -250" "400 250" "400 250" "-400 -250" "300 -200" "-300 200"; do
  read -r dx dy <<<"$dx_dy"
  drag
done
phase "dragged"

for d in $(seq "$days"); do
  if [ -n "$samples" ]; then echo "# $(since) END DAY $d" >>"$samples"; fi
  click_on nextDayButton ${points[2]}
  sleep 4
  # The results pages, a page for each ENTER; more presses than pages do nothing.
  for _ in $(seq 12); do
    press Return
    sleep 0.4
  done
  sleep 1
  phase "day $d played"
done
import -window "$wid" "$work/last.png"
[ -n "${HALDRUNE_KEEP_SHOT:-}" ] && cp "$work/last.png" "$HALDRUNE_KEEP_SHOT"
peak=$(grep VmHWM "/proc/$app/status" | tr -s ' \t' ' ')
awk '/^[0-9a-f]+-/ {name = $6 == "" ? "[anonymous]" : $6} /^Rss:/ {rss[name] += $2}
  END {for (n in rss) if (rss[n] >= 2048) printf "  %7d kB %s\n", rss[n], n}' "/proc/$app/smaps" |
  sort -rn >maps.txt
press ctrl+q
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
app=''
[ -n "${heaptrack:-}" ] && wait "$heaptrack"
# The autosave tells the day the window reached.
day=$(slotDay)
[ "$day" = $((first + days)) ] || fail "the autosave is of day ${day:-?}, not $((first + days))"
echo "screen $size, window ${gw}x$gh, huge city played to day $day: $peak"
printf '%s' "$phases"
cat maps.txt
