#!/usr/bin/env bash
# Builds the .deb, installs it with apt as a user would, and checks the installed programs:
# formwright-evolve --version, the man page, and the window program under a private X
# server showing its window and exiting 0 on Escape. Meant for a fresh machine, as root
# or with sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
deb=$(scripts/package.sh | tail -n1)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" >/dev/null
# What the checks need, not the package: man to find the page, an X server and keys.
"${sudo[@]}" apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 \
  man-db xvfb xauth xdotool >/dev/null

cd /
formwright-evolve --version
man -w formwright
man -w formwright-evolve
test -f /usr/share/applications/formwright.desktop
test -f /usr/share/icons/hicolor/48x48/apps/formwright.png
test -f /usr/share/doc/formwright/LICENSE

window_check() {
  formwright & program=$!
  xdotool search --sync --onlyvisible --classname morphbreeder >/dev/null
  sleep 1
  xdotool key Escape
  wait "$program"
}
export -f window_check
"$OLDPWD/scripts/with-xvfb.sh" bash -c window_check
echo "installed package: all checks passed"
