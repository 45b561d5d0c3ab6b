#!/usr/bin/env bash
# Makes the calculator's page: the WebAssembly module, the static site build/web/site/ to host,
# and the one self-contained file build/web/R-square-calculator.html, whose path is the last line
# printed. Installs what it lacks first; quick when everything is built.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# emcc runs on Debian's node modules, whatever node comes first on PATH.
export NODE_PATH=/usr/share/nodejs

# emscripten brings python3, which assembles the page.
if declare -p RSQ_WEB_PACKAGES >/dev/null 2>&1; then
  rsq_install_packages "${RSQ_WEB_PACKAGES[@]}"
else
  rsq_install_packages cmake ninja-build emscripten
fi
rsq_use_compiler_cache
cd "$RSQ_ROOT"

# The module's dependencies, built once into a cache outside the clone; the test command hands
# their prefix over itself.
if [ -z "${RSQ_WEB_DEPS:-}" ] && [ -f scripts/web-deps.sh ]; then
  # Its work folder is shared by every clone on the machine: one build at a time.
  mkdir -p build
  rsq_with_lock "${RSQ_CACHE_DIR:-$HOME/.cache/r-square-calculator}/web-deps.lock" \
    bash -c 'bash scripts/web-deps.sh >build/web-deps.txt'
  RSQ_WEB_DEPS=$(tail -1 build/web-deps.txt)
  export RSQ_WEB_DEPS
fi

# Where the dependencies live is in the configuration's cache, found paths and all: another
# prefix starts the configuration afresh.
fresh=()
if [ "$(cat build/web/deps-prefix.txt 2>/dev/null)" != "$RSQ_WEB_DEPS" ]; then
  fresh=(--fresh)
fi
cmake --preset web "${fresh[@]}" >/dev/null
echo "$RSQ_WEB_DEPS" >build/web/deps-prefix.txt
cmake --build --preset web

site=build/web/site
single=build/web/R-square-calculator.html
/usr/bin/python3 scripts/assemble_page.py web build/web/module/calculator.mjs "$site" "$single"
echo "$RSQ_ROOT/$single"
