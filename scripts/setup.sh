#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test, only those
# that are missing, without questions. Usage: scripts/setup.sh [build|test|win32|package|web]
# or scripts/setup.sh --list build
# (win32: also the MinGW-w64 cross compiler and Wine, for scripts/test-win32.sh;
# package: also what scripts/package.sh needs to make the .deb; web: also Emscripten and
# Chromium, for scripts/build-web.sh and the page's test)
set -euo pipefail

build_packages=(
  ca-certificates cmake g++ make pkg-config
  libglfw3-dev libx11-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libcli11-dev nlohmann-json3-dev libcairo2-dev libegl-dev libegl-mesa0 libpng-dev
  help2man librsvg2-bin
  libopenmpi-dev openmpi-bin
  pybind11-dev python3-dev python3-numpy
)
# iproute2: the islands-across-hosts test joins network namespaces with ip.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xkb-utils imagemagick libxtst-dev python3 python3-pil
  clang-format black flake8
  python3-pytest python3-matplotlib
  iproute2
)
# The Windows build: the cross compiler, GoogleTest's sources to cross-build it, Wine, and
# the monospaced face the Wine prefix gives for the program's font.
win32_packages=(
  g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-liberation
)

# The .debs are built by debhelper; their dependencies come from the binaries.
package_packages=(
  build-essential dpkg-dev debhelper dh-python file
)

# The web page: Emscripten builds it, Chromium runs its test, driven from Node by the
# packages in tests/web/package-lock.json (npm installs them there).
web_packages=(
  emscripten chromium
)

# --list build: the build packages one a line, for the Debian source's Build-Depends.
if [[ ${1:-} == --list ]]; then
  printf '%s\n' "${build_packages[@]}"
  exit 0
fi

wanted=("${build_packages[@]}")
case ${1:-build} in
  test) wanted+=("${test_packages[@]}") ;;
  win32) wanted+=("${test_packages[@]}" "${win32_packages[@]}") ;;
  package) wanted+=("${package_packages[@]}") ;;
  web) wanted+=("${web_packages[@]}") ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
# npm comes with Debian's package of that name, or with a Node installed from elsewhere,
# whose own npm Debian's would clash with.
if [[ ${1:-build} == web ]] && ! command -v npm >/dev/null; then
  missing+=(npm)
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq -o DPkg::Lock::Timeout=300
"${sudo[@]}" apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
