#!/usr/bin/env bash
# Builds the Debian packages into build-package/: formwright (both programs, without MPI),
# formwright-islands (formwright-evolve-mpi on Open MPI) and python3-formwright (the
# Python module). Installs what is missing, copies the tree with packaging/debian/ as its
# debian/ folder and runs dpkg-buildpackage.
# The Maintainer field names whoever builds: DEBFULLNAME and DEBEMAIL, as Debian's own
# tools read them. Prints the paths of the three .deb files.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${DEBEMAIL:-} ]]; then
  echo "package.sh: set DEBEMAIL (and DEBFULLNAME) to the address that answers for the package:" \
    "it becomes its Maintainer field" >&2
  exit 2
fi
name=${DEBFULLNAME:-$(getent passwd "$(id -un)" | cut -d: -f5 | cut -d, -f1)}
maintainer="${name:-$(id -un)} <$DEBEMAIL>"

scripts/setup.sh package >&2  # stdout is for the paths of the packages
version=$(sed -n 's/^project(formwright VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=$PWD/build-package
source=$out/formwright-$version
rm -rf "$out"
mkdir -p "$source"
tar -c --exclude='./build*' --exclude=./.git . | tar -x -C "$source"
cp -r packaging/debian "$source/debian"
build_depends=$(scripts/setup.sh --list build | paste -sd, | sed 's/,/, /g')
sed -e "s|@MAINTAINER@|$maintainer|" -e "s|@BUILD_DEPENDS@|$build_depends|" \
  packaging/debian/control.in >"$source/debian/control"
rm "$source/debian/control.in"
cat >"$source/debian/changelog" <<END
formwright ($version) unstable; urgency=medium

  * Version $version, built from the formwright source tree; README.md says what
    it does and how.

 -- $maintainer  $(date -R)
END

# Debug symbol packages are of no use beside a locally built package; up to 8 jobs.
options="noautodbgsym parallel=$(($(nproc) < 8 ? $(nproc) : 8))"
if ! (cd "$source" && DEB_BUILD_OPTIONS=$options dpkg-buildpackage -b -us -uc >"$out/build.log" 2>&1); then
  tail -n 30 "$out/build.log" >&2
  echo "package.sh: dpkg-buildpackage failed; the whole log is build-package/build.log" >&2
  exit 1
fi
ls "$out"/formwright_"$version"_*.deb "$out"/formwright-islands_"$version"_*.deb \
  "$out"/python3-formwright_"$version"_*.deb
