#!/usr/bin/env bash
# Builds the web page with Debian's Emscripten: build-web/ gets formwright.html, its .js
# and its .wasm, and nothing else, ready to host. The build tree is build-web-tree/.
# Usage: scripts/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh web
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
# Emscripten's optimizer is run by Node and needs Debian's acorn, which a Node from
# elsewhere does not look for on its own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S . -B build-web-tree/wasm -DCMAKE_BUILD_TYPE=Release -DFORMWRIGHT_WERROR=ON >/dev/null
cmake --build build-web-tree/wasm -j "$jobs"
rm -rf build-web
mkdir -p build-web
cp build-web-tree/wasm/formwright.html build-web-tree/wasm/formwright.js build-web-tree/wasm/formwright.wasm build-web/
ls -l build-web
