#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build for a bounded time, starting from the
# committed seed corpus; stops at the first crash and names its input.
# Usage: fuzz/run_fuzzers.sh BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)

# The loader writes its file for every input: a memory file system keeps
# that cheap. (The main loop's files live in memory of its own.)
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export UBSAN_OPTIONS=print_stacktrace=1

# The loader needs room for a whole save slot's sections behind the selector.
# An input of the main loop starts, loads and saves, which costs as much as
# some hundred keys, so it gets long key sequences at once instead of
# lengths that grow step by step.
# The round trip dumps and imports every input six times: it gets the
# loader's corpus and inputs as long. The JSON readers get the dump's keys
# and the bytes that end its form.
declare -A options=(
  [fuzz_loader]="-max_len=40000"
  [fuzz_number_input]="-max_len=4096"
  [fuzz_main_loop]="-max_len=1024 -len_control=0 -dict=$here/fuzz_main_loop.dict"
  [fuzz_image]="-max_len=32768"
  [fuzz_round_trip]="-max_len=40000"
  [fuzz_json_edits]="-max_len=8192 -dict=$here/fuzz_json_edits.dict"
)
declare -A seeds=([fuzz_round_trip]=fuzz_loader)

for target in fuzz_loader fuzz_number_input fuzz_main_loop fuzz_image fuzz_round_trip fuzz_json_edits; do
  work=$build/fuzz-work/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "== $target for $seconds s (new inputs in $work/corpus)"
  # shellcheck disable=SC2086  # the options are several words
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 ${options[$target]} \
      -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
      "$work/corpus" "$here/corpus/${seeds[$target]:-$target}" 2>"$work/log"; then
    tail -n 60 "$work/log"
    echo "$target failed; the input is in $work/artifacts/" >&2
    exit 1
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$work/log" || true
done
