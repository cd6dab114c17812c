#!/usr/bin/env bash
# Builds VORN and starts the main window. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target vorn
exec ./build/vorn "$@"
