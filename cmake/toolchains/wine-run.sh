#!/bin/sh
# Runs a Windows program of the build under Wine:  wine-run.sh PROGRAM.exe ARGUMENTS...
# RSQ_WINDOWS_DEPS names the prefix of scripts/windows-deps.sh; WINEPREFIX the Wine prefix, made
# on first use (once, however many tests start at the same time).
set -eu
: "${WINEPREFIX:?}" "${RSQ_WINDOWS_DEPS:?}"
# Wine's errors only: a start that fails says why (a passing test prints none of them).
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all,err+all}"
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
mkdir -p "$(dirname "$WINEPREFIX")"
fonts="$WINEPREFIX.fonts"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.made" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait
    # The offscreen platform reads its fonts from one folder: here Liberation Sans, which has
    # Arial's metrics and stands in for Arial and MS Sans Serif (tests/support/test_main.cpp).
    liberation=/usr/share/fonts/truetype/liberation2
    test -f "$liberation/LiberationSans-Regular.ttf"
    mkdir -p "$fonts"
    ln -sf "$liberation"/LiberationSans-*.ttf "$fonts/"
    touch "$WINEPREFIX/.made"
  fi
) 9>"$WINEPREFIX.lock"
# The compiler's own DLLs are in its version's folder, as the toolchain file finds it.
compiler_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="Z:$RSQ_WINDOWS_DEPS/bin;Z:$compiler_runtime;Z:/usr/x86_64-w64-mingw32/lib"
# Wine passes QT_* variables on only as WINEQT_*. QtTest logs only to stderr when told.
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEQT_QPA_FONTDIR="${WINEQT_QPA_FONTDIR:-Z:$fonts}"
exec wine "$@"
