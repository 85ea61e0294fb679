#!/usr/bin/env python3
"""Runs kept and resumed with formwright-evolve: a run saved and continued equals the
unbroken one, damaged population files are refused, the README's Python reader works,
and every output says what made it. Usage: evolve_runs.py PATH-TO-formwright-evolve README"""

import importlib.util
import json
import math
import os
import re
import signal
import struct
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

    @unittest.skipUnless(importlib.util.find_spec("numpy"), "NumPy is not installed")
    def test_readme_numpy_snippet_writes_a_population_that_loads(self):
        import numpy as np

        with open(README) as f:
            text = f.read()
        section = text[text.index("## Keeping a run") :]
        snippet = re.findall(r"```python\n(.*?)```", section, re.S)[1]
        with tempfile.TemporaryDirectory() as work:
            ok(["-s", "8", "-r", "-g", "30", "--save", os.path.join(work, "run.pop")])
            cwd = os.getcwd()
            os.chdir(work)
            try:
                exec(compile(snippet, "README snippet", "exec"), {"__name__": "snippet"})
            finally:
                os.chdir(cwd)
            again = os.path.join(work, "again.pop")
            ok(["--load", os.path.join(work, "numpy.pop"), "-g", "0", "--save", again])
            doc = json.loads(read(again))
            genes = np.frombuffer(bytes.fromhex("".join(doc["records"]["genes"])), ">f8").reshape(1000, 58, 3)
            expected = np.random.default_rng(1).uniform(-2.5, 2.5, (1000, 58, 3))
            self.assertTrue(np.array_equal(genes, expected))
            self.assertEqual(doc["notes"], {"made by": "numpy", "seed": 1})
            ok(["--load", os.path.join(work, "numpy.pop"), "-g", "3"])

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
            self.addCleanup(process.stderr.close)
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

    def test_a_run_resumed_twice_keeps_the_unbroken_runs_whole_record(self):
        with tempfile.TemporaryDirectory() as work:
            path = lambda name: os.path.join(work, name)  # noqa: E731
            whole = ["-s", "9", "-r", "-g", "3000", "--history", path("u.csv"), "--save", path("u.pop")]
            ok(whole + ["--obj", path("u.obj"), "--plot", path("u.png")])
            stretch = ["-g", "1000", "--history", path("r.csv"), "--checkpoint", path("c.pop")]
            ok(["-s", "9", "-r"] + stretch + ["--checkpoint-every", "1000"])
            ok(["--load", path("c.pop")] + stretch + ["--checkpoint-every", "7"])
            last = ["--save", path("r.pop"), "--obj", path("r.obj"), "--plot", path("r.png")]
            ok(["--load", path("c.pop")] + stretch + last)
            # The history goes on in its file, the OBJ file counts the whole run, the chart
            # draws and names the whole run (its title too: "generations 0 to 3000,
            # randomized first").
            self.assertEqual(read(path("r.csv")), read(path("u.csv")))
            self.assertEqual(read(path("r.obj")), read(path("u.obj")))
            self.assertEqual(read(path("r.png")), read(path("u.png")))
            unbroken, resumed = json.loads(read(path("u.pop"))), json.loads(read(path("r.pop")))
            self.assertEqual(resumed, unbroken)
            series = resumed["history_series"]
            self.assertEqual((series["capacity"], series["stride"], len(series["rows"])), (2048, 2, 1500))
            self.assertEqual((series["rows"][0][0], series["last"][0]), (1, 3000))
            # A longer run still keeps at most 2048 rows.
            ok(["--load", path("r.pop"), "-g", "5000", "-t", "1", "--save", path("long.pop")])
            series = json.loads(read(path("long.pop")))["history_series"]
            self.assertLessEqual(len(series["rows"]), 2048)
            self.assertEqual((series["stride"], series["last"][0]), (4, 8000))

    def test_a_history_that_does_not_end_at_the_loaded_generation_is_refused(self):
        with tempfile.TemporaryDirectory() as work:
            saved, history = os.path.join(work, "s.pop"), os.path.join(work, "h.csv")
            ok(["-s", "2", "-g", "30", "--save", saved])
            ok(["-s", "2", "-g", "20", "--history", history])
            before = read(history)
            result = run(["--load", saved, "-g", "5", "--history", history])
            self.assertEqual(result.returncode, 2, result.stderr)
            self.assertIn(
                "--history: '%s' ends at generation 20, not at the loaded generation 30" % history, result.stderr
            )
            self.assertEqual(read(history), before)

    def test_a_population_written_with_plain_numbers_and_notes_loads_as_the_hex_file(self):
        with tempfile.TemporaryDirectory() as work:
            hexfile, plain = os.path.join(work, "hex.pop"), os.path.join(work, "plain.pop")
            ok(["-s", "6", "-r", "-g", "40", "--save", hexfile])
            doc = json.loads(read(hexfile))

            def numbers(value):
                if isinstance(value, str) and re.fullmatch("[0-9a-f]{16}", value):
                    number = struct.unpack(">d", bytes.fromhex(value))[0]
                    return number if math.isfinite(number) else value
                if isinstance(value, list):
                    return [numbers(item) for item in value]
                if isinstance(value, dict):
                    return {key: numbers(item) for key, item in value.items()}
                return value

            written = numbers(doc)
            del written["checksum"]  # the text changes: a file written by hand carries none
            written["notes"] = {"made by": "a script", "tries": [1, 2.5]}
            written["x-lab"] = "bench 3"
            with open(plain, "w") as f:
                json.dump(written, f)
            self.assertNotIn('"3f', read(plain).decode()[:2000])
            again, hexagain = os.path.join(work, "again.pop"), os.path.join(work, "hexagain.pop")
            ok(["--load", plain, "-g", "0", "--save", again])
            ok(["--load", hexfile, "-g", "0", "--save", hexagain])
            kept, reference = json.loads(read(again)), json.loads(read(hexagain))
            self.assertEqual((kept.pop("notes"), kept.pop("x-lab")), (written["notes"], "bench 3"))
            # The checksum covers the notes too.
            del kept["checksum"], reference["checksum"]
            self.assertEqual(kept, reference)
            for arguments in [["-g", "10"], ["-g", "10", "-t", "3"]]:
                ok(["--load", plain, "--save", again] + arguments)
                ok(["--load", hexfile, "--save", hexagain] + arguments)
                self.assertEqual(json.loads(read(again))["records"], json.loads(read(hexagain))["records"])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    README = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
