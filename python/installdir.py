"""Prints where packages of the installation prefix given go, relative to it: the folder
the running interpreter reads for that prefix (Debian's dist-packages, or site-packages)."""

import sys
import sysconfig


def installdir(prefix):
    schemes = sysconfig.get_scheme_names()
    version = "{}.{}".format(*sys.version_info[:2])
    if "deb_system" in schemes:
        if prefix.rstrip("/") == "/usr":
            return "lib/python3/dist-packages"
        return f"lib/python{version}/dist-packages"
    platlib = sysconfig.get_path("platlib", vars={"base": prefix, "platbase": prefix})
    return platlib[len(prefix.rstrip("/")) + 1 :] if platlib.startswith(prefix) else platlib


if __name__ == "__main__":
    print(installdir(sys.argv[1]))
