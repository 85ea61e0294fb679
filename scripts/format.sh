#!/usr/bin/env bash
# Formats the C++ sources with clang-format (.clang-format) and the Python sources with
# black (pyproject.toml), then lints the Python with flake8 (.flake8). With --check it
# changes nothing and fails, naming the files, when one is not formatted or the linter
# objects. Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case ${1:-} in
  --check) check=true ;;
  '') ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

# Tracked files and new ones not ignored. The tables in geometry/data/ keep the layout
# tools/meshgen writes them in.
files() { git ls-files --cached --others --exclude-standard -- "$@"; }
mapfile -t cxx < <(files '*.cpp' '*.h' | grep -v '^geometry/data/')
mapfile -t python < <(files '*.py')

status=0
if $check; then
  for file in "${cxx[@]}"; do
    if ! clang-format "$file" | cmp -s - "$file"; then
      echo "not formatted: $file" >&2
      status=1
    fi
  done
  unformatted=$(black --check "${python[@]}" 2>&1 | sed -n 's/^would reformat //p' || true)
  for file in $unformatted; do
    echo "not formatted: $file" >&2
    status=1
  done
else
  clang-format -i "${cxx[@]}"
  black --quiet "${python[@]}"
fi
flake8 "${python[@]}" || status=1
exit $status
