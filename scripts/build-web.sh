#!/usr/bin/env bash
# Builds the web page with Debian's Emscripten: build-web/ gets formwright.html, its .js
# and its .wasm, and nothing else, ready to host. The build trees are build-web-tree/:
# host/ for formwright-glyphtable, which renders the page's glyphs, and wasm/ for the page.
# Usage: scripts/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh web
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
# Emscripten's optimizer is run by Node and needs Debian's acorn, which a Node from
# elsewhere does not look for on its own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake -S . -B build-web-tree/host -DCMAKE_BUILD_TYPE=Release -DFORMWRIGHT_WERROR=ON \
  -DFORMWRIGHT_TESTS=OFF -DFORMWRIGHT_BENCH=OFF >/dev/null
cmake --build build-web-tree/host -j "$jobs" --target formwright-glyphtable
emcmake cmake -S . -B build-web-tree/wasm -DCMAKE_BUILD_TYPE=Release -DFORMWRIGHT_WERROR=ON \
  -DFORMWRIGHT_GLYPHTABLE_TOOL="$PWD/build-web-tree/host/formwright-glyphtable" \
  -Dnlohmann_json_DIR=/usr/share/cmake/nlohmann_json >/dev/null
cmake --build build-web-tree/wasm -j "$jobs"
rm -rf build-web
mkdir -p build-web
cp build-web-tree/wasm/formwright.html build-web-tree/wasm/formwright.js build-web-tree/wasm/formwright.wasm build-web/
ls -l build-web
