#!/usr/bin/env bash
# Runs a command against a private PulseAudio sound server with a null sink (scripts/sound-server.sh),
# then stops the server: for the listening benchmark, or to try `vorn listen` on a machine without sound.
#
#   bash scripts/with-sound-server.sh build-bench/vorn_bench --listen-only
set -euo pipefail
source "$(dirname "$0")/sound-server.sh"
vorn_sound_server_start
trap vorn_sound_server_stop EXIT
"$@"
