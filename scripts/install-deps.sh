#!/usr/bin/env bash
# Installs the Debian packages VORN needs to build, test and run. Safe to run again.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-multimedia-dev libgl-dev libsndfile1-dev libsoxr-dev libfftw3-dev libebur128-dev libgtest-dev libgmock-dev
          libbenchmark-dev ccache lld lame sox clang clang-format libclang-rt-14-dev xvfb xauth
          dpkg-dev file poppler-utils appstream xdg-utils shared-mime-info libfile-mimeinfo-perl desktop-file-utils
          pulseaudio pulseaudio-utils x11-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
