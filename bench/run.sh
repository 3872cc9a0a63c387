#!/usr/bin/env bash
# Builds, starts Wine, runs one benchmark target (default: all), stops Wine.
#   bash bench/run.sh [sign]
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"

prepare_machine
build_all
wine_start
trap wine_stop EXIT
cd "$ROOT"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  names=($(cd "$ROOT/bench" && for d in */; do [ -f "$d/CMakeLists.txt" ] && echo "${d%/}"; done))
fi
for name in "${names[@]}"; do
  cmake --build --preset mingw --target "bench_$name"
done
