#!/bin/sh
# Runs a Windows program of the build under Wine:  wine-run.sh PROGRAM.exe ARGUMENTS...
# RSQ_WINDOWS_DEPS names the prefix of scripts/windows-deps.sh; WINEPREFIX the build's Wine prefix,
# or with RSQ_WINE_PREFIX_NAME set, the prefix "$WINEPREFIX-<name>" beside it. A prefix is made
# on first use as a copy of one booted once for the build ("$WINEPREFIX.template", on which no
# program runs, so a copy never catches a registry half written), however many tests start at
# the same time.
set -eu
: "${WINEPREFIX:?}" "${RSQ_WINDOWS_DEPS:?}"
template="$WINEPREFIX.template"
fonts="$WINEPREFIX.fonts"
if [ -n "${RSQ_WINE_PREFIX_NAME:-}" ]; then
  WINEPREFIX="$WINEPREFIX-$RSQ_WINE_PREFIX_NAME"
fi
# Wine's errors only: a start that fails says why (a passing test prints none of them).
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all,err+all}"
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$template/.made" ]; then
    rm -rf "$template"
    WINEPREFIX="$template" wineboot --init >/dev/null 2>&1 9>&-
    WINEPREFIX="$template" wineserver --wait 9>&-
    # The offscreen platform reads its fonts from one folder: here Liberation Sans, which has
    # Arial's metrics and stands in for Arial and MS Sans Serif (tests/support/test_main.cpp).
    liberation=/usr/share/fonts/truetype/liberation2
    test -f "$liberation/LiberationSans-Regular.ttf"
    mkdir -p "$fonts"
    ln -sf "$liberation"/LiberationSans-*.ttf "$fonts/"
    touch "$template/.made"
  fi
) 9>"$template.lock"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.made" ]; then
    rm -rf "$WINEPREFIX"
    cp -a "$template" "$WINEPREFIX"
  fi
  # One server a prefix while tests come (a server that ends after its idle time drops a test
  # that connects at that moment), its services started here: a service started by a test would
  # hold the test's output open, and ctest would wait for it. Neither keeps the lock. What the
  # services print on their start is of no test's concern, nor whether cmd succeeds.
  if wineserver --persistent=120 >/dev/null 2>&1 9>&-; then
    wine cmd.exe /c "exit 0" </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"
# The compiler's own DLLs are in its version's folder, as the toolchain file finds it.
compiler_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="Z:$RSQ_WINDOWS_DEPS/bin;Z:$compiler_runtime;Z:/usr/x86_64-w64-mingw32/lib"
# Wine passes QT_* variables on only as WINEQT_*. QtTest logs only to stderr when told.
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEQT_QPA_FONTDIR="${WINEQT_QPA_FONTDIR:-Z:$fonts}"
exec wine "$@"
