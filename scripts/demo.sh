#!/usr/bin/env bash
# The main job: builds, lays out the suite folder, and runs the demo host,
# which loads Varnolith.dll from there as a suite component does, counts the
# software worth cleaning through the scanner export against the engine's
# sample catalogue, and prints what it found; then runs the suite's health
# check with the library's plug-in: examines, prints the findings, ignores
# one, fixes the rest, and prints what was cleaned, marked and reported;
# then tours the reminder window and the cleanup page on a display (a
# virtual one of its own when DISPLAY is not set) and saves each state as a
# picture under build/screenshots/.
#
#   bash scripts/demo.sh            the main job
#   bash scripts/demo.sh page       the cleanup page, live, until its window is closed
#   bash scripts/demo.sh reminder   the reminder window, live, until it is closed
# (the live windows need DISPLAY). It builds the suite folder only; the
# tests are scripts/test.sh's.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

live=${1:-}
case $live in
  "" | page | reminder) ;;
  *)
    log "error: unknown argument $live (page, reminder, or none for the main job)"
    exit 1
    ;;
esac
if [ -n "$live" ] && [ -z "${DISPLAY:-}" ]; then
  log "error: the $live window needs a display: set DISPLAY"
  exit 1
fi

log "set-up: the Debian packages and the third-party libraries (the first run installs and builds them)"
prepare_machine
# The suite folder alone (the library, the stand-ins, the themes, the demo
# host): the tests, their fixtures and the benchmarks are scripts/test.sh's.
log "build: the library, the suite's stand-ins and the demo host into build/suite/"
build_all varnolith_suite
host=$BUILD/suite/VarnolithHost.exe
if [ ! -f "$host" ]; then
  log "error: the demo host $host was not built"
  exit 1
fi
log "Wine: starting its server and the prefix build/wineprefix"
wine_start
trap wine_stop EXIT
# The engine reads its sample catalogue beside itself unless told otherwise.
unset VARNOLITH_ENG_CATALOG VARNOLITH_ENG_LOG

# The host puts its windows on a Wine desktop of their own with the X11
# driver of DISPLAY, and says why when they cannot be built.
run_host() {
  local step=$1 rc=0
  if [ "$step" = tour ] && [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1024x768x24" wine "$host" "$step" </dev/null || rc=$?
  else
    wine "$host" "$step" </dev/null || rc=$?
  fi
  if [ "$rc" -ne 0 ]; then
    log "error: the demo host's $step failed (exit code $rc); its message is above"
    exit "$rc"
  fi
}

if [ -n "$live" ]; then
  run_host "$live"
  exit 0
fi
for step in scan exam tour; do
  log "demo host: $step"
  run_host "$step"
done
