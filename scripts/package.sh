#!/usr/bin/env bash
# Builds the Debian package of both programs into build-package/: installs what is
# missing, builds without tests, and runs CPack. Prints the .deb's path.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DFORMWRIGHT_TESTS=OFF -DFORMWRIGHT_BENCH=OFF >/dev/null
cmake --build build-package -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"
(cd build-package && cpack -G DEB >/dev/null)
ls "$PWD"/build-package/formwright_*.deb
