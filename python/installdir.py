"""Prints where packages of the installation prefix given go, relative to it: the folder
the running interpreter reads for that prefix (the user's site-packages under ~/.local,
Debian's dist-packages, or site-packages)."""

import os
import site
import sys
import sysconfig


def installdir(prefix):
    prefix = prefix.rstrip("/") or "/"
    if os.path.realpath(prefix) == os.path.realpath(site.getuserbase()):
        return os.path.relpath(site.getusersitepackages(), site.getuserbase())
    schemes = sysconfig.get_scheme_names()
    version = "{}.{}".format(*sys.version_info[:2])
    if "deb_system" in schemes:
        if prefix == "/usr":
            return "lib/python3/dist-packages"
        return f"lib/python{version}/dist-packages"
    platlib = sysconfig.get_path("platlib", vars={"base": prefix, "platbase": prefix})
    return os.path.relpath(platlib, prefix) if platlib.startswith(prefix) else platlib


if __name__ == "__main__":
    print(installdir(sys.argv[1]))
