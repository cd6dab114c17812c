#!/usr/bin/env bash
# Builds VORN and installs it for the current user: the program into ~/.local/bin, its desktop entry,
# icons, file types, man page and completion under ~/.local/share, so that it starts from the desktop's
# application menu and opens its files like any other.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target vorn
cmake --install build --prefix "${HOME}/.local"
command -v update-desktop-database >/dev/null && update-desktop-database "${HOME}/.local/share/applications" || true
command -v update-mime-database >/dev/null && update-mime-database "${HOME}/.local/share/mime" || true
echo "Installed: ${HOME}/.local/bin/vorn (make sure ~/.local/bin is on your PATH)"
