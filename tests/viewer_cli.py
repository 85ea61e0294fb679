#!/usr/bin/env python3
"""The window program's command line, run without any display: --help and --version
answer, and a bad argument is refused with exit 2, all without trying to open a window
(which would fail here with exit 1). Usage: viewer_cli.py PATH-TO-formwright"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None

# Arguments, then a fragment the one-line complaint must contain.
BAD_ARGUMENTS = [
    (["--bogus"], "unknown option '--bogus'"),
    (["-x"], "unknown option '-x'"),
    (["stray"], "unexpected argument 'stray'"),
    (["--", "--windowed"], "unexpected argument '--windowed'"),
    (["--windowed", "800x600", "extra"], "unexpected argument 'extra'"),
    (["--windowed", "800"], "--windowed: '800' is not WxH"),
    (["--windowed=99x600"], "--windowed: '99x600' is not WxH with sides from 100 to 16384"),
    (["--windowed", "800x16385"], "--windowed: '800x16385' is not WxH"),
    (["--windowed", "800x600x2"], "--windowed: '800x600x2' is not WxH"),
    (["--windowed", "-800x600"], "--windowed: '-800x600' is not WxH"),
    (["--generations-per-frame"], "--generations-per-frame: needs a value"),
    (["--generations-per-frame", "0"], "--generations-per-frame: 0 is outside 1 to 100000"),
    (["--generations-per-frame", "100001"], "--generations-per-frame: 100001 is outside"),
    (["--generations-per-frame=2.5"], "--generations-per-frame: '2.5' is not a whole number"),
    (["--generations-per-frame", "99999999999"], "--generations-per-frame: 99999999999 is outside"),
    (["--seed", "4294967296"], "--seed: 4294967296 is outside 0 to 4294967295"),
    (["--load"], "--load: needs a value"),
    (["--snapshot="], "--snapshot: needs a value"),
    (["--size", "640x480"], "--size: needs --snapshot FILE"),
    # A single-value option given twice.
    (["--seed", "1", "--seed", "2"], "--seed: given more than once"),
    (["--load", "a.pop", "--load=b.pop"], "--load: given more than once"),
    (["--windowed", "--windowed", "640x480"], "--windowed: given more than once"),
    (["--snapshot", "a.png", "--size", "200x200", "--size", "300x300"], "--size: given more than once"),
    # What the snapshot does not use is refused with it, wherever it stands.
    (["--snapshot", "a.png", "--windowed"], "--windowed: cannot be used with --snapshot"),
    (["--save-on-exit", "s.pop", "--snapshot", "a.png"], "--save-on-exit: cannot be used with --snapshot"),
    (["--snapshot", "a.png", "--generations-per-frame", "9"], "--generations-per-frame: cannot be used with"),
    (["--snapshot", "a.png", "--load", "l.pop", "--seed", "4"], "--seed: cannot be used with --snapshot"),
]


def run(args):
    environment = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True, env=environment, timeout=60)


class CommandLine(unittest.TestCase):
    def test_bad_arguments_give_one_line_and_exit_2(self):
        for args, fragment in BAD_ARGUMENTS:
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, "")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith("formwright: "), lines[0])
                self.assertIn(fragment, lines[0])
                self.assertTrue(lines[0].endswith(". Try 'formwright --help' for more information."), lines[0])

    def test_help_lists_every_option(self):
        for args in (["--help"], ["-h"], ["--windowed", "--help"], ["--bogus", "--help"]):
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, "")
                self.assertTrue(result.stdout.startswith("Usage: formwright [OPTION]...\n"))
                for option in ("--windowed [WxH]", "--generations-per-frame N", "-h, --help", "-V, --version"):
                    self.assertIn(option, result.stdout)
                self.assertTrue(all(len(line) <= 80 for line in result.stdout.splitlines()))

    def test_version_names_version_copyright_and_licence(self):
        for args in (["--version"], ["-V"]):
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, "")
                self.assertRegex(result.stdout, r"^formwright \d+\.\d+\.\d+\nCopyright \(C\) \d{4} .*\nLicense MIT")

    def test_an_islands_file_is_refused_saying_what_it_holds(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "islands.pop")
            with open(path, "w") as f:
                json.dump({"format": "formwright-islands", "version": 1, "islands": [{}, {}, {}]}, f)
            for args in (["--load", path], ["--load", path, "--snapshot", os.path.join(work, "a.png")]):
                with self.subTest(args=args):
                    result = run(args)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    lines = result.stderr.splitlines()
                    self.assertEqual(len(lines), 1, result.stderr)
                    self.assertIn("an islands file, holding 3 islands' populations", lines[0])
                    self.assertIn("to load one, take it out", lines[0])
                    self.assertEqual(os.listdir(work), ["islands.pop"])

    def test_a_good_command_line_goes_on_to_open_the_window(self):
        result = run(["--windowed", "640x480", "--generations-per-frame", "5"])
        self.assertEqual(result.returncode, 1)
        self.assertIn("cannot open the display", result.stderr)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
