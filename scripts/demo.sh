#!/usr/bin/env bash
# The main job: builds, lays out the suite folder, and runs the demo host,
# which loads Varnolith.dll from there as a suite program does.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

prepare_machine
build_all
wine_start
trap wine_stop EXIT
wine "$BUILD/suite/VarnolithHost.exe" exports </dev/null
