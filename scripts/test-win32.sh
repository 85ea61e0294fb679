#!/usr/bin/env bash
# Cross-builds the Windows program and the engine and format tests with MinGW-w64 into
# build-win32, builds the Linux formwright-evolve that the dump is compared with and the
# close-request sender into build-win32-linux,
# and runs those tests and the end-to-end tests under Wine in a private X server.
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

# Test discovery would run the Windows executables at build time; ctest is not used here.
cmake -S . -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DFORMWRIGHT_WERROR=ON -DFORMWRIGHT_TESTS=ON -DFORMWRIGHT_BENCH=OFF \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest" -DCLI11_DIR=/usr/share/cmake/CLI11 \
  -Dnlohmann_json_DIR=/usr/share/cmake/nlohmann_json \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build "$cross" -j "$jobs" --target formwright engine_tests formats_tests findwindow

# The Linux side: formwright-evolve writes the dumps the program's are compared with,
# wm_close sends the window manager's close request.
linux=build-win32-linux
cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=Release -DFORMWRIGHT_WERROR=ON \
  -DFORMWRIGHT_TESTS=ON -DFORMWRIGHT_BENCH=OFF >/dev/null
cmake --build "$linux" -j "$jobs" --target formwright-evolve wm_close

scripts/with-xvfb.sh tests/win32/run-under-wine.sh "$top/$cross" "$top/$linux"
