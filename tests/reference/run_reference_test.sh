#!/usr/bin/env bash
# Draws a screen headless with a driver script and compares the picture with
# its reference image within a tolerance. With --update it rewrites the
# reference instead.
#
#   run_reference_test.sh DRIVER IMGDIFF WORKDIR SCRIPT REFERENCE [--update]
set -euo pipefail
driver=$1 imgdiff=$2 work=$3 script=$4 reference=$5
mkdir -p "$work"
cd "$work"
name=$(basename "$reference")
rm -f "$name" "diff-$name"
"$driver" "$script" >driver.log || { cat driver.log; exit 1; }
if [ "${6:-}" = "--update" ]; then
  cp "$name" "$reference"
  echo "updated $reference"
  exit 0
fi
"$imgdiff" "$reference" "$name" --tolerance 24 --max-fraction 0.01 --diff "diff-$name"
