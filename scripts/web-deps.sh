#!/bin/bash
# Builds the libraries the WebAssembly module links, from Debian's own sources, with Debian's
# emscripten: GMP, MPFR and FreeType, static, single-threaded, into one prefix (include/,
# lib/ with libgmp.a, libmpfr.a, libfreetype.a, and lib/pkgconfig/).
#
# The result lives outside the clone, in a directory named by the source versions and this
# script's hash, so the second run on a machine takes well under a second. The last line on
# stdout is that directory:   prefix=$(bash scripts/web-deps.sh | tail -1)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
exec 3>&1 1>&2

# Debian's emscripten needs Debian's node modules; the node first on PATH may be another one.
export NODE_PATH=/usr/share/nodejs

# The sources are the versions this machine's own packages were built from.
source_version() {
  dpkg-query -W -f='${source:Version}' "$1:amd64" 2>/dev/null || dpkg-query -W -f='${source:Version}' "$1"
}
script_hash=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)
root="${RSQ_CACHE_DIR:-$HOME/.cache/r-square-calculator}/web-deps"

# prefix_for GMP MPFR FREETYPE EMSCRIPTEN: the result's directory for those source versions and
# the compiler's.
prefix_for() {
  local name="gmp_$1-mpfr4_$2-freetype_$3-emscripten_$4-$script_hash"
  echo "$root/${name//:/_}"
}

# finished_prefix: the result for the versions installed now, if it is complete. Looked for before
# the build's packages, whose check alone takes half a second and which a finished result needs
# none of.
finished_prefix() {
  local gmp mpfr freetype emscripten prefix
  gmp=$(source_version libgmp10) && mpfr=$(source_version libmpfr6) &&
    freetype=$(source_version libfreetype6) && emscripten=$(source_version emscripten) || return
  prefix=$(prefix_for "$gmp" "$mpfr" "$freetype" "$emscripten")
  [ -f "$prefix/.complete" ] && echo "$prefix"
}
if prefix=$(finished_prefix 2>/dev/null); then
  echo "$prefix" >&3
  exit 0
fi

# emscripten; apt-get source's unpacking (dpkg-dev); the tools GMP's build system is regenerated
# with; the host compiler for GMP's build-time generators; GNU time for the build's timings.
RSQ_WEB_DEPS_PACKAGES=(
  emscripten dpkg-dev xz-utils python3
  m4 autoconf automake libtool make gcc libc6-dev
  libgmp10 libmpfr6 libfreetype6 time
)
rsq_install_packages "${RSQ_WEB_DEPS_PACKAGES[@]}"

gmp_version=$(source_version libgmp10)
mpfr_version=$(source_version libmpfr6)
freetype_version=$(source_version libfreetype6)
emscripten_version=$(source_version emscripten)
prefix=$(prefix_for "$gmp_version" "$mpfr_version" "$freetype_version" "$emscripten_version")

# The work directory outlives a failed run, so a second attempt resumes where the first stopped.
work="${prefix%-"$script_hash"}"
work="$root/work-${work##*/}"
times_log="$prefix/build-times.txt"
mkdir -p "$work" "$prefix"
jobs=2
# The module is single-threaded: no -pthread anywhere. -Oz took only a sixth off FreeType's code.
cflags=-O2

# timed NAME COMMAND...: runs it, at a low priority, adding its wall and CPU time to the log kept
# with the result.
timed() {
  local name="$1"
  shift
  /usr/bin/time -f "$name: %e s wall, %U s user, %S s system, %M KB max" -a -o "$times_log" \
    nice -n 10 "$@"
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
  (cd "$work/src" && "${apt[@]}" source "gmp=$gmp_version" "mpfr4=$mpfr_version" \
    "freetype=$freetype_version")
  touch "$work/src/.fetched"
}

# GMP in portable C (host "none": no assembly, 32-bit limbs as wasm32's long). Debian's tarball
# leaves out the manual, and its patch that drops doc/ from the build is to configure.ac, so the
# build system is regenerated first, as Debian does. The small programs GMP generates its tables
# with run on this machine, so they are built with its own compiler.
build_gmp() {
  [ -f "$prefix/.gmp-done" ] && return
  (
    cd "$(echo "$work"/src/gmp-*/)"
    # An `if`, not `||` with `&&`: errexit ignores a failure inside such a list.
    if [ ! -f .autoreconf-done ]; then
      timed "gmp autoreconf" autoreconf -fi
      touch .autoreconf-done
    fi
    timed "gmp configure" emconfigure ./configure --host=none --prefix="$prefix" \
      --disable-assembly --disable-shared --enable-static --disable-cxx \
      CC_FOR_BUILD=gcc CFLAGS="$cflags"
    timed "gmp build" emmake make -j$jobs
    emmake make install
  )
  touch "$prefix/.gmp-done"
}

