#!/usr/bin/env bash
# Builds VORN and runs every test: a normal build, then the release build (-O3) made into a Debian package
# that is installed, run and removed, then a build under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzz targets of the file readers (clang), each run briefly on its seed corpus and its kept
# crash inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake --preset default
cmake --build --preset default
ctest --preset default
if [ "${VORN_SKIP_PACKAGE:-0}" != "1" ]; then
  scripts/package-check.sh
fi
if [ "${VORN_SKIP_SANITIZERS:-0}" != "1" ]; then
  cmake --preset asan
  cmake --build --preset asan
  ctest --preset asan
fi
if [ "${VORN_SKIP_FUZZ:-0}" != "1" ]; then
  scripts/fuzz.sh --check
fi
