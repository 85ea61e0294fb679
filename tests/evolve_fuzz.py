#!/usr/bin/env python3
"""formwright-evolve --load over damaged files, end to end: a seeded sample of mutants of a
saved run (with its checksum and without), and paths that are no file to read (a FIFO with
no writer, a directory, a file past the size bound). Each is refused at once with exit 2,
one line and no output written, or taken, in which case what the run saves loads again.
Usage: evolve_fuzz.py PATH-TO-formwright-evolve"""

import os
import random
import re
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
MUTANTS = 24


def evolve(args):
    return subprocess.run([PROGRAM, "-q"] + args, capture_output=True, timeout=60)


def mutate(text, rng):
    at = rng.randrange(len(text))
    kind = rng.randrange(4)
    if kind == 0:
        return text[:at] + bytes([text[at] ^ (1 << rng.randrange(8))]) + text[at + 1 :]
    if kind == 1:
        return text[:at]
    if kind == 2:
        return text[:at] + bytes(rng.randrange(256) for _ in range(rng.randrange(1, 8))) + text[at:]
    return text[:at] + text[at + rng.randrange(1, 64) :]


class Loads(unittest.TestCase):
    def expect_refused(self, result, out):
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertTrue(result.stderr.startswith(b"formwright-evolve: --load: "), result.stderr)
        self.assertFalse(os.path.exists(out), "a refused file wrote an output")

    def test_mutants_are_refused_or_taken_whole(self):
        rng = random.Random(26)
        with tempfile.TemporaryDirectory() as work:
            good = os.path.join(work, "good.pop")
            self.assertEqual(evolve(["-s", "6", "-r", "-g", "3", "--save", good]).returncode, 0)
            with open(good, "rb") as f:
                summed = f.read()
            plain = re.sub(rb'^\{"checksum":"crc32c:[0-9a-f]{8}",', b"{", summed)
            for k in range(MUTANTS):
                base = summed if k % 2 else plain
                with self.subTest(mutant=k, checksum=base is summed):
                    mutant = mutate(base, rng)
                    path = os.path.join(work, "mutant.pop")
                    with open(path, "wb") as f:
                        f.write(mutant)
                    out = os.path.join(work, "out.pop")
                    result = evolve(["--load", path, "-g", "1", "--save", out])
                    if result.returncode == 2:
                        self.expect_refused(result, out)
                        continue
                    self.assertEqual(result.returncode, 0, result.stderr)
                    if base is summed:
                        self.assertEqual(mutant.rstrip(), summed.rstrip(), "damage under a checksum was taken")
                    self.assertEqual(evolve(["--load", out, "-g", "0"]).returncode, 0)
                    os.remove(out)

    def test_what_is_no_file_to_read_is_refused_at_once(self):
        with tempfile.TemporaryDirectory() as work:
            fifo = os.path.join(work, "fifo")
            os.mkfifo(fifo)
            large = os.path.join(work, "large.pop")
            with open(large, "wb") as f:
                f.truncate(64 << 20)
            out = os.path.join(work, "out.pop")
            for path in (fifo, work, large, "/dev/zero"):
                with self.subTest(path=path):
                    self.expect_refused(evolve(["--load", path, "-g", "1", "--save", out]), out)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
