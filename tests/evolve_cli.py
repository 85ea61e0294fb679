#!/usr/bin/env python3
"""The command line of formwright-evolve: bad input refused before any work, help and
version, byte-identical outputs across runs and thread counts, and progress only on a
terminal. Usage: evolve_cli.py PATH-TO-formwright-evolve"""

import os
import pty
import re
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None

# Arguments, then a fragment the one-line complaint must contain. {dump}, {history} and
# {dir} stand for the existing outputs every case also names, and for the work directory.
BAD_ARGUMENTS = [
    (["--foo"], "unknown option '--foo'"),
    (["-x"], "unknown option '-x'"),
    (["stray"], "unexpected argument 'stray'"),
    (["--", "-g"], "unexpected argument '-g'"),
    (["--generations", "-5"], "--generations: -5 is outside 0 to 2147483647"),
    (["--generations", "abc"], "--generations: 'abc' is not a whole number"),
    (["-g", "1.5"], "--generations: '1.5' is not a whole number"),
    (["--generations=2147483648"], "--generations: 2147483648 is outside"),
    (["--seed", "-1"], "--seed: -1 is outside 0 to 4294967295"),
    (["--seed", "4294967296"], "--seed: 4294967296 is outside"),
    (["--mutation", "101"], "--mutation: 101 is outside 0 to 100"),
    (["-m", "-1"], "--mutation: -1 is outside 0 to 100"),
    (["--mutation", "40%"], "--mutation: '40%' is not a whole number"),
    (["--angle-factor", "1.01"], "--angle-factor: 1.01 is outside 0 to 1"),
    (["-a", "-0.1"], "--angle-factor: -0.1 is outside 0 to 1"),
    (["--offset", "nan"], "--offset: 'nan' is not a finite number"),
    (["--offset", "inf"], "--offset: 'inf' is not a finite number"),
    (["--offset", "1e999"], "--offset: '1e999' is out of range"),
    (["--offset", "0.1x"], "--offset: '0.1x' is not a number"),
    (["--offset"], "--offset: needs a value"),
    (["--offset="], "--offset: needs a value"),
    (["--cross", "both"], "--cross: 'both' is not swap or blend"),
    (["--mutate", "Simple"], "--mutate: 'Simple' is not simple or depth"),
    (["--threads", "0"], "--threads: 0 is outside 1 to 1000"),
    (["-t", "1001"], "--threads: 1001 is outside 1 to 1000"),
    (["--threads", "Auto"], "--threads: 'Auto' is not a whole number"),
    (["--randomize=maybe"], "--randomize"),
    (["--obj-all"], "--obj-all: needs --obj FILE"),
    (["--obj", "{dir}/missing/best.obj"], "--obj: cannot write '{dir}/missing/best.obj'"),
    (["--obj", "{dir}"], "--obj: '{dir}' is a directory"),
    (["--obj", "{dump}"], "--obj: '{dump}' is also the file of --dump"),
    (["--history", "{dir}/./dump.txt"], "--history: '{dir}/./dump.txt' is also the file of --dump"),
    (["--obj", "{dir}/missing/best.obj"], "No such file or directory"),
    (["--save", "{history}"], "--save: '{history}' is also the file of --history"),
    (["--length-factor", "1.5"], "--length-factor: 1.5 is outside 0 to 1"),
    (["--history-every", "0"], "--history-every: 0 is outside 1 to 2147483647"),
    (["--checkpoint-every", "10"], "--checkpoint-every: needs --checkpoint FILE"),
    (["--checkpoint", "{dir}/c.pop", "--checkpoint-every", "0"], "--checkpoint-every: 0 is outside 1 to 2147483647"),
    (["--checkpoint", "{dir}/c.pop", "--checkpoint-every", "5x"], "--checkpoint-every: '5x' is not a number of"),
    (["--checkpoint", "{dir}/c.pop", "--checkpoint-every", "0s"], "--checkpoint-every: 0s is not above 0"),
    (["--checkpoint", "{dir}/c.pop", "--checkpoint-every", "8d"], "--checkpoint-every: '8d' is not a number of"),
    (["--checkpoint", "{dir}/c.pop", "--checkpoint-every", "169h"], "169h is not above 0 and at most a week"),
    (["--plot-range", "0:1"], "--plot-range: needs --plot FILE"),
    (["--plot-generations", "5:"], "--plot-generations: needs --plot FILE"),
    (["--plot", "{dir}/p.png", "--plot-range", "1:0"], "--plot-range: 1:0: LO is not below HI"),
    (["--plot", "{dir}/p.png", "--plot-range", "0..1"], "--plot-range: '0..1' is not LO:HI"),
    (["--plot", "{dir}/p.png", "--plot-range", "0:inf"], "--plot-range: '0:inf' is not LO:HI"),
    (["--plot", "{dir}/p.png", "--plot-generations", ":"], "--plot-generations: ':' is not A:B, A: or :B"),
    (["--plot", "{dir}/p.png", "--plot-generations", "9:3"], "--plot-generations: 9:3: A is not below B"),
    (["--plot", "{dir}/p.png", "--plot-generations", "-1:"], "--plot-generations: '-1:' is not A:B"),
    (["--progress", "--quiet"], "--progress: not with --quiet"),
    (["--load", "{dir}/none.pop"], "--load: cannot read '{dir}/none.pop': No such file or directory"),
    (["--load", "{dump}"], "--load: '{dump}': not a population file"),
]


