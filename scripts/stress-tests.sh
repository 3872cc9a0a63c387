#!/usr/bin/env bash
# The whole CTest suite on a starved machine: one unloaded round first, to
# set the budget, then three rounds below the priority of one busy loop per
# core, as a CI machine whose other jobs take the processors. A test that
# depends on which thread runs first, or on how soon the UI thread gets the
# processor back, fails here. Non-zero when a round fails or takes more than
# four times the unloaded round. Extra arguments go to ctest.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

ROUNDS=3
BUDGET_FACTOR=4
# The tests' niceness (VARNOLITH_STRESS_NICE, 1 to 19): the busy loops keep
# the normal priority, so the tests get a processor only when the
# scheduler's fairness gives them one.
TEST_NICE=${VARNOLITH_STRESS_NICE:-10}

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
cd "$ROOT"

# One round of the suite at the given niceness, within budget seconds (0:
# none); its time in seconds goes to ROUND_SECONDS. Non-zero when it fails
# or runs out of time.
ROUND_SECONDS=0
run_round() {
  local niceness=$1 budget=$2
  shift 2
  local start rc=0
  start=$(date +%s)
  if [ "$budget" -gt 0 ]; then
    timeout --signal=TERM --kill-after=30 "$budget" \
      nice -n "$niceness" ctest --preset mingw -j "$(nproc)" --output-on-failure "$@" || rc=$?
  else
    nice -n "$niceness" ctest --preset mingw -j "$(nproc)" --output-on-failure "$@" || rc=$?
  fi
  ROUND_SECONDS=$(($(date +%s) - start))
  return "$rc"
}

log "unloaded round, to set the budget"
if ! run_round 0 0 "$@"; then
  log "the unloaded round failed: no point loading the machine"
  exit 1
fi
budget=$((ROUND_SECONDS * BUDGET_FACTOR))
log "unloaded round: ${ROUND_SECONDS}s; budget per loaded round: ${budget}s"

# One busy loop per core at normal priority, each ending by itself after
# two hours should this script be killed without its trap.
for _ in $(seq "$(nproc)"); do
  timeout 7200 bash -c 'while :; do :; done' &
  LOAD_PIDS+=("$!")
done
log "keeping ${#LOAD_PIDS[@]} cores busy; tests at nice ${TEST_NICE}"

failed=0
for round in $(seq "$ROUNDS"); do
  log "round $round of $ROUNDS"
  rc=0
  run_round "$TEST_NICE" "$budget" "$@" || rc=$?
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    log "round $round ran past its budget of ${budget}s"
    failed=1
  elif [ "$rc" -ne 0 ]; then
    log "round $round failed (${ROUND_SECONDS}s)"
    failed=1
  else
    log "round $round passed in ${ROUND_SECONDS}s"
  fi
done
exit "$failed"
