#!/usr/bin/env bash
# Runs a fuzz target for a bounded time: run.sh BUILD_DIR SECONDS [TARGET]
# (TARGET conversions_fuzzer by default; backends_fuzzer pits the two backends against each other).
# A finding, a crash or a fuzzer that does not start fails the run; the log stays beside it.
set -euo pipefail
build="$1"
seconds="$2"
target="${3:-conversions_fuzzer}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
corpus="$build/fuzz/corpus"
[ "$target" = conversions_fuzzer ] || corpus="$build/fuzz/corpus-$target"
mkdir -p "$corpus"
if [ "$target" = conversions_fuzzer ]; then
  # The seeds keep their names, so copying them again over an earlier run's corpus is harmless.
  cp "$here"/corpus/conversions/* "$corpus"/
fi
log="$build/fuzz/last-run-$target.log"
status=0
"$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -max_len=64 \
  -print_final_stats=1 -artifact_prefix="$build/fuzz/" >"$log" 2>&1 || status=$?
sed -nE '/stat::number_of_executed_units|Done|ERROR|property failed/p' "$log"
if [ "$status" -ne 0 ]; then
  tail -n 40 "$log" >&2
  echo "$target ended with status $status; see $log" >&2
  exit 1
fi
