#!/usr/bin/env bash
# Serves build-web/ (made by scripts/build-web.sh) on this machine only and prints the
# page's address. Usage: scripts/serve-web.sh [PORT] (8000 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
if [[ ! -f build-web/formwright.html ]]; then
  echo "serve-web.sh: build-web/formwright.html is missing: run scripts/build-web.sh first" >&2
  exit 1
fi
echo "formwright: http://localhost:$port/formwright.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
