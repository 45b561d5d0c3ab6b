#!/usr/bin/env bash
# Runs a fuzz target for a bounded time: run.sh BUILD_DIR SECONDS [TARGET]
# (TARGET conversions_fuzzer by default; backends_fuzzer pits the two backends against each other).
set -euo pipefail
build="$1"
seconds="$2"
target="${3:-conversions_fuzzer}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
corpus="$build/fuzz/corpus"
[ "$target" = conversions_fuzzer ] || corpus="$build/fuzz/corpus-$target"
mkdir -p "$corpus"
if [ "$target" = conversions_fuzzer ]; then
  cp -n "$here"/corpus/conversions/* "$corpus"/ 2>/dev/null || true
fi
log="$build/fuzz/last-run-$target.log"
"$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -max_len=64 \
  -print_final_stats=1 -artifact_prefix="$build/fuzz/" 2>&1 | tee "$log" |
  grep -E 'stat::number_of_executed_units|Done|ERROR|property failed' || true
# tee hides the fuzzer's status from pipefail: read it from the log.
if grep -qE 'ERROR|property failed|deadly signal' "$log"; then
  echo "fuzzing found a failure; see $log" >&2
  exit 1
fi
