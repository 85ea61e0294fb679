#!/usr/bin/env bash
# Cross-builds the Windows program and the engine tests with MinGW-w64 into build-win32,
# builds the Linux formwright-evolve that the dump is compared with into build-win32-linux,
# and runs the engine tests and the end-to-end tests under Wine in a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh win32
jobs=$(nproc)
top=$PWD
cross=build-win32
toolchain=$top/cmake/mingw-w64.cmake

# GoogleTest from Debian's sources, cross-built once per build directory.
gtest=$top/$cross/googletest
if [[ ! -f $gtest/install/lib/cmake/GTest/GTestConfig.cmake ]]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
  cmake --build "$gtest/build" -j "$jobs" >/dev/null
  cmake --install "$gtest/build" >/dev/null
fi

# CLI11 is header-only; its headers are staged apart, as the host's include directory
# would hand the cross compiler the host's C library headers.
cli11=$top/$cross/cli11
if [[ ! -f $cli11/share/cmake/CLI11/CLI11Config.cmake ]]; then
  mkdir -p "$cli11/include" "$cli11/share/cmake"
  cp -r /usr/include/CLI "$cli11/include/"
  cp -r /usr/share/cmake/CLI11 "$cli11/share/cmake/"
fi

# Test discovery would run the Windows executables at build time; ctest is not used here.
cmake -S . -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DFORMWRIGHT_WERROR=ON -DFORMWRIGHT_TESTS=ON -DFORMWRIGHT_BENCH=OFF \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest" -DCLI11_DIR="$cli11/share/cmake/CLI11" \
  -Dnlohmann_json_DIR=/usr/share/cmake/nlohmann_json \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build "$cross" -j "$jobs" --target formwright engine_tests
x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -Wall -Wextra -Werror -static \
  -o "$cross/findwindow.exe" tests/win32/findwindow.cpp

cmake -S . -B build-win32-linux -DCMAKE_BUILD_TYPE=Release -DFORMWRIGHT_WERROR=ON \
  -DFORMWRIGHT_TESTS=OFF -DFORMWRIGHT_BENCH=OFF >/dev/null
cmake --build build-win32-linux -j "$jobs" --target formwright-evolve

scripts/with-xvfb.sh tests/win32/run-under-wine.sh "$top/$cross" "$top/build-win32-linux/formwright-evolve"
