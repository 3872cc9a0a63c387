#!/usr/bin/env bash
# Runs PageTimeToList.exe on a Wine desktop of its own with the X11 driver on
# a private Xvfb display, as the screenshot tests run, and prints its lines
# as they come (the desktop's child has no console of ours).
# Usage: time_to_list.sh <PageTimeToList.exe> [rounds [size ...]]
set -euo pipefail
exe=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/out.txt"
export VARNOLITH_BENCH_OUTPUT="Z:${work//\//\\}\\out.txt"
xvfb-run -a -s "-screen 0 1024x768x24" \
  wine explorer "/desktop=VarnolithBench$$,1024x768,x11" "$exe" "$@" </dev/null >/dev/null 2>&1 &
pid=$!
tail -n +1 -f --pid="$pid" "$work/out.txt"
wait "$pid" || true
grep -q '^ratio' "$work/out.txt"
