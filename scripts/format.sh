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

for tool in clang-format black flake8; do
  if ! command -v "$tool" >/dev/null; then
    echo "format.sh: $tool is not installed (scripts/setup.sh test installs it)" >&2
    exit 2
  fi
done

# In a git checkout, the tracked files and new ones not ignored; elsewhere (a tarball, no
# git) every file but the build folders. The tables in geometry/data/ keep the layout
# tools/meshgen writes them in.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  listing=$(git ls-files --cached --others --exclude-standard)
else
  listing=$(find . \( -path './build*' -o -path './.git' \) -prune -o -type f -print | sed 's|^\./||' | sort)
fi
mapfile -t cxx < <(grep -E '\.(cpp|h)$' <<<"$listing" | grep -v '^geometry/data/')
mapfile -t python < <(grep -E '\.py$' <<<"$listing")
if [[ ${#cxx[@]} -eq 0 || ${#python[@]} -eq 0 ]]; then
  echo "format.sh: found no C++ or no Python sources to check" >&2
  exit 2
fi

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
