#!/usr/bin/env python3
"""formwright-evolve --islands under mpirun on one machine: repeatable for a seed, one
island equal to a run without islands, migrants reaching the next island, a saved
archipelago resuming as if never stopped, bad options refused on every rank, a
killed rank ending the run with its last checkpoint intact, and the same archipelago as
threads of one process (--local-islands) giving the same bytes.
Usage: evolve_islands.py PATH-TO-mpiexec PATH-TO-formwright-evolve"""

import csv
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

MPIEXEC = None
PROGRAM = None
FIT_VALUES = r"(?:fitness|anglefit|lengthfit) [0-9.]+"
SETTINGS = ["--seed", "11", "--randomize", "--mutation", "60", "--cross", "swap"]


def mpirun(ranks, args, **kwargs):
    launcher = [MPIEXEC, "--oversubscribe"]
    if os.geteuid() == 0:
        launcher.append("--allow-run-as-root")
    return [*launcher, "-n", str(ranks), PROGRAM, *args]


def run(command):
    return subprocess.run(command, capture_output=True, text=True, timeout=300)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def outputs(work, name):
    return [os.path.join(work, name + suffix) for suffix in (".txt", ".csv", ".obj", ".json", ".png")]


def output_args(paths):
    return [
        "--dump",
        paths[0],
        "--history",
        paths[1],
        "--obj",
        paths[2],
        "--obj-all",
        "--save",
        paths[3],
        "--plot",
        paths[4],
    ]


def island_records(path):
    """Each island's records of a saved run, as tuples of their genes' bit patterns."""
    with open(path) as f:
        doc = json.load(f)
    records = []
    for island in doc["islands"]:
        genes, width = island["records"]["genes"], 3 * island["records"]["genes_per_record"]
        records.append({tuple(genes[k : k + width]) for k in range(0, len(genes), width)})
    return records


