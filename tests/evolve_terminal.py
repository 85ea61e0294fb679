#!/usr/bin/env python3
"""formwright-evolve on a terminal: the progress line fits the terminal's width, also after
the terminal is resized, --quiet turns it off, usage errors say where help is, and a run
that cannot move says so once. Usage: evolve_terminal.py PATH-TO-formwright-evolve"""

import fcntl
import os
import pty
import re
import struct
import subprocess
import sys
import termios
import time
import unittest

PROGRAM = None
SUFFIX = ". Try 'formwright-evolve --help' for more information."
STUCK = "formwright-evolve: the population starts all zero and these operators cannot move it"


def setwidth(fd, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))


def runonterminal(args, columns, resize=None, term="xterm"):
    """stderr of a run whose stderr is a terminal of the given width and kind; resize=(seconds,
    columns) narrows it while the run goes on. Returns the text the terminal received."""
    controller, terminal = pty.openpty()
    setwidth(terminal, columns)
    process = subprocess.Popen(
        [PROGRAM, *args], stdout=subprocess.DEVNULL, stderr=terminal, env=dict(os.environ, TERM=term)
    )
    os.close(terminal)
    received = b""
    started = time.monotonic()
    while True:
        if resize and time.monotonic() - started > resize[0]:
            setwidth(controller, resize[1])
            os.kill(process.pid, 28)  # SIGWINCH, as the terminal would send
            received += b"\x00"  # marks where the resize happened
            resize = None
        try:
            chunk = os.read(controller, 65536)
        except OSError:
            break
        if not chunk:
            break
        received += chunk
    process.wait(timeout=120)
    os.close(controller)
    return received.decode()


def drawnlines(text):
    """Each progress line as drawn: the text between a carriage return and the erase."""
    return re.findall(r"\r([^\r\n\x1b]*)\x1b\[K", text)


class Progress(unittest.TestCase):
    def test_lines_fit_the_width_and_show_elapsed_and_eta(self):
        for columns in (120, 80, 50, 30):
            with self.subTest(columns=columns):
                text = runonterminal(["-g", "1500", "-r", "-s", "1"], columns)
                lines = [line for line in drawnlines(text) if line]
                self.assertTrue(lines)
                for line in lines:
                    self.assertLessEqual(len(line), columns - 1, line)
                final = {
                    120: r"^generation 1500/1500 \[#{20}\] 100%  best 0\.\d{8} .* elapsed 0:\d\d  ETA 0:00$",
                    80: r"^generation 1500/1500 100%  best 0\.\d{8} .* elapsed 0:\d\d  ETA 0:00$",
                    50: r"^gen 1500/1500 \[#+\] 100% 0:\d\d ETA 0:00$",
                    30: r"^1500/1500 .*ETA 0:00$",
                }
                self.assertRegex(lines[-1], final[columns])

    def test_a_resized_terminal_gets_lines_of_its_new_width(self):
        text = runonterminal(["-g", "5000", "-r", "-s", "1"], 100, resize=(0.5, 40))
        before, _, after = text.partition("\x00")
        wide, narrow = drawnlines(before), [line for line in drawnlines(after) if line]
        self.assertTrue(narrow, "no progress after the resize")
        self.assertTrue(any(len(line) > 40 for line in wide), wide[-1:])
        for line in narrow[1:]:
            self.assertLessEqual(len(line), 39, line)

    def test_quiet_draws_nothing(self):
        self.assertEqual(runonterminal(["-g", "300", "-r", "-s", "1", "--quiet"], 80), "")

    def test_a_dumb_terminal_gets_plain_lines(self):
        text = runonterminal(["-g", "300", "-r", "-s", "1", "--progress"], 80, term="dumb")
        self.assertNotIn("\x1b", text)
        self.assertRegex(text, plain(300, 300))


def plain(done, total):
    """A plain line as a log keeps it: generation done/total, percent, best, speed, times."""
    return (
        r"formwright-evolve: generation %s/%s \(\d+%%\), best 0\.\d{8}, \d+ gen/s, elapsed \d+:\d\d, ETA [0-9:?]+\r?\n"
        % (
            done,
            total,
        )
    )


class PlainProgress(unittest.TestCase):
    def test_redirected_stderr_gets_a_line_every_few_seconds(self):
        process = subprocess.Popen(
            [PROGRAM, "-s", "1", "-r", "-g", "100000000", "--threads", "1"],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            text=True,
        )
        try:
            started = time.monotonic()
            seed = process.stderr.readline()
            line = process.stderr.readline()
            waited = time.monotonic() - started
            process.send_signal(2)
            rest = process.communicate(timeout=60)[1]
        finally:
            if process.poll() is None:
                process.kill()
        self.assertEqual(seed, "formwright-evolve: seed 1\n")
        self.assertRegex(line, "^" + plain(r"\d+", 100000000))
        self.assertGreater(waited, 4.5)
        self.assertNotIn("\x1b", line + rest)
        self.assertNotIn("\r", line + rest)

    def test_progress_writes_the_first_and_last_and_quiet_nothing(self):
        for args, expected in [(["--progress"], 3), (["--quiet"], 0), ([], 0)]:
            with self.subTest(args=args):
                result = subprocess.run(
                    [PROGRAM, "-s", "1", "-r", "-g", "50", *args], capture_output=True, text=True, timeout=60
                )
                self.assertEqual(result.returncode, 0, result.stderr)
                lines = result.stderr.splitlines(keepends=True)
                self.assertEqual(len(lines), expected, result.stderr)
                if expected:
                    self.assertEqual(lines[0], "formwright-evolve: seed 1\n")
                    self.assertEqual(
                        lines[1], "formwright-evolve: generation 0/50 (0%), 0 gen/s, elapsed 0:00, ETA ?\n"
                    )
                    self.assertRegex(lines[2], "^" + plain(50, 50) + "$")


class Messages(unittest.TestCase):
    def test_usage_errors_end_with_where_help_is(self):
        for args in (["--foo"], ["stray"], ["-g", "abc"], ["--offset"]):
            with self.subTest(args=args):
                result = subprocess.run([PROGRAM, *args], capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 2)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].endswith(SUFFIX), lines[0])

    def test_a_run_that_cannot_move_says_so_once(self):
        cases = [
            ([], True),
            (["--cross", "swap"], True),
            (["--mutate", "depth", "--mutation", "0"], True),
            (["--randomize"], False),
            (["--mutate", "depth"], False),
            (["--generations", "0"], False),
        ]
        for args, stuck in cases:
            with self.subTest(args=args):
                result = subprocess.run(
                    [PROGRAM, "-g", "20", *args] if "--generations" not in args else [PROGRAM, *args],
                    capture_output=True,
                    text=True,
                    timeout=60,
                )
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr.count(STUCK), 1 if stuck else 0, result.stderr)
                if stuck:
                    self.assertIn("--randomize", result.stderr)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
