#!/usr/bin/env bash
# The game as installed: `cmake --install` into a fresh prefix, the prefix
# moved elsewhere, and the moved game started in a real window (Xvfb) to its
# main menu, where a click reaches START GAME, then Ctrl+Q. Also checks the
# desktop entry and the AppStream metainfo, and that no path of the build
# tree is written into the installed program.
#
#   run_install_test.sh BUILD_DIR WORKDIR
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR
build=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"

for tool in Xvfb xdotool xwininfo import convert openbox wmctrl desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "missing $tool (run scripts/setup)"; exit 1; }
done
source "$(dirname "${BASH_SOURCE[0]}")/../window/screen_lib.sh"

echo "== install and move"
# Stripped as the package is: what is left is what the program itself holds.
cmake --install "$build" --prefix "$work/first" --strip >install.log
mv "$work/first" "$work/moved"
prefix=$work/moved
haldrune=$prefix/bin/haldrune2
for f in bin/haldrune2 share/haldrune2/art/gui.svg share/applications/org.example.Haldrune2.desktop \
  share/metainfo/org.example.Haldrune2.metainfo.xml share/icons/hicolor/scalable/apps/org.example.Haldrune2.svg \
  share/icons/hicolor/256x256/apps/org.example.Haldrune2.png; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
for f in haldrune-driver haldrune-imgdiff; do
  [ -e "$prefix/bin/$f" ] && fail "$f should not be installed"
done
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if grep -aq -e "$src" -e "$(cd "$build" && pwd)" "$haldrune"; then
  fail "the installed program holds a path of the build tree"
fi

echo "== desktop entry and metainfo"
desktop-file-validate "$prefix/share/applications/org.example.Haldrune2.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.example.Haldrune2.metainfo.xml"

echo "== without its data"
mkdir -p nodata/bin
cp "$haldrune" nodata/bin/
if nodata/bin/haldrune2 >nodata.out 2>nodata.err; then fail "it started without its data"; fi
[ "$(wc -l <nodata.err)" -eq 1 ] && grep -q "$work/nodata/share/haldrune2" nodata.err ||
  fail "no one-line error naming the folder it looked in: $(cat nodata.err)"

echo "== the moved game to its main menu"
start_screen 1280x800
start_app --trace-clicks
read -r gx gy gw gh < <(geometry)
wait_main_menu shot.png
line=$(click_at "$bx" "$by")
echo "  $line"
case "$line" in click*startButton*) ;; *) fail "the click at $bx,$by did not reach START GAME" ;; esac
press ctrl+q
expect_quit "Ctrl+Q"
echo "install test passed"