def run(args, **kwargs):
    return subprocess.run([PROGRAM] + args, capture_output=True, text=True, timeout=120, **kwargs)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Arguments(unittest.TestCase):
    def test_bad_arguments_exit_2_before_any_work(self):
        with tempfile.TemporaryDirectory() as work:
            dump = os.path.join(work, "dump.txt")
            history = os.path.join(work, "history.csv")
            names = {"dir": work, "dump": dump, "history": history}
            for args, fragment in BAD_ARGUMENTS:
                args = [a.format(**names) for a in args]
                with self.subTest(args=args):
                    for path in (dump, history):
                        with open(path, "w") as f:
                            f.write("before\n")
                    # The case's own arguments come last, so they override these.
                    result = run(["--generations", "5", "--dump", dump, "--history", history] + args)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertEqual(result.stdout, "")
                    lines = result.stderr.splitlines()
                    self.assertEqual(len(lines), 1, result.stderr)
                    self.assertTrue(lines[0].startswith("formwright-evolve: "), lines[0])
                    self.assertIn(fragment.format(**names), lines[0])
                    for path in (dump, history):
                        self.assertEqual(read(path), b"before\n")
                    self.assertEqual(sorted(os.listdir(work)), ["dump.txt", "history.csv"])

    def test_help_and_version_print_to_stdout(self):
        for args in (["--help"], ["-h"], ["--help", "--generations", "-5"]):
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr, "")
                self.assertTrue(result.stdout.startswith("Usage: formwright-evolve [OPTION]..."))
                self.assertIn(
                    "Order of work: seed the generator, apply the settings, randomize if asked,", result.stdout
                )
        for args in (["--version"], ["-V"]):
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr, "")
                self.assertRegex(
                    result.stdout, r"^formwright-evolve \d+\.\d+\.\d+\nCopyright \(C\) \d{4} .*\nLicense MIT"
                )


class Determinism(unittest.TestCase):
    SETTINGS = [
        "--randomize",
        "--generations",
        "300",
        "--offset",
        "0.11",
        "--mutation",
        "60",
        "--angle-factor",
        "0.4",
        "--cross",
        "swap",
        "--mutate",
        "depth",
    ]

    def outputs(self, work, name, args):
        paths = [os.path.join(work, name + suffix) for suffix in (".txt", ".csv", ".obj")]
        # --quiet: on a loaded machine a run may outlast the first progress line.
        result = run(args + ["--quiet", "--dump", paths[0], "--history", paths[1], "--obj", paths[2], "--obj-all"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        self.assertEqual(len(result.stdout.splitlines()), 1)
        return [read(path) for path in paths], result.stdout

    def test_same_seed_same_bytes_whatever_the_threads(self):
        with tempfile.TemporaryDirectory() as work:
            first, _ = self.outputs(work, "first", ["--seed", "4242", "--threads", "1"] + self.SETTINGS)
            again, _ = self.outputs(work, "again", ["--seed", "4242", "--threads", "1"] + self.SETTINGS)
            threads = str(min(4, len(os.sched_getaffinity(0))))
            threaded, _ = self.outputs(work, "threaded", ["--seed", "4242", "--threads", threads] + self.SETTINGS)
            auto, _ = self.outputs(work, "auto", ["--seed", "4242", "--threads", "auto"] + self.SETTINGS)
            other, _ = self.outputs(work, "other", ["--seed", "4243", "--threads", "1"] + self.SETTINGS)
            for kind, a, b, c, d, e in zip(("dump", "history", "obj"), first, again, threaded, other, auto):
                with self.subTest(output=kind):
                    self.assertGreater(len(a), 0)
                    self.assertEqual(a, b)
                    self.assertEqual(a, c)
                    self.assertEqual(a, e)
                    self.assertNotEqual(a, d)

    def test_more_threads_than_processors_said_once(self):
        # Confined to one processor, the run says so once and goes on with one thread.
        result = subprocess.run(
            [PROGRAM, "--seed", "1", "--randomize", "--generations", "20", "--threads", "3"],
            capture_output=True,
            text=True,
            timeout=120,
            preexec_fn=lambda: os.sched_setaffinity(0, {min(os.sched_getaffinity(0))}),
        )
        self.assertEqual(result.returncode, 0, result.stderr)
        said = "formwright-evolve: --threads 3: this process may run on 1 processor; 1 thread\n"
        self.assertEqual(result.stderr, said)
        self.assertRegex(result.stdout, r"^seed 1: 20 generations in ")

    def test_printed_seed_repeats_a_clock_seeded_run(self):
        with tempfile.TemporaryDirectory() as work:
            clocked, summary = self.outputs(work, "clocked", self.SETTINGS)
            seed = re.match(r"seed (\d+): 300 generations in ", summary)
            self.assertIsNotNone(seed, summary)
            repeated, _ = self.outputs(work, "repeated", ["--seed", seed.group(1)] + self.SETTINGS)
            self.assertEqual(clocked, repeated)


class Terminal(unittest.TestCase):
    def test_progress_only_on_a_terminal(self):
        controller, terminal = pty.openpty()
        try:
            process = subprocess.Popen(
                [PROGRAM, "--seed", "1", "--randomize", "--generations", "200"],
                stdout=subprocess.PIPE,
                stderr=terminal,
                env=dict(os.environ, TERM="xterm"),
                text=True,
            )
            os.close(terminal)
            terminal = -1
            shown = b""
            while True:
                try:
                    chunk = os.read(controller, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                shown += chunk
            stdout, _ = process.communicate(timeout=120)
        finally:
            if terminal >= 0:
                os.close(terminal)
            os.close(controller)
        self.assertEqual(process.returncode, 0)
        self.assertIn(b"formwright-evolve: seed 1", shown)
        self.assertRegex(shown, rb"generation 200/200 (\[#+\] )?100%")
        self.assertIn(b"gen/s", shown)
        self.assertRegex(stdout, r"^seed 1: 200 generations in ")
        self.assertNotIn("generation 200/200", stdout)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
