#!/usr/bin/env bash
# Runs the README's shell blocks (```sh) as written, in order, each in a fresh bash from
# the top of the tree, and stops at the first that fails. A block whose line before is a
# comment "<!-- not run by scripts/test-readme.sh: why -->" is left out. Meant for a
# fresh Debian 12, as root or as a user with sudo, so the README cannot drift from what
# works there. Usage: scripts/test-readme.sh [--as-user] [README]
set -euo pipefail
cd "$(dirname "$0")/.."

# --as-user, as root: the same as a new user with sudo, on a copy of the tree in its home.
if [[ ${1:-} == --as-user ]]; then
  shift
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq -o DPkg::Lock::Timeout=300
  apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 sudo >/dev/null
  id readme >/dev/null 2>&1 || useradd --create-home --shell /bin/bash readme
  echo 'readme ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/readme
  tar -c --exclude='./build*' . | sudo -u readme tar -x -C ~readme --one-top-level=project
  exec sudo -u readme -H bash -c 'cd ~/project && scripts/test-readme.sh "$@"' readme "$@"
fi
readme=${1:-README.md}

blocks=$(mktemp -d)
trap 'rm -rf "$blocks"' EXIT
# One file per block, named by its number; a left-out block gets a .skip beside it.
awk -v dir="$blocks" '
  /^```sh$/ { n++; file = sprintf("%s/%03d", dir, n); inside = 1; printf "" > file
              if (previous ~ /^<!-- not run by scripts\/test-readme.sh/) print previous > (file ".skip")
              next }
  inside && /^```$/ { inside = 0; close(file); next }
  inside { print > file; next }
  NF { previous = $0 }
' "$readme"

ran=0
for block in "$blocks"/[0-9][0-9][0-9]; do
  if [[ -e $block.skip ]]; then
    echo "readme: left out: $(head -n1 "$block")"
    continue
  fi
  echo "readme: running: $(head -n1 "$block")"
  if ! bash -euo pipefail "$block"; then
    echo "readme: this block failed:" >&2
    cat "$block" >&2
    exit 1
  fi
  ran=$((ran + 1))
done
[[ $ran -gt 0 ]] || { echo "readme: no shell block found in $readme" >&2; exit 1; }
echo "readme: $ran blocks ran as written"
