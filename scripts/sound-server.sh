# Sourced by scripts/test.sh: a private PulseAudio sound server for the tests, with a null sink whose
# monitor the sound-server test records. It runs in a private XDG_RUNTIME_DIR, so it never meets a
# desktop's own server; as root it runs with -n (no default configuration) and loads only the native
# protocol and the null sink.
#
#   vorn_sound_server_start   starts it and exports XDG_RUNTIME_DIR and PULSE_SERVER for the tests
#   vorn_sound_server_stop    stops it and removes its folder

vorn_sound_server_start() {
  if ! command -v pulseaudio >/dev/null; then
    echo "sound server: pulseaudio is not installed (scripts/install-deps.sh installs it)"
    return 0
  fi
  VORN_SOUND_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR="$VORN_SOUND_DIR"
  export PULSE_SERVER="unix:$VORN_SOUND_DIR/pulse/native"
  mkdir -p "$VORN_SOUND_DIR/pulse"
  pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
    --log-target="file:$VORN_SOUND_DIR/pulse.log" \
    -L "module-native-protocol-unix socket=$VORN_SOUND_DIR/pulse/native auth-anonymous=1" \
    -L "module-null-sink sink_name=vorn_null format=float32le rate=48000 channels=2" || true
  local tries=0
  until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -ge 50 ]; then
      echo "sound server: PulseAudio did not start; its log:"
      cat "$VORN_SOUND_DIR/pulse.log" 2>/dev/null || true
      return 0
    fi
    sleep 0.1
  done
  pactl set-default-sink vorn_null
  echo "sound server: PulseAudio with the null sink vorn_null at $PULSE_SERVER"
}

vorn_sound_server_stop() {
  [ -n "${VORN_SOUND_DIR:-}" ] || return 0
  pulseaudio --kill 2>/dev/null || true
  rm -rf "$VORN_SOUND_DIR"
  unset VORN_SOUND_DIR
}
