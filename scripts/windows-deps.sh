#!/bin/bash
# Builds what the Windows build links and ships, from Debian's own sources, for x86-64 Windows
# with MinGW-w64 (posix threads): Qt's qtbase (Core, Gui, Widgets, Test; the windows and offscreen
# platforms; the windowsvista style), GMP, MPFR and GoogleTest.
#
# The result lives outside the clone, in a directory named by the source versions and this
# script's hash, so the second run on a machine takes seconds. The last line on stdout is that
# directory:   prefix=$(bash scripts/windows-deps.sh | tail -1)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
exec 3>&1 1>&2

rsq_install_packages "${RSQ_WINDOWS_PACKAGES[@]}"

# The sources are the versions this machine's own packages were built from: Qt's host tools
# (moc, rcc, uic) must be the very version of the Qt they serve.
source_version() {
  dpkg-query -W -f='${source:Version}' "$1:amd64" 2>/dev/null || dpkg-query -W -f='${source:Version}' "$1"
}
qt_version=$(source_version qt6-base-dev-tools)
gmp_version=$(source_version libgmp10)
mpfr_version=$(source_version libmpfr6)
gtest_version=$(source_version libgtest-dev)
script_hash=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)
versions="qt6-base_${qt_version}-gmp_${gmp_version}-mpfr4_${mpfr_version}-googletest_${gtest_version}"
versions=${versions//:/_}

root="${RSQ_CACHE_DIR:-$HOME/.cache/r-square-calculator}/windows-deps"
prefix="$root/$versions-$script_hash"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix" >&3
  exit 0
fi

# The work directory outlives a failed run, so a second attempt resumes where the first stopped.
work="$root/work-$versions"
times_log="$prefix/build-times.txt"
mkdir -p "$work" "$prefix"
jobs=2
host=x86_64-w64-mingw32

# timed NAME COMMAND...: runs it, adding its wall and CPU time to the log kept with the result.
timed() {
  local name="$1"
  shift
  /usr/bin/time -f "$name: %e s wall, %U s user, %S s system, %M KB max" -a -o "$times_log" "$@"
}

fetch_sources() {
  [ -f "$work/src/.fetched" ] && return
  rm -rf "$work/src" "$work/apt"
  mkdir -p "$work/src" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
  # A deb-src entry for the archive the machine already uses, kept to this script's own apt
  # state so the system's sources and package lists stay as they are.
  python3 "$RSQ_ROOT/scripts/debian_archive.py" deb-src \
    "$(. /etc/os-release && echo "$VERSION_CODENAME")" >"$work/apt/sources.list"
  local apt=(apt-get -q -o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts=-
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
  "${apt[@]}" update
  (cd "$work/src" && "${apt[@]}" source "qt6-base=$qt_version" "gmp=$gmp_version" "mpfr4=$mpfr_version" \
    "googletest=$gtest_version")
  touch "$work/src/.fetched"
}

# The toolchain Qt and GoogleTest are configured with.
write_toolchain() {
  cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_AR /usr/bin/$host-gcc-ar-posix)
set(CMAKE_RANLIB /usr/bin/$host-gcc-ranlib-posix)
set(CMAKE_FIND_ROOT_PATH /usr/$host $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# autotools_build NAME SOURCE_DIR SUBDIR CONFIGURE_OPTION...: GMP and MPFR, built and installed
# from SUBDIR alone (MPFR's manual would need makeinfo). Their tarballs' libtool wrote the import
# library over the DLL; regenerating the build system first, as Debian does, cures it.
autotools_build() {
  local name="$1" dir="$2" subdir="$3"
  shift 3
  [ -f "$prefix/.$name-done" ] && return
  (
    cd "$dir"
    # An `if`, not `||` with `&&`: errexit ignores a failure inside such a list.
    if [ ! -f .autoreconf-done ]; then
      timed "$name autoreconf" autoreconf -fi
      touch .autoreconf-done
    fi
    timed "$name configure" ./configure --host=$host --prefix="$prefix" --enable-shared --disable-static \
      CC=$host-gcc-posix "$@"
    timed "$name build" make -C "$subdir" -j$jobs
    make -C "$subdir" install
  )
  touch "$prefix/.$name-done"
}

# Debian's qtbase tarball leaves out the Wacom tablet header the windows platform compiles against;
# Wine's LGPL one serves, given the two Wine naming macros it uses and the calling convention the
# original header names API. Gui builds the DirectWrite font database only with Direct2D, which is
# off here, so the platform must not ask for it either.
patch_qt() {
  local qt="$1" integration="$1/src/plugins/platforms/windows/qwindowsintegration.cpp"
  mkdir -p "$qt/src/3rdparty/wintab"
  cp /usr/include/wine/wine/windows/wintab.h "$qt/src/3rdparty/wintab/wine-wintab.h"
  cp /usr/include/wine/wine/windows/pktdef.h "$qt/src/3rdparty/wintab/pktdef.h"
  cat >"$qt/src/3rdparty/wintab/wintab.h" <<'EOF'
#ifndef RSQ_WINTAB_H
#define RSQ_WINTAB_H
#include <windows.h>
#define WINELIB_NAME_AW(name) name##W
#define DECL_WINELIB_TYPE_AW(type) typedef type##W type;
#define API WINAPI
#include "wine-wintab.h"
#endif
EOF
  if ! grep -q 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' "$integration"; then
    sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' "$integration"
  fi
  local guarded
  guarded=$(grep -c 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' "$integration") || guarded=0
  if [ "$guarded" != 2 ]; then
    echo "$integration: expected the two DirectWrite 3 guards to need Direct2D, found $guarded" >&2
    exit 1
  fi
  # The bundled HarfBuzz, file by file, was a tenth of Qt's build, most of it the same headers
  # parsed again; its own one-file build (harfbuzz.cc) shows its files live together in one unit.
  local harfbuzz="$qt/src/3rdparty/harfbuzz-ng/CMakeLists.txt"
  if ! grep -q 'BundledHarfbuzz PROPERTIES UNITY_BUILD ON' "$harfbuzz"; then
    echo 'set_target_properties(BundledHarfbuzz PROPERTIES UNITY_BUILD ON)' >>"$harfbuzz"
  fi
}

# Only what the calculator and its tests use; every bundled third-party library instead of a
# system one, since the system's are Linux builds.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_direct2d=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
  -DFEATURE_system_textmarkdownreader=OFF
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON
)
# Left out as well: widgets, dialogs, formats and classes nothing of ours shows, reads or makes.
# What stays is used: Qt's own file dialog, which the tests drive (its views, file system model,
# completer, combo box, tool buttons, splitter, size grip, menu), message boxes, the table, the
# plain text edit, menus, the clipboard (pictures go as BMP), the session manager, accessibility,
# gestures (scroll areas take a two-finger pan), the windowsvista style and Fusion (the offscreen
# platform's only style), FreeType (offscreen draws with it), harfbuzz, PNG, ICO (a test reads the
# .ico), XPM (the styles' own pixmaps), QSettings, QXmlStreamReader and QProcess (tests). The tab
# bar, spin box and input dialog stay for the windowsvista style, which needs them to compile; the
# main window, tool bar and menu bar for Widgets' own compatibility code.
qt_unused_features=(
  graphicsview graphicseffect mdiarea dockwidget statusbar toolbox calendarwidget datetimeedit
  dial lcdnumber progressbar progressdialog splashscreen commandlinkbutton textbrowser treewidget
  listwidget columnview datawidgetmapper keysequenceedit fontcombobox fontdialog colordialog
  errormessage wizard formlayout syntaxhighlighter scroller systemtrayicon undoview undogroup
  undostack undocommand style_stylesheet pdf picture movie gif imageformat_ppm imageformat_xbm
  textodfwriter textmarkdownreader textmarkdownwriter sharedmemory systemsemaphore jalalicalendar
  islamiccivilcalendar hijricalendar concatenatetablesproxymodel transposeproxymodel itemmodeltester
)
for feature in "${qt_unused_features[@]}"; do
  qt_options+=("-DFEATURE_$feature=OFF")
done

build_qt() {
  [ -f "$prefix/.qt-done" ] && return
  local qt
  qt=$(echo "$work"/src/qt6-base-*/)
  patch_qt "$qt"
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  timed "qt configure" cmake -S "$qt" -B "$work/qt-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${launcher[@]}" "${qt_options[@]}"
  timed "qt build" cmake --build "$work/qt-build" -j$jobs
  timed "qt install" cmake --install "$work/qt-build"
  touch "$prefix/.qt-done"
}

build_googletest() {
  [ -f "$prefix/.googletest-done" ] && return
  timed "googletest configure" cmake -S "$(echo "$work"/src/googletest-*/)" -B "$work/gtest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON
  timed "googletest build" cmake --build "$work/gtest-build" -j$jobs
  cmake --install "$work/gtest-build"
  touch "$prefix/.googletest-done"
}

start=$SECONDS
fetch_sources
write_toolchain
autotools_build gmp "$(echo "$work"/src/gmp-*/)" .
autotools_build mpfr "$(echo "$work"/src/mpfr4-*/)" src --with-gmp="$prefix"
build_googletest
build_qt

# The DLLs must be real DLLs, not import libraries written over them.
for dll in libgmp-10.dll libmpfr-6.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Test.dll; do
  file -L "$prefix/bin/$dll" | grep -q 'PE32+ executable (DLL)'
done
for plugin in platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll; do
  test -f "$prefix/plugins/$plugin"
done

rm -rf "$work"
times >>"$times_log"
{
  echo "total wall: $((SECONDS - start)) s"
  echo "installed size: $(du -sh "$prefix" | cut -f1)"
} >>"$times_log"
touch "$prefix/.complete"
echo "$prefix" >&3
