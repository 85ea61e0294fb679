#!/usr/bin/env bash
# Runs the Windows build's tests under Wine on the X server in DISPLAY, in a prefix of
# the build directory's own, initialised once per run.
# Usage: run-under-wine.sh CROSS-BUILD-DIR LINUX-BUILD-DIR
set -euo pipefail
cross=$1
linux=$2
here=$(cd "$(dirname "$0")" && pwd)

export WINEPREFIX=$cross/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT

timeout 300 wine wineboot -i
# Wine has no Lucida Console; without this GDI would give a proportional face.
timeout 60 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
  /v 'Lucida Console' /t REG_SZ /d 'Liberation Mono' /f >/dev/null

status=0
work=$(mktemp -d)
for tests in engine_tests formats_tests; do
  (cd "$work" && timeout 600 wine "$cross/tests/$tests.exe" --gtest_brief=1) || status=1
done
rm -rf "$work"

timeout 900 /usr/bin/python3 "$here/wine_e2e.py" "$cross/formwright.exe" "$cross/tests/findwindow.exe" \
  "$linux/tests/wm_close" "$linux/formwright-evolve" || status=1
exit $status
