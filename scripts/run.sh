#!/usr/bin/env bash
# Checks for a display, installs what is missing, builds both programs into build/, and
# starts the window program in the caller's working directory (key D writes ga.txt
# there). Arguments go to the program, e.g. scripts/run.sh --windowed.
set -euo pipefail
here=$PWD
top=$(cd "$(dirname "$0")/.." && pwd)

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run.sh: no display: start it from a desktop session (DISPLAY is not set)" >&2
  exit 1
fi
"$top/scripts/setup.sh" build
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target formwright formwright-evolve
cd "$here"
exec "$top/build/formwright" "$@"
