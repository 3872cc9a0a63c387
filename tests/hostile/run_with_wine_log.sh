#!/usr/bin/env bash
# Runs a test executable with Wine's own debug output, which every process
# the test starts writes to the standard error it inherited from Wine, kept
# in a file of its own as well: the test reads it back through
# VARNOLITH_WINE_LOG (the channels it asks of its children in their
# WINEDEBUG, with +pid, so each line names its process).
# Usage: run_with_wine_log.sh <test.exe> [gtest args...]
set -euo pipefail
exe=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VARNOLITH_WINE_LOG="Z:${work//\//\\}\\wine.log"
wine "$exe" "$@" 2>"$work/wine.log"
