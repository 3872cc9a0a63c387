#!/usr/bin/env bash
# The whole CTest suite three times in a row while every core is kept busy,
# as on a loaded CI machine: a test that depends on which thread runs first
# fails here. Non-zero when any round fails. Extra arguments go to ctest.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

ROUNDS=3

prepare_machine
build_all

LOAD_PIDS=()
stop_load() {
  local pid
  for pid in "${LOAD_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${LOAD_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  LOAD_PIDS=()
}
finish() {
  stop_load
  wine_stop
}
trap finish EXIT
trap 'exit 130' INT TERM

wine_start

# One busy loop per core, each ending by itself after an hour should this
# script be killed without its trap.
for _ in $(seq "$(nproc)"); do
  timeout 3600 bash -c 'while :; do :; done' &
  LOAD_PIDS+=("$!")
done
log "keeping ${#LOAD_PIDS[@]} cores busy"

cd "$ROOT"
failed=0
for round in $(seq "$ROUNDS"); do
  log "round $round of $ROUNDS"
  if ! ctest --preset mingw -j "$(nproc)" --output-on-failure "$@"; then
    log "round $round failed"
    failed=1
  fi
done
exit "$failed"
