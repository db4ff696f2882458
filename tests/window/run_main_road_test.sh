#!/usr/bin/env bash
# The main road in the real window, at a fixed seed: the main menu, a new
# game, a tap on a square and its panel, a mission with its crew picked by
# skill, START, END DAY, a results page with a photo card, the survivors
# screen from that card and the options dialog.
#
# The headless driver walks the same road beside the window, click for click
# at the same points. At each step the window's picture must match the
# driver's snapshot within the reference tolerance, the button to press must
# show in the window where the driver has it, and the window's click must
# reach that button.
#
#   run_main_road_test.sh HALDRUNE DRIVER IMGDIFF WORKDIR
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR
haldrune=$1 driver=$2 imgdiff=$3 work=$4
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

seed=7
# The tolerance of the reference pictures (tests/reference).
tolerance=48 fraction=0.04

# ---- the driver, a command at a time ----------------------------------------------------------

drv_pid=''
stop_driver() {
  [ -n "$drv_pid" ] || return 0
  local fd=${DRV[1]:-}
  [ -n "$fd" ] && eval "exec $fd>&-" 2>/dev/null || true
  kill "$drv_pid" 2>/dev/null || true
  wait "$drv_pid" 2>/dev/null || true
  drv_pid=''
}
trap 'stop_driver; stop_screen' EXIT

coproc DRV { env HOME="$work/home-headless" XDG_DATA_HOME="$work/home-headless/data" "$driver" 2>&1; }
drv_pid=$DRV_PID

# drv COMMAND: the driver's answer goes to $answer. A refusal stops the test
# (the driver itself would go on: the command runs under its `try`). Called
# in this shell only, never in a pipe, so that every answer is read whole.
answer=''
drv() {
  [ -n "${DRV[1]:-}" ] || fail "the driver is gone (before: $1)"
  printf 'try %s\necho @@done\n' "$1" >&"${DRV[1]}"
  local line out=''
  while IFS= read -r line <&"${DRV[0]}"; do
    if [ "$line" = "@@done" ]; then
      case "$out" in error:*) fail "the driver refused '$1': $out" ;; esac
      answer=$out
      return 0
    fi
    out+="$line"$'\n'
  done
  fail "the driver stopped at: $1"
}

# ---- steps ----------------------------------------------------------------------------------------

n=0
# look NAME: the window's picture once it settled, compared with the driver's
# snapshot after the same clicks; the pictures stay as step-N-NAME*.png.
look() {
  n=$((n + 1))
  shot="step-$n-$1.png" headless="step-$n-$1-headless.png"
  drv "step 60"
  drv "snapshot $work/$headless"
  sleep 0.5
  settle "$shot"
  "$imgdiff" "$headless" "$shot" --tolerance "$tolerance" --max-fraction "$fraction" \
    --diff "step-$n-$1-diff.png" >/dev/null || fail "step $n ($1): the window does not show what the driver does"
  echo "  step $n: $1"
}

# press PATH|SQUARE [NAME]: the driver finds the object's middle; the window's
# picture must show it there as the driver's does, and a click there in the
# window must reach it or something inside it (NAME: a name the click's target
# path must hold, the path's last name by default). The driver then clicks at
# the same point.
press() {
  local target=$1 want=${2:-${1##*.}} x y line
  drv "where $target"
  read -r x y <<<"$answer"
  local cx=$((x - 24)) cy=$((y - 12))
  [ "$cx" -ge 0 ] || cx=0
  [ "$cy" -ge 0 ] || cy=0
  convert "$shot" -crop "48x24+$cx+$cy" +repage button-window.png
  convert "$headless" -crop "48x24+$cx+$cy" +repage button-headless.png
  "$imgdiff" button-headless.png button-window.png --tolerance "$tolerance" --max-fraction 0.1 >/dev/null ||
    fail "step $n: $target does not show at $x,$y in the window"
  line=$(click_at "$x" "$y")
  case "$line" in click\ *) ;; *) line='' ;; esac
  case " ${line//./ } " in
    *" $want "*) ;;
    *) fail "step $n: the click at $x,$y reached '${line:-nothing}', not $want" ;;
  esac
  drv "click-at $x $y"
}

tutorial_showing() {
  drv "tutorial"
  grep -q '"showing": true' <<<"$answer"
}

# Closes the tutorial messages that the last step brought, one click each.
close_tutorials() {
  while tutorial_showing; do
    look tutorial
    press haldruneBase.tutorialContainer.tutorialMenu.gfx.closeButton
  done
}

