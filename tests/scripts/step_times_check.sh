#!/usr/bin/env bash
# The test command's table of steps: a step's CPU time is its own processes', even when a step
# beside it ends while it runs or the step sets its own exit trap; a failing step says so; a
# nested step stands indented under its own.
set -euo pipefail
# This check runs inside a step of the test command itself: its steps start at the top.
export RSQ_STEP_DEPTH=0
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export RSQ_STEP_TIMES="$work/times"
: >"$RSQ_STEP_TIMES"

# Work by count, not by time, so a loaded machine changes only how long it takes.
burn() { awk 'BEGIN { for (i = 0; i < 3e7; i++) sum += i }'; }
# Returns once every process of the step beside has ended: it held the FIFO open for writing.
wait_for_the_step_beside() { cat "$work/beside-ended" >/dev/null; }
fails_inside() { rsq_step "inner" false; }
# A step that sets its own exit trap, as the Windows step does to stop its Wine servers.
burn_with_a_trap() {
  trap 'true' EXIT
  burn
}

mkfifo "$work/beside-ended"
rsq_step "beside" burn 3>"$work/beside-ended" >/dev/null &
beside=$!
rsq_step "waits" wait_for_the_step_beside >/dev/null
wait "$beside"
rsq_step "outer" fails_inside >/dev/null || true
rsq_step "trapped" burn_with_a_trap >/dev/null

failures=0
expect() {
  local title="$1" test="$2" line cpu result
  line=$(grep -E "^ *$title " "$RSQ_STEP_TIMES") || { echo "no line for $title" >&2; failures=1; return; }
  read -r _ _ cpu result < <(echo "$line" | sed -E 's/^ *//')
  if ! awk -v cpu="$cpu" -v result="$result" "BEGIN { exit !($test) }"; then
    echo "FAIL $title: $test does not hold for: $line" >&2
    failures=1
  fi
}
expect beside 'cpu >= 0.2 && result == "passed"'
expect waits 'cpu < 0.1 && result == "passed"'
expect outer 'result ~ /^FAILED/'
expect trapped 'cpu >= 0.2 && result == "passed"'
grep -qE '^  inner +[0-9.]+ +[0-9.]+  FAILED \(1\)$' "$RSQ_STEP_TIMES" ||
  { echo "FAIL the nested step is not indented and failed:" >&2; cat "$RSQ_STEP_TIMES" >&2; failures=1; }
[ "$failures" -eq 0 ] && echo "the step table holds each step's own CPU time"
exit "$failures"
