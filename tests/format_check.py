#!/usr/bin/env python3
"""scripts/format.sh --check on a tree that is not a git checkout, as an unpacked tarball
is: a formatted tree passes, and a misformatted C++ or Python file fails it by name.
Usage: format_check.py PATH-TO-SOURCE-TREE"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
# The script and the settings it reads, and one formatted source of each language.
KEPT = ["scripts/format.sh", ".clang-format", ".flake8", "pyproject.toml", "engine/random.cpp", "tests/format_check.py"]


class FormatCheckWithoutGit(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp()
        for path in KEPT:
            os.makedirs(os.path.join(self.tree, os.path.dirname(path)), exist_ok=True)
            shutil.copy2(os.path.join(SOURCE, path), os.path.join(self.tree, path))
        # No git at all: the folder holding the tree is no checkout either.
        self.environment = dict(os.environ, GIT_CEILING_DIRECTORIES=os.path.dirname(self.tree))

    def tearDown(self):
        shutil.rmtree(self.tree)

    def check(self):
        return subprocess.run(
            [os.path.join(self.tree, "scripts/format.sh"), "--check"],
            env=self.environment,
            capture_output=True,
            text=True,
            timeout=120,
        )

    def test_formatted_tree_passes(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_misformatted_file_fails_by_name(self):
        for path, text in [("engine/random.cpp", "int   spaced ;\n"), ("tests/format_check.py", "x=[ 1 ]\n")]:
            with self.subTest(path=path):
                with open(os.path.join(self.tree, path)) as f:
                    formatted = f.read()
                with open(os.path.join(self.tree, path), "a") as f:
                    f.write(text)
                result = self.check()
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("not formatted: " + path, result.stderr)
                with open(os.path.join(self.tree, path), "w") as f:
                    f.write(formatted)


if __name__ == "__main__":
    SOURCE = sys.argv.pop(1)
    unittest.main()
