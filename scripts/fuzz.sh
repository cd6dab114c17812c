#!/usr/bin/env bash
# Builds the fuzz targets (the sanitizer build build-asan/: clang, libFuzzer, AddressSanitizer +
# UndefinedBehaviorSanitizer; the build preset "fuzz" builds the targets alone) and runs each of them.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   fuzz each target for SECONDS (default 600), at low priority;
#                                           new inputs go to build-asan/corpus/<target>/, findings to
#                                           build-asan/findings/<target>/
#   scripts/fuzz.sh --check [RUNS]          CI: run each target RUNS times (default 2000) on its seed
#                                           corpus and its kept crash inputs, then replay every kept crash
#   scripts/fuzz.sh --seeds                 rewrite fuzz/corpus/ from the program's own writers
#
# A finding: the fuzzer stops and writes crash-*, leak-*, timeout-* or oom-* into the findings folder.
# Fix it, then keep the input as fuzz/regressions/<target>/<name> so that CI replays it for good.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
out=build-asan

build() {
  cmake --preset asan >/dev/null
  nice -n 10 cmake --build --preset fuzz
}

targets() {
  if [ $# -gt 0 ]; then printf '%s\n' "$@"; return; fi
  for f in fuzz/*_fuzzer.cpp; do basename "$f" _fuzzer.cpp; done
}

# Every target reads one file of at most a few hundred kilobytes; these limits turn a hang or a runaway
# allocation into a finding.
limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024)

# Options of one target: a WAV input is imported whole, so it is kept to a few chunks (the header and
# chunk reads are what is fuzzed; longer files only repeat the same analysis).
target_options() {
  case "$1" in wav_file|audio_decoder) echo "-max_len=4096" ;; esac
}

mode="fuzz"
case "${1:-}" in
  --check) mode="check"; shift ;;
  --seeds) mode="seeds"; shift ;;
esac

build
case "$mode" in
  seeds)
    ./${out}/fuzz/vorn_fuzz_seeds fuzz/corpus
    ;;
  check)
    runs="${1:-2000}"
    for t in $(targets); do
      regressions=()
      [ -d "fuzz/regressions/$t" ] && regressions=(fuzz/regressions/"$t"/*)
      echo "== $t: replaying ${#regressions[@]} kept crash inputs, then runs from the seeds"
      if [ ${#regressions[@]} -gt 0 ]; then
        ./${out}/fuzz/"$t"_fuzzer "${limits[@]}" "${regressions[@]}"
      fi
      work="$(mktemp -d)"
      # The two readers of whole tables take some milliseconds per input: a quarter of the runs.
      n="$runs"
      case "$t" in
        analyzer_file|full_data_file) n=$((runs / 4)) ;;
        wav_file) n=$((runs / 20)) ;;  # a whole import per input
        audio_decoder) n=$((runs / 4)) ;;  # a resampler made per input
      esac
      ./${out}/fuzz/"$t"_fuzzer "${limits[@]}" -runs="$n" -seed=1 "$work" fuzz/corpus/"$t" \
        ${regressions:+fuzz/regressions/"$t"} 2>&1 | tail -n 3
      rm -rf "$work"
    done
    ;;
  fuzz)
    seconds="${1:-600}"
    [ $# -gt 0 ] && shift
    for t in $(targets "$@"); do
      mkdir -p ${out}/corpus/"$t" ${out}/findings/"$t"
      echo "== $t: fuzzing for $seconds s"
      seeds=(fuzz/corpus/"$t")
      [ -d "fuzz/regressions/$t" ] && seeds+=(fuzz/regressions/"$t")
      # shellcheck disable=SC2046
      nice -n 10 ./${out}/fuzz/"$t"_fuzzer "${limits[@]}" $(target_options "$t") -max_total_time="$seconds" \
        -artifact_prefix=${out}/findings/"$t"/ -print_final_stats=1 \
        ${out}/corpus/"$t" "${seeds[@]}" 2>&1 | tail -n 12 || echo "!! $t stopped with a finding"
    done
    ;;
esac
