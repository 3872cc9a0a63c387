#!/usr/bin/env bash
# Runs a test executable on a Wine desktop of its own that uses the X11
# driver on a private Xvfb display, so it can capture real screen pixels,
# while every other test keeps the default desktop and its null driver.
# Usage: run_on_x_desktop.sh <test.exe> [gtest args...]
set -euo pipefail
exe=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
result="Z:${work//\//\\}\\result.xml"
desktop="VarnolithShot$$"
xvfb-run -a -s "-screen 0 1024x768x24" \
  wine explorer "/desktop=$desktop,1024x768,x11" "$exe" "--gtest_output=xml:$result" "$@" </dev/null
if [ ! -f "$work/result.xml" ]; then
  echo "no test result: the executable did not run on the X desktop" >&2
  exit 1
fi
cat "$work/result.xml"
grep -q '<testsuites tests="[1-9]' "$work/result.xml"
grep -q '<testsuites[^>]* failures="0"' "$work/result.xml"
grep -q '<testsuites[^>]* errors="0"' "$work/result.xml"
