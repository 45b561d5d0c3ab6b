#!/usr/bin/env bash
# Runs a command as a client of a headless Weston compositor of its own, on the Wayland platform:
# its own runtime folder and socket, so that runs side by side never meet, waited for until it
# answers and ended afterwards. Usage: on_weston.sh COMMAND [ARGS...]
set -euo pipefail

runtime="$(mktemp -d "${TMPDIR:-/tmp}/rsq-weston.XXXXXX")"
chmod 700 "$runtime"
socket="rsq-wayland-$$"
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
# The headless compositor has no seat, and Qt's Wayland text input then fails on the first
# focus change (a null input device); no input method is needed here.
export QT_IM_MODULE=none
unset DISPLAY
weston --backend=headless-backend.so --socket="$socket" --width=1600 --height=1200 \
  --use-pixman --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
stop_weston() {
  kill "$weston_pid" 2>/dev/null || true
  wait "$weston_pid" 2>/dev/null || true
  rm -rf "$runtime"
}
trap stop_weston EXIT

# Ready once a client gets its globals; give up after ten seconds.
deadline=$((SECONDS + 10))
until wayland-info >/dev/null 2>&1; do
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "weston ended before it accepted clients:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
  fi
  if ((SECONDS >= deadline)); then
    echo "weston did not accept clients within ten seconds" >&2
    exit 1
  fi
  sleep 0.05
done

"$@"
