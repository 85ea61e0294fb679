#!/usr/bin/env bash
# Runs a command inside a private X server (Xvfb, 1024x768x24, Mesa's software renderer)
# that never resets when its last client leaves, so a client connecting then is not refused,
# on a free display number, and stops the server afterwards. Usage: with-xvfb.sh CMD...
set -euo pipefail

fdfile=$(mktemp)
exec 3>"$fdfile"
# Keys repeat only when held for 30 s: on a loaded machine a synthetic key's press and
# release can lie far apart, and a repeat would run a toggling command twice.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -ardelay 30000 -arinterval 30 >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fdfile"' EXIT

for _ in $(seq 100); do
  [[ -s $fdfile ]] && break
  kill -0 "$server" 2>/dev/null || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -s $fdfile ]] || { echo "with-xvfb: Xvfb gave no display number" >&2; exit 1; }
exec 3>&-

export DISPLAY=":$(head -n1 "$fdfile")"
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
