#!/usr/bin/env bash
# Runs the benchmark programs of a benchmark build one after the other.
# Usage: bench/run_benchmarks.sh BUILD_DIR [benchmark options...]
# The save and image benchmarks write in TMPDIR (default /tmp): their fsync
# calls cost what that file system makes them cost.
set -euo pipefail
build=$1
shift
for program in bench_files bench_save bench_image bench_exchange bench_roster bench_terminal; do
  echo "== $program"
  "$build/bench/$program" "$@"
done
