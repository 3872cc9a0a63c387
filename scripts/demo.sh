#!/usr/bin/env bash
# The main job: builds, lays out the suite folder, and runs the demo host,
# which loads Varnolith.dll from there as a suite component does, counts the
# software worth cleaning through the scanner export against the engine's
# sample catalogue, and prints what it found; then runs the suite's health
# check with the library's plug-in: examines, prints the findings, ignores
# one, fixes the rest, and prints what was cleaned, marked and reported.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

prepare_machine
build_all
host=$BUILD/suite/VarnolithHost.exe
if [ ! -f "$host" ]; then
  log "error: the demo host $host was not built"
  exit 1
fi
wine_start
trap wine_stop EXIT
# The engine reads its sample catalogue beside itself unless told otherwise.
unset VARNOLITH_ENG_CATALOG VARNOLITH_ENG_LOG
for step in scan exam; do
  rc=0
  wine "$host" "$step" </dev/null || rc=$?
  if [ "$rc" -ne 0 ]; then
    log "error: the demo host's $step failed (exit code $rc); its message is above"
    exit "$rc"
  fi
done
