#!/usr/bin/env bash
# Builds the web page (scripts/build-web.sh) and tests it in headless Chromium against
# the native programs of build/, which scripts/test.sh has built. Node's packages come
# from tests/web/package-lock.json. Usage: scripts/test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

scripts/build-web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
cd tests/web
FORMWRIGHT_WEB=$top/build-web FORMWRIGHT_BUILD=$top/build node --test
