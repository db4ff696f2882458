# Shared by the real-window tests: an Xvfb screen of their own with openbox,
# the program started with its own home, screenshots, clicks and the quit.
# The sourcing script sets `work` (its folder) and `haldrune` (the program)
# and has cd'ed into $work.
# shellcheck shell=bash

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


# geometry: x y w h of the window's drawable area, on the screen.
geometry() {
  xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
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

# wait_main_menu FILE: until the main menu has faded in on the window of
# gw x gh (geometry); FILE is its screenshot, bx by the START GAME button.
wait_main_menu() {
  for _ in $(seq 60); do
    import -window "$wid" "$1"
    read -r bx by area < <(start_button "$1")
    [ "$area" -gt $((gw * gh / 100)) ] && return 0
    sleep 0.25
  done
  fail "the main menu never showed"
}
