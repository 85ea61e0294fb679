#!/usr/bin/env python3
"""Runs kept and resumed with formwright-evolve: a run saved and continued equals the
unbroken one, damaged population files are refused, the README's Python reader works,
and every output says what made it. Usage: evolve_runs.py PATH-TO-formwright-evolve README"""

import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None
README = None


def run(args):
    return subprocess.run([PROGRAM] + args, capture_output=True, text=True, timeout=300)


def ok(args):
    result = run(args)
    assert result.returncode == 0, result.stderr
    return result


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Resume(unittest.TestCase):
    def test_saved_and_continued_equals_unbroken(self):
        for threads in ("1", "4"):
            with self.subTest(threads=threads), tempfile.TemporaryDirectory() as work:
                p = lambda name: os.path.join(work, name)  # noqa: E731
                common = ["--threads", threads]
                ok(
                    common
                    + [
                        "-s",
                        "31",
                        "-r",
                        "-g",
                        "10000",
                        "--mutate",
                        "depth",
                        "--cross",
                        "swap",
                        "--dump",
                        p("whole.txt"),
                        "--save",
                        p("whole.pop"),
                        "--history",
                        p("whole.csv"),
                    ]
                )
                ok(
                    common
                    + [
                        "-s",
                        "31",
                        "-r",
                        "-g",
                        "4000",
                        "--mutate",
                        "depth",
                        "--cross",
                        "swap",
                        "--save",
                        p("half.pop"),
                        "--history",
                        p("first.csv"),
                    ]
                )
                ok(
                    common
                    + [
                        "--load",
                        p("half.pop"),
                        "-g",
                        "6000",
                        "--dump",
                        p("resumed.txt"),
                        "--save",
                        p("resumed.pop"),
                        "--history",
                        p("second.csv"),
                    ]
                )
                self.assertEqual(read(p("whole.txt")), read(p("resumed.txt")))
                self.assertEqual(read(p("whole.pop")), read(p("resumed.pop")))
                whole = read(p("whole.csv")).splitlines()
                first = read(p("first.csv")).splitlines()
                second = read(p("second.csv")).splitlines()
                self.assertEqual(first[0], second[0])
                # The resumed history starts with a row for generation 4000, as the first ends.
                self.assertEqual(first[-1], second[1])
                self.assertEqual(whole, first + second[2:])
                self.assertTrue(second[1].startswith(b"4000,"))

    def test_loaded_settings_hold_unless_given(self):
        with tempfile.TemporaryDirectory() as work:
            saved = os.path.join(work, "run.pop")
            ok(
                [
                    "-s",
                    "2",
                    "-g",
                    "3",
                    "--mutation",
                    "70",
                    "--offset",
                    "0.13",
                    "--length-factor",
                    "0.8",
                    "--save",
                    saved,
                ]
            )
            summary = os.path.join(work, "summary.json")
            arguments = ["--load", saved, "-g", "2", "--mutation", "20", "--summary", summary, "-t", "2"]
            ok(arguments)
            doc = json.loads(read(summary))
            # The summary describes its run: its own format, the program apart from its
            # version, where the run started, its threads and the very command line.
            self.assertEqual((doc["format"], doc["format_version"]), ("formwright-summary", 1))
            self.assertEqual(doc["program"], "formwright-evolve")
            self.assertEqual(doc["program_version"], doc["version"])
            self.assertEqual((doc["start_generation"], doc["threads"], doc["threads_asked"]), (3, 2, 2))
            self.assertEqual(doc["command_line"], [PROGRAM] + arguments)
            self.assertEqual(doc["settings"]["mutation"], 20)
            self.assertEqual(doc["settings"]["offset"], 0.13)
            self.assertEqual(doc["settings"]["length_factor"], 0.8)
            self.assertAlmostEqual(doc["settings"]["angle_factor"], 0.2, places=15)
            self.assertEqual((doc["seed"], doc["iterations"], doc["generations_done"]), (2, 5, 2))


