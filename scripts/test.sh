#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with warnings as errors, runs
# every test; then builds again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test there; then the engine and file-format tests once more with
# ThreadSanitizer; then the web page in headless Chromium; then the Windows build under
# Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh test
jobs=$(nproc)

# Formatting first: it takes seconds and names each file that is not formatted.
scripts/format.sh --check

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DFORMWRIGHT_WERROR=ON \
  -DFORMWRIGHT_TESTS=ON -DFORMWRIGHT_BENCH=ON
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFORMWRIGHT_WERROR=ON \
  -DFORMWRIGHT_SANITIZE=ON -DFORMWRIGHT_TESTS=ON -DFORMWRIGHT_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize -j "$jobs" --output-on-failure --timeout 900

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFORMWRIGHT_WERROR=ON \
  -DFORMWRIGHT_SANITIZE_THREAD=ON -DFORMWRIGHT_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target engine_tests formats_tests
ctest --test-dir build-tsan -j "$jobs" --output-on-failure --timeout 900

scripts/test-web.sh

scripts/test-win32.sh