def history(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def best_by_island(path):
    """{(generation, island): best_fitness} from an islands history."""
    return {(int(r["generation"]), int(r["island"])): float(r["best_fitness"]) for r in history(path)}


def launcher_running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class Islands(unittest.TestCase):
    def test_same_seed_same_bytes_and_islands_differ(self):
        with tempfile.TemporaryDirectory() as work:
            runs = []
            summary = os.path.join(work, "summary.json")
            for name in ("first", "again"):
                paths = outputs(work, name)
                args = ["--islands", "-g", "60", "--migrate-every", "10", "--migrants", "5", "--summary", summary]
                result = run(mpirun(3, args + SETTINGS + output_args(paths)))
                self.assertEqual(result.returncode, 0, result.stderr)
                runs.append([read(p) for p in paths])
            with open(summary) as f:
                doc = json.load(f)
            self.assertEqual([i["island"] for i in doc["islands"]], [0, 1, 2])
            self.assertEqual(doc["islands"][0]["seed"], 11)
            fittest = max(range(3), key=lambda i: doc["islands"][i]["best"]["fitness"])
            self.assertEqual(doc["best_island"], fittest)
            self.assertEqual(doc["best"], doc["islands"][fittest]["best"])
            self.assertEqual(runs[0], runs[1])
            rows = history(outputs(work, "first")[1])
            self.assertEqual(len(rows), 61 * 3)
            self.assertEqual([r["island"] for r in rows[:6]], ["0", "1", "2", "0", "1", "2"])
            first = [tuple(r.values())[2:] for r in rows[3:6]]
            self.assertEqual(len(set(first)), 3, "islands started from the same seed")

    def test_one_island_is_a_run_without_islands(self):
        with tempfile.TemporaryDirectory() as work:
            args = ["-g", "120"] + SETTINGS
            plain = run([PROGRAM] + args + output_args(outputs(work, "plain")))
            self.assertEqual(plain.returncode, 0, plain.stderr)
            expected = [read(p) for p in outputs(work, "plain")]
            best = re.findall(FIT_VALUES, plain.stdout)
            launches = {"mpirun -n 1": mpirun(1, []), "no mpirun": [PROGRAM]}
            for how, launch in launches.items():
                with self.subTest(launch=how):
                    paths = outputs(work, how.replace(" ", "_"))
                    result = run(launch + ["--islands"] + args + output_args(paths))
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(read(paths[0]), expected[0], "dump")
                    self.assertEqual(read(paths[2]), expected[2], "obj")
                    self.assertEqual(read(paths[4]), expected[4], "plot")
                    lines = read(paths[1]).decode().splitlines(keepends=True)
                    dropped = [",".join(line.split(",")[:1] + line.split(",")[2:]) for line in lines]
                    self.assertEqual("".join(dropped).encode(), expected[1], "history")
                    self.assertTrue(all(line.split(",")[1] == "0" for line in lines[1:]))
                    self.assertEqual(re.findall(FIT_VALUES, result.stdout.splitlines()[-1]), best)

    def test_migrants_reach_the_next_island(self):
        # After a migration the receiver holds a copy of the sender's best, so its best can
        # be no worse from the next generation on; without migrants the islands drift apart.
        def broken_links(migrants):
            with tempfile.TemporaryDirectory() as work:
                path = os.path.join(work, "h.csv")
                args = [
                    "--islands",
                    "-g",
                    "41",
                    "--migrate-every",
                    "5",
                    "--migrants",
                    str(migrants),
                    "--history",
                    path,
                ] + SETTINGS
                result = run(mpirun(3, args))
                self.assertEqual(result.returncode, 0, result.stderr)
                best = best_by_island(path)
                return [(g, i) for g in range(5, 41, 5) for i in range(3) if best[(g + 1, (i + 1) % 3)] < best[(g, i)]]

        self.assertEqual(broken_links(3), [])
        self.assertNotEqual(broken_links(0), [], "the check cannot tell migration from none")

    def test_migrants_genes_appear_where_the_topology_sends_them(self):
        # One migration before the sixth generation: the sender's best survive it on the
        # receiver, and no island holds another's records by any other way.
        ring = {(0, 1), (1, 2), (2, 3), (3, 0)}
        full = {(a, b) for a in range(4) for b in range(4) if a != b}
        for shape, links in [("ring", ring), ("full", full), ("random", None)]:
            with self.subTest(topology=shape), tempfile.TemporaryDirectory() as work:
                path = os.path.join(work, "saved.json")
                args = ["--islands", "-g", "6", "--migrate-every", "5", "--migrants", "3", "--save", path]
                result = run(mpirun(4, args + ["--topology", shape] + SETTINGS))
                self.assertEqual(result.returncode, 0, result.stderr)
                records = island_records(path)
                shared = {(a, b) for a in range(4) for b in range(4) if a != b and records[a] & records[b]}
                if links is None:
                    # Each island sends to one other it draws: at most 4 links, every island in one.
                    links = shared
                    self.assertLessEqual(len({frozenset(pair) for pair in links}), 4)
                    self.assertEqual({a for pair in links for a in pair}, set(range(4)))
                    self.assertNotEqual({frozenset(p) for p in links}, {frozenset(p) for p in ring})
                undirected = {(a, b) for a, b in links} | {(b, a) for a, b in links}
                self.assertEqual(shared, undirected)

    def test_each_shape_and_policy_repeats_and_they_differ(self):
        with tempfile.TemporaryDirectory() as work:
            saved = {}
            for shape in ("ring", "full", "random"):
                for policy in ("best", "random"):
                    for attempt in range(2):
                        path = os.path.join(work, "%s-%s-%d.json" % (shape, policy, attempt))
                        args = ["--islands", "-g", "30", "--migrate-every", "5", "--migrants", "20", "--save", path]
                        args += ["--topology", shape, "--migrate-policy", policy]
                        result = run(mpirun(3, args + SETTINGS))
                        self.assertEqual(result.returncode, 0, result.stderr)
                        saved.setdefault((shape, policy), []).append(read(path))
            for choice, (first, again) in saved.items():
                with self.subTest(choice=choice):
                    self.assertEqual(first, again)
            self.assertEqual(len({first for first, _ in saved.values()}), len(saved))

    def test_without_migration_island_0_is_a_run_without_islands(self):
        with tempfile.TemporaryDirectory() as work:
            plain, islands = os.path.join(work, "plain.json"), os.path.join(work, "islands.json")
            result = run([PROGRAM, "-g", "40", "--save", plain] + SETTINGS)
            self.assertEqual(result.returncode, 0, result.stderr)
            result = run(mpirun(3, ["--islands", "-g", "40", "--migrate-every", "0", "--save", islands] + SETTINGS))
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(plain) as f:
                alone = json.load(f)
            with open(islands) as f:
                first = json.load(f)["islands"][0]
            # The whole file, its history series included.
            self.assertEqual(alone["history_series"]["last"][0], 40)
            self.assertEqual(first, alone)

    def test_a_saved_archipelago_resumes_as_if_never_stopped(self):
        with tempfile.TemporaryDirectory() as work:
            ring = ["--islands", "--migrate-every", "10", "--migrants", "5"]
            whole = outputs(work, "whole")
            result = run(mpirun(3, ring + ["-g", "60"] + SETTINGS + output_args(whole)))
            self.assertEqual(result.returncode, 0, result.stderr)
            half = os.path.join(work, "half.json")
            result = run(mpirun(3, ring + ["-g", "30", "--save", half] + SETTINGS))
            self.assertEqual(result.returncode, 0, result.stderr)
            resumed = outputs(work, "resumed")
            result = run(mpirun(3, ring + ["-g", "30", "--load", half] + output_args(resumed)))
            self.assertEqual(result.returncode, 0, result.stderr)
            # The OBJ file's first line counts the generations of the run that wrote it.
            kept = [0, 2, 3]
            for kind, a, b in zip(("dump", "obj", "population"), [whole[k] for k in kept], [resumed[k] for k in kept]):
                with self.subTest(output=kind):
                    skip = 1 if kind == "obj" else 0
                    self.assertEqual(read(a).split(b"\n")[skip:], read(b).split(b"\n")[skip:])
            tail = [r for r in history(whole[1]) if int(r["generation"]) >= 30]
            self.assertEqual(history(resumed[1]), tail)

            result = run(mpirun(2, ["--islands", "--load", half]))
            self.assertEqual(result.returncode, 2)
            self.assertIn("holds 3 islands, the run has 2", result.stderr)

    def test_resumed_twice_the_archipelago_writes_the_unbroken_runs_files(self):
        # Each stretch goes on from the last one's checkpoint and in its history file; the
        # population files carry every island's thinned series, so the plot and the
        # history of the last stretch cover the whole run.
        with tempfile.TemporaryDirectory() as work:
            ring = ["--islands", "--migrate-every", "10", "--migrants", "5"]
            whole = outputs(work, "whole")
            result = run(mpirun(3, ring + ["-g", "2400"] + SETTINGS + output_args(whole)))
            self.assertEqual(result.returncode, 0, result.stderr)
            pieces = outputs(work, "pieces")
            checkpoint = os.path.join(work, "checkpoint.json")
            stretch = ["-g", "800", "--history", pieces[1], "--checkpoint", checkpoint, "--checkpoint-every", "1000"]
            for first in (True, False, False):
                args = ring + stretch + (SETTINGS if first else ["--load", checkpoint])
                result = run(mpirun(3, args + ([] if first else output_args(pieces))))
                self.assertEqual(result.returncode, 0, result.stderr)
            for kind, a, b in zip(("dump", "history", "obj", "population"), whole, pieces):
                with self.subTest(output=kind):
                    self.assertEqual(read(a), read(b))
            with open(pieces[3]) as f:
                series = [island["history_series"] for island in json.load(f)["islands"]]
            # More generations than the series keeps rows: thinned, bounded, ending at the last.
            self.assertEqual([(s["stride"], s["last"][0]) for s in series], [(2, 2400)] * 3)
            self.assertTrue(all(1000 <= len(s["rows"]) <= s["capacity"] == 2048 for s in series))

            # An islands file from before the series: its entries version 1, without
            # checksums. It loads; the series starts again at the loaded generation.
            with open(checkpoint) as f:
                doc = json.load(f)
            doc.pop("checksum")
            for island in doc["islands"]:
                for key in ("checksum", "history_series", "program_version"):
                    island.pop(key)
                island["version"] = 1
            old = os.path.join(work, "old.json")
            with open(old, "w") as f:
                json.dump(doc, f)
            again = os.path.join(work, "again.json")
            result = run(mpirun(3, ring + ["-g", "5", "--load", old, "--save", again]))
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(again) as f:
                series = [island["history_series"] for island in json.load(f)["islands"]]
            self.assertEqual([(s["rows"][0][0], s["last"][0]) for s in series], [(2400, 2405)] * 3)

            # A history that is not the loaded run's is refused, and left as it was.
            lines = read(whole[1]).decode().splitlines(keepends=True)
            unlike = {
                "is not a history of islands": "generation,best_fitness\n",
                "ends at generation 2399 of island 2, not at the loaded generation 2400 of island 2": "".join(
                    lines[:-3]
                ),
                "ends at generation 2400 of island 1, not at the loaded generation 2400 of island 2": "".join(
                    lines[:-1]
                ),
            }
            for said, text in unlike.items():
                with self.subTest(history=said):
                    other = os.path.join(work, "other.csv")
                    with open(other, "w") as f:
                        f.write(text)
                    result = run(mpirun(3, ring + ["-g", "5", "--load", checkpoint, "--history", other]))
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertIn("formwright-evolve: --history: '%s' %s" % (other, said), result.stderr)
                    self.assertEqual(read(other).decode(), text)

    def test_island_0_reports_the_archipelago_and_checkpoints_the_end(self):
        with tempfile.TemporaryDirectory() as work:
            checkpoint = os.path.join(work, "c.json")
            args = ["--islands", "-g", "25", "--progress", "--checkpoint", checkpoint, "--checkpoint-every", "10"]
            result = run(mpirun(3, args + SETTINGS))
            self.assertEqual(result.returncode, 0, result.stderr)
            # Only the program's own lines: Open MPI may add its own (a machine without /sys).
            lines = [line for line in result.stderr.splitlines() if line.startswith("formwright-evolve:")]
            self.assertEqual(lines[0], "formwright-evolve: seed 11")
            self.assertRegex(lines[1], r"^formwright-evolve: generation 0/25 \(0%\), 0 gen/s, elapsed 0:00, ETA \?$")
            self.assertRegex(
                lines[-1],
                r"^formwright-evolve: generation 25/25 \(100%\), best [0-9.]+ \(island [0-2]\), \d+ gen/s, "
                r"slowest island [0-2], elapsed 0:\d\d, ETA 0:00$",
            )
            self.assertNotIn("\x1b", result.stderr)
            with open(checkpoint) as f:
                self.assertEqual([island["iterations"] for island in json.load(f)["islands"]], [25, 25, 25])
            quiet = run(mpirun(3, ["--islands", "-g", "25", "--quiet"] + SETTINGS))
            self.assertEqual(quiet.returncode, 0, quiet.stderr)
            self.assertNotIn("formwright-evolve:", quiet.stderr)

    def test_bad_options_refused_on_every_rank_before_any_work(self):
        cases = [
            (["--migrants", "501"], "--migrants: 501 is outside 0 to 500"),
            (["--migrate-every", "-1"], "--migrate-every: -1 is outside 0 to 2147483647"),
            (["--topology", "star"], "--topology: 'star' is not ring, full or random"),
            (["--migrate-policy", "worst"], "--migrate-policy: 'worst' is not best or random"),
            (["--island-timeout", "0"], "--island-timeout: 0 is outside 0.1 to 86400"),
            (["--topology", "full", "--migrants", "300"], "--migrants: 300 from each of 2 islands would replace 600"),
            (["--obj", "{dir}/missing/best.obj"], "--obj: cannot write '{dir}/missing/best.obj'"),
            (["--threads", "0"], "--threads: 0 is outside 1 to 1000"),
        ]
        with tempfile.TemporaryDirectory() as work:
            for args, fragment in cases:
                args = [a.format(dir=work) for a in args]
                with self.subTest(args=args):
                    history_path = os.path.join(work, "h.csv")
                    result = run(mpirun(3, ["--islands", "-g", "5", "--history", history_path] + args))
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertIn(fragment.format(dir=work), result.stderr)
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(os.listdir(work), [])

    def test_ring_options_need_islands(self):
        for option, value in [
            ("--migrants", "3"),
            ("--migrate-every", "3"),
            ("--topology", "full"),
            ("--migrate-policy", "random"),
            ("--island-timeout", "5"),
            ("--island-settings", "settings.json"),
        ]:
            with self.subTest(option=option):
                result = run([PROGRAM, option, value])
                self.assertEqual(result.returncode, 2)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertTrue(result.stderr.startswith("formwright-evolve: %s: needs --islands" % option))

    def test_a_killed_rank_ends_the_run(self):
        with tempfile.TemporaryDirectory() as work:
            history_path, checkpoint = os.path.join(work, "h.csv"), os.path.join(work, "checkpoint.json")
            args = [
                "--islands",
                "-g",
                "100000000",
                "--history",
                history_path,
                "--checkpoint",
                checkpoint,
                "--checkpoint-every",
                "20",
            ]
            launcher = subprocess.Popen(mpirun(3, args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            try:
                victim = self.wait_for_rank(launcher.pid, 1)
                deadline = time.monotonic() + 120
                while not os.path.exists(checkpoint) and launcher.poll() is None and time.monotonic() < deadline:
                    time.sleep(0.05)
                self.assertTrue(os.path.exists(checkpoint), "no checkpoint was written")
                os.kill(victim, signal.SIGKILL)
                _, stderr = launcher.communicate(timeout=60)
            finally:
                if launcher.poll() is None:
                    launcher.kill()
                    launcher.wait()
            self.assertNotEqual(launcher.returncode, 0)
            self.assertIn("rank 1", stderr)
            self.assertEqual(os.listdir(work), ["checkpoint.json"], "a partial output was left behind")
            resumed = run(mpirun(3, ["--islands", "--load", checkpoint, "-g", "1"]))
            self.assertEqual(resumed.returncode, 0, resumed.stderr)

    def test_a_silent_island_ends_the_run_with_island_0s_outputs(self):
        # A stopped process keeps its connections open and says nothing, as a host cut off
        # by a partition does: island 0 times out, writes every output from its own island,
        # and the run ends non-zero with the last checkpoint whole.
        timeout = 2
        with tempfile.TemporaryDirectory() as work:
            names = ["checkpoint.json", "save.json", "summary.json", "plot.png", "dump.txt", "history.csv"]
            checkpoint, save, summary, plot, dump, history_path = (os.path.join(work, name) for name in names)
            args = ["--islands", "-g", "100000000", "--island-timeout", str(timeout), "--migrate-every", "10"]
            # The first checkpoint comes after the first block of history rows (100 generations).
            args += ["--checkpoint", checkpoint, "--checkpoint-every", "120", "--save", save, "--summary", summary]
            args += ["--plot", plot, "--dump", dump, "--history", history_path] + SETTINGS
            launcher = subprocess.Popen(mpirun(3, args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            victim = None
            try:
                victim = self.wait_for_rank(launcher.pid, 2)
                deadline = time.monotonic() + 120
                while not os.path.exists(checkpoint) and launcher.poll() is None and time.monotonic() < deadline:
                    time.sleep(0.05)
                self.assertTrue(os.path.exists(checkpoint), "no checkpoint was written")
                os.kill(victim, signal.SIGSTOP)
                stopped = time.monotonic()
                stdout, stderr = launcher.communicate(timeout=60)
                ended = time.monotonic() - stopped
            finally:
                if victim is not None:
                    try:
                        os.kill(victim, signal.SIGKILL)
                    except OSError:
                        pass
                if launcher.poll() is None:
                    launcher.kill()
                    launcher.wait()
            self.assertNotEqual(launcher.returncode, 0)
            self.assertLess(ended, timeout + 10)
            self.assertRegex(
                stderr,
                r"formwright-evolve: island 0 heard nothing from (island 2|another island) for %d s while" % timeout,
            )
            self.assertIn("island 0 wrote the outputs of its own island (--save holds it alone", stderr)
            self.assertEqual(sorted(os.listdir(work)), sorted(names), "a temporary was left: " + stderr)
            with open(summary) as f:
                doc = json.load(f)
            self.assertEqual(doc["island_count"], 3)
            self.assertEqual([island["island"] for island in doc["islands"]], [0])
            self.assertIn(doc["timeout"]["silent_island"], (2, None))
            self.assertEqual(doc["timeout"]["seconds"], timeout)
            self.assertGreater(doc["generations_done"], 0)
            self.assertRegex(stdout, r"ended on a timeout at generation \d+ of 100000000: nothing heard from ")
            self.assertEqual(read(plot)[:8], b"\x89PNG\r\n\x1a\n")
            with open(dump) as f:
                self.assertEqual(len(f.read().splitlines()), 10, "island 0's dump is not whole")
            self.assertEqual({r["island"] for r in history(history_path)}, {"0", "1", "2"})
            # --save is island 0's own population file, a run without islands goes on from it.
            with open(save) as f:
                alone = json.load(f)
            self.assertEqual(alone["format"], "formwright-population")
            self.assertEqual(alone["iterations"], doc["iterations"])
            self.assertEqual(run([PROGRAM, "--load", save, "-g", "1"]).returncode, 0)
            resumed = run(mpirun(3, ["--islands", "--load", checkpoint, "-g", "1"]))
            self.assertEqual(resumed.returncode, 0, resumed.stderr)

    def test_ranks_stay_within_the_callers_processors(self):
        allowed = sorted(os.sched_getaffinity(0))
        if len(allowed) < 3:
            self.skipTest("fewer than 3 processors to choose from")
        # The last two: Open MPI's own binding would take processors 0 and 1.
        mask = allowed[-2:]
        command = ["taskset", "-c", ",".join(map(str, mask))] + mpirun(2, ["--islands", "-g", "100000000", "-q"])
        launcher = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            placed = []
            for rank in (0, 1):
                # taskset becomes mpirun: the same process.
                pid = self.wait_for_rank(launcher.pid, rank)
                deadline = time.monotonic() + 30
                while time.monotonic() < deadline:
                    cpus = os.sched_getaffinity(pid)
                    if cpus <= set(mask):
                        break
                    time.sleep(0.05)
                placed.append(cpus)
        finally:
            # mpirun passes SIGTERM on to the ranks, which stop after their generation.
            launcher.terminate()
            try:
                launcher.wait(timeout=30)
            except subprocess.TimeoutExpired:
                launcher.kill()
                launcher.wait()
        self.assertEqual(sorted(placed, key=min), [{mask[0]}, {mask[1]}])

    def wait_for_rank(self, launcher, rank):
        """The process id of the rank the launcher started, once that rank has joined."""
        marker = b"OMPI_COMM_WORLD_RANK=%d" % rank
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and launcher_running(launcher):
            for entry in os.listdir("/proc"):
                if not entry.isdigit():
                    continue
                try:
                    with open("/proc/%s/stat" % entry) as f:
                        parent = int(f.read().rsplit(")", 1)[1].split()[1])
                    with open("/proc/%s/environ" % entry, "rb") as f:
                        environment = f.read().split(b"\0")
                except OSError:
                    continue
                if parent == launcher and marker in environment:
                    return int(entry)
            time.sleep(0.1)
        self.fail("rank %d never started" % rank)


class LocalIslands(unittest.TestCase):
    """--local-islands N: the archipelago of N ranks, byte for byte, as threads of one process."""

    CASES = [
        # islands, options beside SETTINGS
        (1, ["-g", "40"]),
        (3, ["-g", "120", "--migrate-every", "20", "--migrants", "10"]),
        (
            4,
            ["-g", "90", "--migrate-every", "7", "--migrants", "5", "--topology", "full", "--migrate-policy", "random"],
        ),
        (2, ["-g", "90", "--migrate-every", "9", "--topology", "random", "--threads", "2", "--mutate", "depth"]),
    ]

    def test_same_bytes_as_the_same_archipelago_on_ranks(self):
        with tempfile.TemporaryDirectory() as work:
            for islands, args in self.CASES:
                with self.subTest(islands=islands, args=args):
                    ranks, local = outputs(work, "ranks"), outputs(work, "local")
                    result = run(mpirun(islands, ["--islands"] + args + SETTINGS + output_args(ranks)))
                    self.assertEqual(result.returncode, 0, result.stderr)
                    result = run([PROGRAM, "--local-islands", str(islands)] + args + SETTINGS + output_args(local))
                    self.assertEqual(result.returncode, 0, result.stderr)
                    for kind, a, b in zip(("dump", "history", "obj", "population", "plot"), ranks, local):
                        self.assertEqual(read(a), read(b), kind)

    def test_saved_in_one_process_resumes_on_ranks(self):
        with tempfile.TemporaryDirectory() as work:
            ring = ["--migrate-every", "10", "--migrants", "5"]
            half = os.path.join(work, "half.json")
            result = run([PROGRAM, "--local-islands", "3", "-g", "30", "--save", half] + ring + SETTINGS)
            self.assertEqual(result.returncode, 0, result.stderr)
            ranks, local = outputs(work, "ranks"), outputs(work, "local")
            result = run(mpirun(3, ["--islands", "-g", "30", "--load", half] + ring + output_args(ranks)))
            self.assertEqual(result.returncode, 0, result.stderr)
            result = run([PROGRAM, "--local-islands", "3", "-g", "30", "--load", half] + ring + output_args(local))
            self.assertEqual(result.returncode, 0, result.stderr)
            for kind, a, b in zip(("dump", "history", "obj", "population", "plot"), ranks, local):
                self.assertEqual(read(a), read(b), kind)

    def test_an_interrupt_stops_every_island_at_the_same_generation(self):
        """The islands agree on the stop without meeting: all stop at one multiple of 10,
        and the saved archipelago goes on as the same run never stopped. Without migrations
        the islands drift apart freely, so an island stopping on its own would show."""
        with tempfile.TemporaryDirectory() as work:
            saved, resumed, whole = (os.path.join(work, name + ".json") for name in ("saved", "resumed", "whole"))
            for every, wait in (("0", 0.5), ("7", 1.0)):
                with self.subTest(every=every):
                    ring = ["--local-islands", "4", "--migrate-every", every, "--migrants", "5"]
                    process = subprocess.Popen(
                        [PROGRAM] + ring + SETTINGS + ["-g", "100000000", "-q", "--save", saved],
                        stdout=subprocess.PIPE,
                        stderr=subprocess.PIPE,
                        text=True,
                    )
                    time.sleep(wait)
                    process.send_signal(signal.SIGINT)
                    _, errors = process.communicate(timeout=120)
                    self.assertEqual(process.returncode, 130, errors)
                    with open(saved) as f:
                        reached = {island["iterations"] for island in json.load(f)["islands"]}
                    self.assertEqual(len(reached), 1, reached)
                    stop = reached.pop()
                    self.assertEqual(stop % 10, 0)
                    result = run([PROGRAM] + ring + ["-g", "13", "--load", saved, "--save", resumed])
                    self.assertEqual(result.returncode, 0, result.stderr)
                    result = run([PROGRAM] + ring + SETTINGS + ["-g", str(stop + 13), "--save", whole])
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(read(resumed), read(whole))

    def test_refused_beside_islands_and_out_of_range(self):
        for args, said in [
            (["--local-islands", "2", "--islands"], "--local-islands: not with --islands"),
            (["--local-islands", "0"], "--local-islands: 0 is outside 1 to 256"),
        ]:
            with self.subTest(args=args):
                result = run([PROGRAM] + args)
                self.assertEqual(result.returncode, 2)
                self.assertIn(said, result.stderr)


class IslandSettings(unittest.TestCase):
    """--island-settings FILE: each island's own settings, over the command line's."""

    GIVEN = [
        {"mutation": 20},
        {"mutation": 80, "cross": "blend", "mutate": "depth"},
        {},
        {"angle_factor": 0.75, "offset": 0.12},
    ]
    # The settings each island runs with under SETTINGS and --angle-factor 0.4 given beside them.
    EXPECTED = [
        {"offset": 0.1, "mutation": 20, "angle_factor": 0.4, "length_factor": 0.6, "cross": "swap", "mutate": "simple"},
        {"offset": 0.1, "mutation": 80, "angle_factor": 0.4, "length_factor": 0.6, "cross": "blend", "mutate": "depth"},
        {"offset": 0.1, "mutation": 60, "angle_factor": 0.4, "length_factor": 0.6, "cross": "swap", "mutate": "simple"},
        {
            "offset": 0.12,
            "mutation": 60,
            "angle_factor": 0.75,
            "length_factor": 0.25,
            "cross": "swap",
            "mutate": "simple",
        },
    ]

    def settings_file(self, work, given, name="settings.json"):
        path = os.path.join(work, name)
        with open(path, "w") as f:
            json.dump(given, f)
        return path

    def test_each_island_runs_its_own_settings_the_same_on_ranks_and_threads(self):
        with tempfile.TemporaryDirectory() as work:
            settings = self.settings_file(work, self.GIVEN)
            summary = os.path.join(work, "summary.json")
            args = ["-g", "40", "--migrate-every", "10", "--island-settings", settings, "--angle-factor", "0.4"]
            args += SETTINGS + ["--summary", summary]
            made = {}
            for how in ("ranks", "threads", "threads again"):
                paths = outputs(work, how.replace(" ", "_"))
                launch = mpirun(4, ["--islands"]) if how == "ranks" else [PROGRAM, "--local-islands", "4"]
                result = run(launch + args + output_args(paths))
                self.assertEqual(result.returncode, 0, result.stderr)
                made[how] = [read(p) for p in paths]
                with open(summary) as f:
                    reported = [island["settings"] for island in json.load(f)["islands"]]
                self.assertEqual(reported, self.EXPECTED, how)
            self.assertEqual(made["ranks"], made["threads"])
            self.assertEqual(made["threads"], made["threads again"])
            with open(outputs(work, "ranks")[3]) as f:
                saved = [island["settings"] for island in json.load(f)["islands"]]
            self.assertEqual([island["mutation"] for island in saved], [20, 80, 60, 60])
            self.assertEqual([island["cross"] for island in saved], [True, False, True, True])

    def test_a_resumed_archipelago_keeps_each_islands_settings(self):
        with tempfile.TemporaryDirectory() as work:
            settings = self.settings_file(work, self.GIVEN)
            ring = ["--local-islands", "4", "--migrate-every", "10"]
            given = ["--island-settings", settings, "--angle-factor", "0.4"] + SETTINGS
            whole, half, resumed = (os.path.join(work, name + ".json") for name in ("whole", "half", "resumed"))
            for args in (
                ["-g", "40", "--save", whole] + given,
                ["-g", "20", "--save", half] + given,
                ["-g", "20", "--load", half, "--save", resumed],
            ):
                result = run([PROGRAM] + ring + args)
                self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(read(resumed), read(whole))
            # Given again on a resume, an island's settings stand over the loaded ones.
            changed = self.settings_file(work, [{}, {}, {"mutation": 5}, {}], "changed.json")
            result = run(
                [PROGRAM] + ring + ["-g", "1", "--load", half, "--island-settings", changed, "--save", resumed]
            )
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(resumed) as f:
                self.assertEqual([i["settings"]["mutation"] for i in json.load(f)["islands"]], [20, 80, 5, 60])

    def test_a_bad_file_is_refused_with_one_line_before_any_work(self):
        cases = [
            ([{}, {}], "it holds the settings of 2 islands, the run has 3"),
            ([{}, {"mutation": 101}, {}], "island 1: --mutation: 101 is outside 0 to 100"),
            ([{}, {}, {"mutation": 2.5}], "island 2: --mutation: '2.5' is not a whole number"),
            ([{"length_factor": 1.5}, {}, {}], "island 0: --length-factor: 1.5 is outside 0 to 1"),
            ([{}, {"cross": "twist"}, {}], "island 1: --cross: 'twist' is not swap or blend"),
            ([{}, {"cross": True}, {}], "island 1: cross: true is not a number or a word"),
            ([{"threads": 2}, {}, {}], "island 0: 'threads' is not a setting (offset, mutation, angle_factor,"),
            ([{}, [], {}], "island 1: is not an object of settings"),
            ({"mutation": 20}, "not a list of one object of settings per island"),
            ("[{", "not JSON (parse error"),
            ('[{}, {"mutation": 10, "mutation": 20}, {}]', "'mutation' is given twice in one object"),
        ]
        with tempfile.TemporaryDirectory() as work:
            for given, said in cases:
                for how in ("ranks", "threads"):
                    with self.subTest(given=given, how=how):
                        settings = os.path.join(work, "settings.json")
                        with open(settings, "w") as f:
                            f.write(given if isinstance(given, str) else json.dumps(given))
                        launch = mpirun(3, ["--islands"]) if how == "ranks" else [PROGRAM, "--local-islands", "3"]
                        out = os.path.join(work, "out.json")
                        result = run(launch + ["-g", "5", "--island-settings", settings, "--save", out])
                        self.assertEqual(result.returncode, 2, result.stderr)
                        lines = [line for line in result.stderr.splitlines() if line.startswith("formwright-evolve:")]
                        self.assertEqual(len(lines), 1, result.stderr)
                        self.assertIn("formwright-evolve: --island-settings: '%s': %s" % (settings, said), lines[0])
                        self.assertEqual(os.listdir(work), ["settings.json"])
                        os.remove(settings)


if __name__ == "__main__":
    MPIEXEC, PROGRAM = sys.argv[1], sys.argv[2]
    # Open MPI's hardware discovery otherwise opens every X display it finds, and the
    # process dies when one of the other tests' private X servers goes away.
    os.environ["HWLOC_COMPONENTS"] = "-gl"
    unittest.main(argv=sys.argv[:1])