# MPFR against that GMP; its library alone (the manual would need makeinfo). No thread-local
# caches: nothing runs beside the module's one thread.
build_mpfr() {
  [ -f "$prefix/.mpfr-done" ] && return
  (
    cd "$(echo "$work"/src/mpfr4-*/)"
    timed "mpfr configure" emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
      --with-gmp="$prefix" --disable-shared --enable-static --disable-thread-safe \
      CFLAGS="$cflags"
    timed "mpfr build" emmake make -C src -j$jobs
    emmake make -C src install
    emmake make install-pkgconfigDATA
  )
  touch "$prefix/.mpfr-done"
}

# FreeType's options and modules for reading TrueType fonts (Liberation) and drawing them hinted,
# by the bytecode interpreter or the autohinter, in monochrome or grey. Off: compressed and
# Macintosh font files, variation fonts, colour and SVG glyphs, embedded bitmaps, LCD filters,
# PostScript glyph names, the autohinter's CJK and Indic scripts, and the FREETYPE_PROPERTIES
# variable, so that a page's glyphs depend on nothing outside it.
freetype_options_off=(
  FT_CONFIG_OPTION_ENVIRONMENT_PROPERTIES FT_CONFIG_OPTION_SUBPIXEL_RENDERING
  FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB
  FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST
  FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
  FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG
  TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES
  TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF
  AF_CONFIG_OPTION_CJK AF_CONFIG_OPTION_INDIC
)
freetype_modules=(
  "FT_Module_Class autofit_module_class" "FT_Driver_ClassRec tt_driver_class"
  "FT_Module_Class sfnt_module_class" "FT_Renderer_Class ft_smooth_renderer_class"
  "FT_Renderer_Class ft_raster1_renderer_class"
)
freetype_sources=(
  base/ftsystem.c base/ftinit.c base/ftdebug.c base/ftbase.c base/ftbitmap.c base/ftglyph.c
  truetype/truetype.c sfnt/sfnt.c autofit/autofit.c smooth/smooth.c raster/raster.c
)

# write_freetype_config SOURCE_DIR CONFIG_DIR: FreeType's ftoption.h with the options above
# turned off, and the list of modules, as its own custom builds do.
write_freetype_config() {
  local src="$1" config="$2" option
  mkdir -p "$config"
  cp "$src/include/freetype/config/ftoption.h" "$config/ftoption.h"
  for option in "${freetype_options_off[@]}"; do
    if [ "$(grep -c "^#define $option\$" "$config/ftoption.h")" != 1 ]; then
      echo "ftoption.h: expected one line '#define $option'" >&2
      exit 1
    fi
    sed -i "s|^#define $option\$|#undef $option|" "$config/ftoption.h"
  done
  local module
  for module in "${freetype_modules[@]}"; do
    echo "FT_USE_MODULE( ${module% *}, ${module#* } )"
  done >"$config/ftmodule.h"
}

# FreeType's own build systems compile every module; this compiles the few the config names,
# each as its one-file build.
build_freetype() {
  [ -f "$prefix/.freetype-done" ] && return
  local src config="$work/freetype-config" objects="$work/freetype-objects"
  src=$(echo "$work"/src/freetype-*/)
  src=${src%/}
  write_freetype_config "$src" "$config/freetype/config"
  rm -rf "$objects"
  mkdir -p "$objects"
  (cd "$objects" && timed "freetype build" emcc $cflags -DFT2_BUILD_LIBRARY -I"$config" -I"$src/include" \
    -c "${freetype_sources[@]/#/$src/src/}")
  rm -f "$prefix/lib/libfreetype.a"
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/freetype2"
  emar rcs "$prefix/lib/libfreetype.a" "$objects"/*.o
  cp "$src/include/ft2build.h" "$prefix/include/freetype2/"
  cp -r "$src/include/freetype" "$prefix/include/freetype2/"
  rm -rf "$prefix/include/freetype2/freetype/internal"
  cp "$config/freetype/config/"*.h "$prefix/include/freetype2/freetype/config/"
  cat >"$prefix/lib/pkgconfig/freetype2.pc" <<PC
prefix=$prefix
Name: FreeType 2
Description: A free, high-quality, and portable font engine (TrueType, hinted and autohinted).
Version: ${freetype_version%%+*}
Libs: -L\${prefix}/lib -lfreetype
Cflags: -I\${prefix}/include/freetype2
PC
  touch "$prefix/.freetype-done"
}

start=$SECONDS
fetch_sources
build_gmp
build_mpfr
build_freetype

for library in gmp mpfr freetype; do
  test -f "$prefix/lib/lib$library.a"
done

rm -rf "$work"
times >>"$times_log"
{
  echo "total wall: $((SECONDS - start)) s"
  echo "installed size: $(du -sh "$prefix" | cut -f1)"
} >>"$times_log"
touch "$prefix/.complete"
echo "$prefix" >&3
