#!/usr/bin/env bash
# The real-window tests. Each screen is an Xvfb of its own on a display that
# Xvfb chose as free and reported once it was up (-displayfd), checked to be
# ours through its lock file, with openbox as the window manager (full screen
# and the close request go through it). The program runs with its own home,
# so that no user settings reach it and none are left behind.
#
#   run_window_test.sh HALDRUNE DRIVER IMGDIFF WORKDIR
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR
haldrune=$1 driver=$2 imgdiff=$3 work=$4
mkdir -p "$work"
cd "$work"

for tool in Xvfb xdotool xwininfo import convert openbox wmctrl; do
  command -v "$tool" >/dev/null || { echo "missing $tool (run scripts/setup)"; exit 1; }
done

fail() {
  echo "FAIL: $*"
  for f in out.txt err.txt; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

xvfb='' wm='' app=''
stop_app() { [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null; app=''; }
stop_screen() {
  stop_app || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  xvfb='' wm=''
}
trap stop_screen EXIT

# owns_display PID N: the process listens on display N's socket (or holds its lock).
owns_display() {
  [ -f "/tmp/.X$2-lock" ] && [ "$(tr -dc '0-9' <"/tmp/.X$2-lock")" = "$1" ] && return 0
  local inode
  for inode in $(awk -v p="/tmp/.X11-unix/X$2" '$NF == p {print $7}' /proc/net/unix); do
    ls -l "/proc/$1/fd" 2>/dev/null | grep -q "socket:\[$inode\]" && return 0
  done
  return 1
}

# start_screen WxH: an X server of that size and a window manager on it.
start_screen() {
  stop_screen
  screen=$1 screenW=${1%x*} screenH=${1#*x}
  rm -f displayfd
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>displayfd >xvfb.log 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s displayfd ] && break; sleep 0.05; done
  local n
  n=$(tr -dc '0-9' <displayfd)
  [ -n "$n" ] || fail "Xvfb did not come up"
  owns_display "$xvfb" "$n" || fail "display :$n is not our Xvfb's"
  export DISPLAY=":$n"
  openbox --sm-disable >wm.log 2>&1 &
  wm=$!
  for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
  wmctrl -m >/dev/null 2>&1 || fail "the window manager did not come up"
}

# start_app ARGS...: the program on the current screen, with its own home and
# an audio device that does not exist.
start_app() {
  rm -f out.txt err.txt
  env HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device "$haldrune" "$@" >out.txt 2>err.txt &
  app=$!
  for _ in $(seq 200); do grep -q '^ready' out.txt 2>/dev/null && break; sleep 0.05; done
  grep -q '^ready' out.txt || fail "the window never became ready"
  wid=$(xdotool search --sync --onlyvisible --pid "$app" | awk "NR == 1")
  # Without a sound device there is one line, and the sound library's own
  # messages stay off the terminal.
  [ "$(wc -l <err.txt)" -eq 1 ] && grep -q 'no sound device' err.txt ||
    fail "standard error should hold one line about the missing sound device"
}

# expect_device W H: the game was fitted to a device screen of W x H.
expect_device() {
  grep -qx "ready $1x$2" out.txt || fail "the device screen is $(grep '^ready' out.txt), not $1x$2"
}

# geometry: x y w h of the window's drawable area, on the screen.
geometry() {
  xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# wait_geometry W H: until the window has that size.
wait_geometry() {
  for _ in $(seq 60); do
    read -r gx gy gw gh < <(geometry)
    [ "$gw" = "$1" ] && [ "$gh" = "$2" ] && { sleep 0.3; return 0; }
    sleep 0.05
  done
  fail "the window is ${gw}x$gh, not $1x$2"
}

fits_screen() {
  read -r gx gy gw gh < <(geometry)
  [ "$gx" -ge 0 ] && [ "$gy" -ge 0 ] && [ $((gx + gw)) -le "$screenW" ] && [ $((gy + gh)) -le "$screenH" ] ||
    fail "window ${gw}x$gh at $gx,$gy is not inside the $screen screen"
}

# settle FILE: a screenshot of the window once two in a row are the same.
settle() {
  local last='' now
  for _ in $(seq 40); do
    import -window "$wid" "$1"
    now=$(convert "$1" rgb:- | md5sum)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.15
  done
  fail "the window's picture never settled"
}

# press KEY: a key pressed in the window, as the player would, through XTEST.
press() {
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
  xdotool key "$1"
}

# click_at X Y: a click at a point of the window; prints what the program said.
click_at() {
  local before
  before=$(grep -c '^click' out.txt || true)
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.2
  xdotool click --window "$wid" 1
  for _ in $(seq 60); do [ "$(grep -c '^click' out.txt || true)" -gt "$before" ] && break; sleep 0.05; done
  grep '^click' out.txt | sed -n "$((before + 1))p"
}

# expect_quit: the program ends, its exit notifications ran once, and its
# way out took under half a second from the request.
expect_quit() {
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app" 2>/dev/null && fail "$1 did not end the program"
  wait "$app" || fail "$1: the program ended with status $?"
  app=''
  [ "$(grep -c '^closing$' out.txt)" -eq 1 ] && [ "$(grep -c '^exiting$' out.txt)" -eq 1 ] ||
    fail "$1: the exit notifications did not run once each"
  local ms
  ms=$(awk '/^quit [0-9]+ ms$/ {print $2}' out.txt)
  [ -n "$ms" ] && [ "$ms" -lt 500 ] || fail "$1: the quit took ${ms:-?} ms"
  echo "  $1 quits in $ms ms"
}

# The largest orange bar of a screenshot, wider than three times its height
# (the START GAME button; the splash's orange logo is square): cx cy area.
start_button() {
  convert "$1" -fuzz 3% -fill '#00ff00' -opaque '#e07a3f' -fill black +opaque '#00ff00' \
    -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
    awk '/srgb\(0,255,0\)/ { split($2, b, /[x+]/); if (b[1] > 3 * b[2] && $4 > best) { best = $4; c = $3 } }
      END { split(c, p, ","); printf "%d %d %d\n", p[1], p[2], best }'
}

echo "== options"
"$haldrune" --version | grep -qx 'Haldrune 2 3.11' || fail "--version"
"$haldrune" --help | grep -q -- '--window WIDTHxHEIGHT' && "$haldrune" --help | grep -q -- '--fullscreen' ||
  fail "--help does not list --window and --fullscreen"
"$haldrune" --window 12by7 >/dev/null 2>&1 && fail "a bad --window size was taken"
small=$("$haldrune" --window 120x80 2>&1) && fail "--window 120x80 was taken"
[[ $small == *"too small to play in; the smallest is 400x240"* ]] || fail "--window 120x80: $small"

for size in 800x480 1280x800 1920x1080; do
  echo "== main menu on a $size screen"
  start_screen "$size"
  rm -rf "$work/home"
  start_app --trace-clicks
  fits_screen
  [ $(((gw * 600 - gh * 1024) ** 2)) -le $((1024 ** 2)) ] || fail "${gw}x$gh is not of the design's shape"
  expect_device "$gw" "$gh"
  echo "  opens at ${gw}x$gh"
  # Until the main menu has faded in.
  found=0
  for _ in $(seq 60); do
    import -window "$wid" shot.png
    read -r bx by area < <(start_button shot.png)
    [ "$area" -gt $((gw * gh / 100)) ] && { found=1; break; }
    sleep 0.25
  done
  [ "$found" = 1 ] || fail "the main menu never showed"
  settle shot.png
  printf 'size %s %s\nstart\nstep 240\nsnapshot headless.png\n' "$gw" "$gh" |
    env HOME="$work/home-headless" XDG_DATA_HOME="$work/home-headless/data" "$driver" >/dev/null
  "$imgdiff" headless.png shot.png --tolerance 48 --max-fraction 0.04 --diff "diff-$size.png" ||
    fail "the window does not show the whole main menu"

  # Another shape: the picture is scaled and centred between bars.
  nw=$((gw * 3 / 5)) nh=$gh
  xdotool windowsize "$wid" "$nw" "$nh"
  wait_geometry "$nw" "$nh"
  settle resized.png
  for y in 1 $((nh - 2)); do
    [ "$(convert resized.png -crop "1x1+$((nw / 2))+$y" -format '%[fx:int(255*maxima)]' info:)" -lt 8 ] ||
      fail "no bar at row $y after the resize"
  done
  read -r bx by area < <(start_button resized.png)
  [ "$area" -gt 0 ] || fail "START GAME is not on the resized window"
  line=$(click_at "$bx" "$by")
  echo "  $line"
  case "$line" in click*startButton*) ;; *) fail "the click at $bx,$by did not reach START GAME" ;; esac
  press ctrl+q
  expect_quit "Ctrl+Q"
done

echo "== sample art on a 1280x800 screen"
start_screen 1280x800
rm -rf "$work/home"
start_app --sample
fits_screen
# sample_point X Y WW WH: where a design point of the sample shows in a
# window of WW x WH whose frame is gw x gh (the size it opened at).
sample_point() {
  awk -v x="$1" -v y="$2" -v fw="$gw0" -v fh="$gh0" -v ww="$3" -v wh="$4" 'BEGIN {
    s = fw / 1024 < fh / 600 ? fw / 1024 : fh / 600; sx = (fw - 1024 * s) / 2 + x * s; sy = (fh - 600 * s) / 2 + y * s
    t = ww / fw < wh / fh ? ww / fw : wh / fh; px = (ww - fw * t) / 2; py = (wh - fh * t) / 2
    printf "%d %d\n", px + sx * t + 0.5, py + sy * t + 0.5 }'
}
expect_design() {
  read -r _ name x y <<<"$1"
  [ "$name" = "root.sample.sampleButton" ] || fail "the click reached ${name:-nothing}, not the sample button"
  awk -v x="$x" -v y="$y" 'BEGIN { exit !((x - 512) ^ 2 < 9 && (y - 420) ^ 2 < 9) }' ||
    fail "the click landed at $x,$y, not 512,420"
}
gw0=$gw gh0=$gh
read -r cx cy < <(sample_point 512 420 "$gw" "$gh")
expect_design "$(click_at "$cx" "$cy")"
xdotool windowsize "$wid" 600 700
wait_geometry 600 700
read -r cx cy < <(sample_point 512 420 600 700)
expect_design "$(click_at "$cx" "$cy")"
echo "  a click after a resize to 600x700 lands on the button"

press F11
wait_geometry "$screenW" "$screenH"
read -r cx cy < <(sample_point 512 420 "$screenW" "$screenH")
expect_design "$(click_at "$cx" "$cy")"
press F11
wait_geometry 600 700
echo "  F11 fills the screen and gives the window back"
kill -TERM "$app"
expect_quit "SIGTERM"

# The size it was left at comes back without an option.
start_app --sample
read -r gx gy gw gh < <(geometry)
[ "$gw" = 600 ] && [ "$gh" = 700 ] || fail "the window came back at ${gw}x$gh, not 600x700"
wmctrl -i -c "$wid"
expect_quit "the close request"

start_app --sample --fullscreen
wait_geometry "$screenW" "$screenH"
expect_device "$screenW" "$screenH"
press ctrl+q
expect_quit "Ctrl+Q in full screen"
grep -qx 'fullscreen=1' "$work/home/config/haldrune2/window.ini" || fail "full screen was not kept"

start_app --sample --window 2400x300
fits_screen
[ "$gw" -le "$screenW" ] && [ $((gw * 300 - gh * 2400)) -le 2400 ] || fail "--window 2400x300 gave ${gw}x$gh"
echo "  --window 2400x300 opens at ${gw}x$gh"
stop_app

echo "window test passed"