class DamagedFiles(unittest.TestCase):
    def test_each_is_refused_with_one_line_before_any_work(self):
        with tempfile.TemporaryDirectory() as work:
            good = os.path.join(work, "good.pop")
            ok(["-s", "4", "-r", "-g", "5", "--save", good])
            text = read(good)
            # As written by hand: without the checksum, which the writer puts first.
            unchecked = re.sub(rb'^\{"checksum":"crc32c:[0-9a-f]{8}",', b"{", text)
            self.assertNotEqual(unchecked, text)
            cases = {
                "missing": None,
                "truncated": text[: len(text) // 3],
                "foreign": b'{"format": "something else"}',
                "newer": re.sub(rb'"version":\d+', b'"version":9', unchecked),
                "garbage after": text + b"garbage",
                "bad number": unchecked.replace(b'"random_state":', b'"random_state":-', 1),
                "a digit changed": text.replace(b'"iterations":5', b'"iterations":4', 1),
                "a directory": work,
            }
            for name, data in cases.items():
                with self.subTest(case=name):
                    path = os.path.join(work, name + ".pop")
                    if isinstance(data, str):
                        path = data
                    elif data is not None:
                        with open(path, "wb") as f:
                            f.write(data)
                    result = run(["--load", path, "-g", "5", "--save", good])
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertIn("formwright-evolve: --load: ", result.stderr)
                    self.assertIn(path, result.stderr)
                    self.assertEqual(read(good), text)

    def test_generations_that_would_overflow_the_counters_are_refused(self):
        with tempfile.TemporaryDirectory() as work:
            saved = os.path.join(work, "run.pop")
            ok(["-s", "4", "-r", "-g", "5", "--save", saved])
            result = run(["--load", saved, "-g", "2147483643"])
            self.assertEqual((result.returncode, result.stdout), (2, ""))
            self.assertEqual(
                result.stderr,
                "formwright-evolve: --generations: 2147483643 more would take the loaded run's counters (at 5) past "
                "2147483647\n",
            )


class ReadmeReader(unittest.TestCase):
    def snippet(self):
        with open(README) as f:
            text = f.read()
        section = text[text.index("## Keeping a run") :]
        return re.search(r"```python\n(.*?)```", section, re.S).group(1)

    def test_readme_snippet_reads_a_saved_file(self):
        with tempfile.TemporaryDirectory() as work:
            saved = os.path.join(work, "run.pop")
            dump = os.path.join(work, "dump.txt")
            ok(["-s", "8", "-r", "-g", "30", "--save", saved, "--dump", dump])
            names = {"__name__": "snippet"}
            cwd = os.getcwd()
            os.chdir(work)
            try:
                exec(compile(self.snippet(), "README snippet", "exec"), names)
            finally:
                os.chdir(cwd)
            first = read(dump).decode().splitlines()[0]
            fitness = float(re.search(r" f: (\S+) ", first).group(1))
            self.assertEqual(names["iterations"], 30)
            self.assertEqual(len(names["genes"]), 1000)
            self.assertEqual(len(names["genes"][0]), 58)
            self.assertEqual("%.5f" % names["fitness"][0], "%.5f" % fitness)
            x = float(re.search(r"d: \{(\S+?),", first).group(1))
            self.assertEqual("%.3f" % names["genes"][0][0][0], "%.3f" % x)


class Provenance(unittest.TestCase):
    def test_obj_names_version_seed_and_settings(self):
        with tempfile.TemporaryDirectory() as work:
            a, b = os.path.join(work, "a.obj"), os.path.join(work, "b.obj")
            ok(["-s", "1", "-g", "2", "--mutation", "10", "--obj", a])
            ok(["-s", "1", "-g", "2", "--mutation", "90", "--cross", "swap", "--obj", b])
            heads = [[line for line in read(p).decode().splitlines() if line.startswith("#")] for p in (a, b)]
            self.assertNotEqual(heads[0], heads[1])
            self.assertRegex(heads[0][0], r"^# formwright-evolve \d+\.\d+\.\d+: .* from seed 1 ")
            self.assertIn(
                "# settings: offset 0.10000000000000001 mutation 10 angle-factor 0.5 length-factor 0.5 "
                "cross blend mutate simple",
                heads[0],
            )

    def test_unseeded_runs_differ(self):
        seeds = {re.match(r"seed (\d+):", ok(["-g", "0"]).stdout).group(1) for _ in range(4)}
        self.assertEqual(len(seeds), 4)

    def test_history_every_keeps_every_nth_row(self):
        with tempfile.TemporaryDirectory() as work:
            history = os.path.join(work, "h.csv")
            ok(["-s", "3", "-g", "25", "--history", history, "--history-every", "10"])
            rows = [line.split(",")[0] for line in read(history).decode().splitlines()[1:]]
            self.assertEqual(rows, ["0", "10", "20"])

    def test_checkpoint_holds_the_end_of_the_run(self):
        # Generations, --checkpoint-every (None: the default, a minute): the file is the run's end.
        for generations, every in [(1500, "1000"), (25, "10"), (20, "10"), (10, None), (0, None), (30, "1h")]:
            with self.subTest(generations=generations, every=every), tempfile.TemporaryDirectory() as work:
                checkpoint, saved = os.path.join(work, "c.pop"), os.path.join(work, "s.pop")
                args = ["-s", "3", "-r", "-g", str(generations), "--checkpoint", checkpoint]
                ok(args + (["--checkpoint-every", every] if every else []))
                ok(["-s", "3", "-r", "-g", str(generations), "--save", saved])
                self.assertEqual(json.loads(read(checkpoint))["iterations"], generations)
                self.assertEqual(read(checkpoint), read(saved))

    def test_checkpoints_by_time_are_written_as_the_run_goes(self):
        # Each checkpoint replaces the file by a new one: its inode and time tell them apart.
        with tempfile.TemporaryDirectory() as work:
            checkpoint = os.path.join(work, "c.pop")
            arguments = ["-s", "5", "-r", "-g", "2000000000", "-t", "1", "--checkpoint", checkpoint]
            process = subprocess.Popen(
                [PROGRAM] + arguments + ["--checkpoint-every", "1s"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE
            )
            seen, start = set(), time.monotonic()
            # Two checkpoints need two seconds; a busy machine may take longer to start.
            while len(seen) < 2 and time.monotonic() - start < 60:
                try:
                    status = os.stat(checkpoint)
                    seen.add((status.st_ino, status.st_mtime_ns))
                except FileNotFoundError:
                    pass
                time.sleep(0.02)
            process.send_signal(signal.SIGINT)
            self.assertEqual(process.wait(timeout=60), 130, process.stderr.read())
            self.assertGreaterEqual(len(seen), 2, "fewer than two checkpoints in a minute")
            done = json.loads(read(checkpoint))["iterations"]
            ok(["--load", checkpoint, "-g", "1", "--save", os.path.join(work, "next.pop")])
            self.assertEqual(json.loads(read(os.path.join(work, "next.pop")))["iterations"], done + 1)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    README = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
