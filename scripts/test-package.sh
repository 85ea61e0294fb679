#!/usr/bin/env bash
# Builds the three .debs, checks them with lintian (no error, no warning), installs them
# with apt as a user would, and checks what is installed: formwright carries no MPI
# library, formwright-evolve --version, the man pages, the window program under a private
# X server showing its window and exiting 0 on Escape, formwright-islands' program on two
# MPI ranks, and python3-formwright's module giving formwright-evolve's dump. Meant for a
# fresh machine, as root or with sudo. Prints the installed sizes.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
# The packages built for the check name the check as their maintainer, unless told otherwise.
export DEBFULLNAME=${DEBFULLNAME:-formwright package check} DEBEMAIL=${DEBEMAIL:-package-check@example.org}
# The machine as it was before the build's packages came, for what apt would install on it.
bare=$(mktemp)
cp /var/lib/dpkg/status "$bare"
built=$(scripts/package.sh)
mapfile -t debs < <(grep '\.deb$' <<<"$built")
export DEBIAN_FRONTEND=noninteractive
# What the checks need, not the packages: lintian, man to find the pages, an X server and keys.
"${sudo[@]}" apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 \
  lintian man-db xvfb xauth xdotool >/dev/null
lintian --fail-on error,warning "${debs[@]}"
# What apt installs on the bare machine for formwright alone, and for both: packages and KiB.
bring() {
  local wanted
  mapfile -t wanted < <(apt-get install -s -qq -o Dir::State::status="$bare" "$@" 2>/dev/null |
    sed -n 's/^Inst \([^ ]*\) (\([^ ]*\) .*/\1=\2/p' | grep -v '^formwright')
  apt-cache show --no-all-versions "${wanted[@]}" 2>/dev/null | sed -n 's/^Installed-Size: //p' |
    awk -v count="${#wanted[@]}" '{ total += $1 } END { printf "%d packages, %d KiB", count, total }'
}
plain=$(grep '/formwright_' <<<"$built")
islands=$(grep '/formwright-islands_' <<<"$built")
python=$(grep '/python3-formwright_' <<<"$built")
echo "on a bare machine, formwright brings $(bring "$plain") besides itself;" \
  "with formwright-islands, $(bring "$plain" "$islands"); python3-formwright alone, $(bring "$python")"
"${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=300 "${debs[@]}" >/dev/null

cd /
if dpkg-query -W -f='${Depends}\n' formwright | grep -i mpi; then
  echo "test-package: formwright depends on an MPI library" >&2
  exit 1
fi
formwright-evolve --version
for page in formwright formwright-evolve formwright-evolve-mpi; do man -w "$page"; done
test -f /usr/share/applications/formwright.desktop
test -f /usr/share/icons/hicolor/48x48/apps/formwright.png
test -f /usr/share/doc/formwright/copyright
test -f /usr/share/doc/formwright-islands/changelog.gz

window_check() {
  formwright & program=$!
  xdotool search --sync --onlyvisible --classname morphbreeder >/dev/null
  sleep 1
  xdotool key Escape
  wait "$program"
}
export -f window_check
"$OLDPWD/scripts/with-xvfb.sh" bash -c window_check

# Islands as root need Open MPI's --allow-run-as-root; a machine with one core, --oversubscribe.
work=$(mktemp -d)
mpirun --allow-run-as-root --oversubscribe -n 2 formwright-evolve-mpi --islands --seed 1 --randomize \
  -g 20 --history "$work/history.csv"
test "$(grep -c '^20,' "$work/history.csv")" -eq 2
rm -r "$work"
if formwright-evolve --islands -g 1 2>/dev/null; then
  echo "test-package: formwright-evolve ran --islands without MPI" >&2
  exit 1
fi

# The Python module from the package: it imports, and a run gives formwright-evolve's dump.
work=$(mktemp -d)
formwright-evolve -q --seed 3 --randomize -g 25 --threads 2 --dump "$work/tool.txt"
/usr/bin/python3 -c 'import sys, formwright
run = formwright.Run(seed=3, randomize=True, threads=1)
run.step(25)
run.dump(sys.argv[1])' "$work/python.txt"
cmp "$work/tool.txt" "$work/python.txt"
rm -r "$work"

dpkg-query -W -f='installed size of ${Package}: ${Installed-Size} KiB\n' formwright formwright-islands \
  python3-formwright
echo "installed packages: all checks passed"
