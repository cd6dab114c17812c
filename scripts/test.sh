#!/usr/bin/env bash
# Builds VORN and runs every test, from two builds of the same code:
#   - the default build (gcc, -O3, warnings as errors): its tests, then the Debian package made from that
#     same build, installed, run and removed (scripts/package-check.sh);
#   - the sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors): its
#     tests, then the libFuzzer targets of the file readers that it also links, each run briefly on its seed
#     corpus and its kept crash inputs (scripts/fuzz.sh --check).
# Compiles go through ccache when it is installed (scripts/ccache-env.sh). Every stage prints its wall
# time and the CPU time it took (user + system, all cores), and the cache hits of its compiles; a table of
# the stages and the total closes the run, also when a stage fails.
#
#   VORN_SKIP_PACKAGE=1, VORN_SKIP_SANITIZERS=1, VORN_SKIP_FUZZ=1   leave out those stages
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
source scripts/sound-server.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

# CPU seconds of every finished child process of this shell so far (user + system), into $cpu_now. The
# builtin `times` runs in this shell itself: in a pipe or a command substitution it would count the
# children of a subshell, which are none.
cpu_file="$(mktemp)"
cpu_now=0
read_cpu_seconds() {
  times > "$cpu_file"
  cpu_now="$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } print t }' "$cpu_file")"
}

clock() { date +%s.%N; }

# 125.3 -> "2m05s"
duration() { awk -v s="$1" 'BEGIN { s = int(s + 0.5); printf "%dm%02ds", s / 60, s % 60 }'; }

# The hits and misses of the compiles that went through ccache during one stage.
cache_summary() {
  local log="$1"
  [ -s "$log" ] || return 0
  awk '/^direct_cache_hit$|^preprocessed_cache_hit$/ { h++ } /^cache_miss$/ { m++ }
       END { n = h + m; if (n > 0) printf ", ccache %d of %d compiles hit (%d%%)", h, n, 100 * h / n }' "$log"
}

summary=()
current=""
started="$(clock)"

# stage NAME COMMAND...: runs COMMAND as one timed stage.
stage() {
  local name="$1"
  shift
  current="$name"
  echo
  echo "==== ${name}"
  local log wall0 cpu0 wall cpu line
  log="$(mktemp)"
  wall0="$(clock)"
  read_cpu_seconds
  cpu0="$cpu_now"
  CCACHE_STATSLOG="$log" "$@"
  wall="$(awk -v a="$wall0" -v b="$(clock)" 'BEGIN { print b - a }')"
  read_cpu_seconds
  cpu="$(awk -v a="$cpu0" -v b="$cpu_now" 'BEGIN { print b - a }')"
  line="$(printf '%-22s %8s wall %8s cpu' "$name" "$(duration "$wall")" "$(duration "$cpu")")$(cache_summary "$log")"
  rm -f "$log"
  summary+=("$line")
  echo "==== ${line}"
  current=""
}

report() {
  local status=$?
  vorn_sound_server_stop
  echo
  echo "==== Stages"
  local line
  for line in "${summary[@]}"; do echo "  $line"; done
  [ -n "$current" ] && echo "  ${current}: FAILED"
  read_cpu_seconds
  rm -f "$cpu_file"
  echo "  total $(duration "$(awk -v a="$started" -v b="$(clock)" 'BEGIN { print b - a }')") wall," \
    "$(duration "$cpu_now") cpu"
  return "$status"
}
trap report EXIT

stage "install" scripts/install-deps.sh
stage "build" bash -c 'cmake --preset default && cmake --build --preset default'
# The sound-server test plays through a private PulseAudio with a null sink, for both builds' tests.
vorn_sound_server_start
stage "tests" ctest --preset default --parallel "$jobs"
if [ "${VORN_SKIP_PACKAGE:-0}" != "1" ]; then
  stage "package" scripts/package-check.sh build
fi
if [ "${VORN_SKIP_SANITIZERS:-0}" != "1" ] || [ "${VORN_SKIP_FUZZ:-0}" != "1" ]; then
  stage "sanitizer build" bash -c 'cmake --preset asan && cmake --build --preset asan'
fi
if [ "${VORN_SKIP_SANITIZERS:-0}" != "1" ]; then
  stage "sanitizer tests" ctest --preset asan --parallel "$jobs"
fi
if [ "${VORN_SKIP_FUZZ:-0}" != "1" ]; then
  stage "fuzz check" scripts/fuzz.sh --check
fi
