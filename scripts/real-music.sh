#!/usr/bin/env bash
# The real-music benchmark (bench/real_music_bench.h). Without a folder it fetches the soundtrack of
# Debian's hedgewars-data package (produced tracks: drums, bass, several instruments, a stereo image; only
# downloaded and unpacked here, never installed or shipped) into build-bench/real-music.
#
#   bash scripts/real-music.sh [FOLDER]    FOLDER: stereo 44.1 kHz tracks of your own (ogg, flac, wav, mp3)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-}
if [ -z "$dir" ]; then
  dir=build-bench/real-music
  if [ ! -d "$dir" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    if ! (cd "$work" && apt-get download hedgewars-data >/dev/null); then
      echo "real-music.sh: apt-get download hedgewars-data failed (run apt-get update first), or give a folder" >&2
      exit 1
    fi
    dpkg-deb -x "$work"/hedgewars-data_*.deb "$work/unpacked"
    mkdir -p "$work/music"
    cp "$work"/unpacked/usr/share/games/hedgewars/Data/Music/*.ogg "$work/music/"
    mkdir -p "$(dirname "$dir")"
    mv "$work/music" "$dir"
  fi
fi
if [ ! -x build-bench/vorn_bench ] || [ ! -x build-bench/vorn ]; then
  cmake --preset bench
  cmake --build build-bench --target vorn_bench vorn
fi
exec build-bench/vorn_bench --real-music "$dir"
