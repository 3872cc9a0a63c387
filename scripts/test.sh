#!/usr/bin/env bash
# Installs what is missing, configures, builds, starts Wine, runs every test
# with CTest, stops Wine. Extra arguments go to ctest (e.g. -R Exports).
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

prepare_machine
build_all
wine_start
trap wine_stop EXIT
cd "$ROOT"
ctest --preset mingw -j "$(nproc)" "$@"