# ---- the road ---------------------------------------------------------------------------------------

start_screen 1280x800
rm -rf "$work/home"
start_app --trace-clicks --test-seed "$seed"
read -r gx gy gw gh < <(geometry)
echo "== the main road at seed $seed in a ${gw}x$gh window"
drv "size $gw $gh"
drv "start"
drv "test-seed $seed"
drv "step 240"
for _ in $(seq 60); do
  import -window "$wid" shot.png
  read -r _ _ area < <(start_button shot.png)
  [ "$area" -gt $((gw * gh / 100)) ] && break
  sleep 0.25
done

look main-menu
press haldruneBase.guiMain.menuContainer.mainMenu.gfx.startButton
look leader
press haldruneBase.guiMain.menuContainer.startMenu.gfx.continueButton
look city
press haldruneBase.guiMain.menuContainer.startMenu.gfx.continueButton
drv "step 120"
close_tutorials
look map

# The square of the mission: the church north of the fort, with nothing
# left to fear and something to find.
square=6,4 kind=MissionAwayScavenge skill=Scavenging
press "$square" map
close_tutorials
look panel
drv "panel"
button=$(grep -o "{\"button\": [0-9], \"kind\": \"$kind\", \"greyed\": false" <<<"$answer" | grep -o '[0-9]' | head -1)
[ -n "$button" ] || fail "the panel of $square offers no $kind"
# The crew by skill: the survivor best at the mission's skill of those idle
# before planning opens, whom planning picks and shows on its card.
drv "state"
best=$(awk -v skill="\"$skill\": " '
  /"idle": true/ && index($0, skill) {
    id = $0; sub(/.*"id": /, "", id); sub(/,.*/, "", id)
    v = substr($0, index($0, skill) + length(skill)); sub(/[,}].*/, "", v)
    if (best == "" || v + 0 > top) { best = id; top = v + 0 }
  }
  END { print best }' <<<"$answer")
[ -n "$best" ] || fail "nobody idle to send"
press "haldruneBase.menuContainer.squareMenu.gfx.buttonsContainer.button$button"
close_tutorials
look planning

drv "planning"
# Its list's rows, one a line, up to whether each is in the crew.
picked=$(grep -o '{"id": [0-9]*, "name": "\([^"\\]\|\\.\)*"[^{}]*"selected": true' <<<"$answer" |
  sed 's/^{"id": \([0-9]*\).*/\1/' | tr '\n' ' ')
[ "$picked" = "$best " ] || fail "planning picked survivors ${picked:-none}, not $best, the best at $skill"
grep -q "\"card\": {\"id\": $best, " <<<"$answer" || fail "planning's card does not show survivor $best"

press haldruneBase.menuContainer.missionMenu.gfx.startButton
close_tutorials
# The mission-danger message stops the first START; the second starts it.
started() {
  drv "state"
  grep -q "\"kind\": \"$kind\", \"square\": \"$square\", \"crew\": \[$best\], \"started\": true" <<<"$answer"
}
if ! started; then
  look planning-again
  press haldruneBase.menuContainer.missionMenu.gfx.startButton
  close_tutorials
fi
started || fail "the mission did not start with survivor $best"
look started
press haldruneBase.topControlsContainer.topControls.nextDayButton
drv "step 90"
close_tutorials

# The results pages, up to the first that shows a photo card.
for _ in $(seq 10); do
  drv "page"
  page=$answer
  printf '%s' "$page" | grep -q '"cards": \[{' && break
  look results-page
  press haldruneBase.menuContainer.resultsMenu.gfx.nextButton
done
printf '%s' "$page" | grep -q '"cards": \[{' || fail "no results page with a photo card"
look results-card
drv "tree haldruneBase.menuContainer"
press "haldruneBase.$(awk '
  { depth = match($0, /[^ ]/) - 1; split(substr($0, depth + 1), f, " "); names[depth / 2] = f[1]
    if (f[1] ~ /^polaroid/ && $0 !~ / hidden/) { p = names[0]; for (i = 1; i <= depth / 2; ++i) p = p "." names[i]; print p; exit } }' <<<"$answer")"
drv "survivors"
grep -q '"showing": true' <<<"$answer" || fail "the card did not open the survivors screen"
close_tutorials
look survivors
press haldruneBase.menuContainer.quenlosMenu.gfx.cancelButton
close_tutorials
look back-from-survivors
press haldruneBase.topControlsContainer.topControls.buttonGear
look options

stop_driver
echo "main road test passed"
