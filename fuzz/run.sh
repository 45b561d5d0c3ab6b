#!/usr/bin/env bash
# Runs the fuzz target for a bounded time: run.sh BUILD_DIR SECONDS.
set -euo pipefail
build="$1"
seconds="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
corpus="$build/fuzz/corpus"
mkdir -p "$corpus"
cp -n "$here"/corpus/conversions/* "$corpus"/ 2>/dev/null || true
"$build/fuzz/conversions_fuzzer" "$corpus" -max_total_time="$seconds" -max_len=64 \
  -print_final_stats=1 -artifact_prefix="$build/fuzz/" 2>&1 | tee "$build/fuzz/last-run.log" |
  grep -E 'stat::number_of_executed_units|Done|ERROR|property failed' || true
# tee hides the fuzzer's status from pipefail: read it from the log.
if grep -qE 'ERROR|property failed|deadly signal' "$build/fuzz/last-run.log"; then
  echo "fuzzing found a failure; see $build/fuzz/last-run.log" >&2
  exit 1
fi
