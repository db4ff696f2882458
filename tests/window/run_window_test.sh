#!/usr/bin/env bash
# The real-window test: starts the shell with the sample art under Xvfb,
# clicks the sample button with xdotool, checks that the click reached the
# button at the right design coordinates, and compares a screenshot of the
# window with the headless snapshot.
set -euo pipefail
haldrune=$1 driver=$2 imgdiff=$3 work=$4
mkdir -p "$work"
cd "$work"
rm -f clicks.txt shot.png headless.png diff.png

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (run scripts/setup)"; exit 1; }
done

# A free display number.
disp=99
while [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ]; do disp=$((disp + 1)); done
Xvfb ":$disp" -screen 0 1280x800x24 -nolisten tcp >xvfb.log 2>&1 &
xvfb=$!
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$disp"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

SDL_AUDIODRIVER=dummy "$haldrune" --sample >clicks.txt 2>app.log &
app=$!
for _ in $(seq 100); do grep -q '^ready' clicks.txt 2>/dev/null && break; sleep 0.1; done
grep -q '^ready' clicks.txt || { echo "the window never became ready"; cat app.log; exit 1; }

wid=$(xdotool search --sync --pid "$app" | head -n 1)
# The sample button's centre sits at 512, 420 in design units; at 1024 x 600
# the window's pixels are design units.
xdotool mousemove --window "$wid" 512 420
sleep 0.3
xdotool click --window "$wid" 1
for _ in $(seq 50); do grep -q '^click' clicks.txt && break; sleep 0.1; done
line=$(grep '^click' clicks.txt | head -n 1 || true)
echo "shell said: $line"
read -r _ name x y <<<"$line"
[ "$name" = "sampleButton" ] || { echo "the click did not reach sampleButton"; cat clicks.txt app.log; exit 1; }
awk -v x="$x" -v y="$y" 'BEGIN { exit !((x - 512) ^ 2 < 4 && (y - 420) ^ 2 < 4) }' ||
  { echo "the click landed at $x,$y, not 512,420"; exit 1; }

# Move the pointer away so that the button shows its up look, then compare.
xdotool mousemove --window "$wid" 5 5
sleep 0.5
import -window "$wid" shot.png
printf 'size 1024 600\nload-art sample\nshow GfxSample sample\nstep 90\nsnapshot headless.png\n' | "$driver" >/dev/null
"$imgdiff" headless.png shot.png --tolerance 40 --max-fraction 0.02 --diff diff.png
echo "window test passed"
