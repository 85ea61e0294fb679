#!/usr/bin/python3
"""formwright-report: runs of three seeds at two settings drawn as two groups, each with its
band and its row in the table, the final figures as CSV and JSON, the same bytes from
the same inputs, and bad inputs refused before anything is written.
Usage: report.py PATH-TO-formwright-report PATH-TO-formwright-evolve"""

import csv
import json
import os
import statistics
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

REPORT = None
EVOLVE = None
SEEDS = [1, 2, 3]
MUTATIONS = [20, 60]
# The first two colours of the report's palette, as cairo writes them into SVG.
COLOURS = ["rgb(0%,45%,70%)", "rgb(84%,37%,0%)"]


def run(program, args, cwd):
    return subprocess.run([program] + args, capture_output=True, text=True, timeout=300, cwd=cwd)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Report(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.work = cls.dir.name
        cls.runs = []
        for mutation in MUTATIONS:
            for seed in SEEDS:
                name = "m%d-s%d" % (mutation, seed)
                arguments = ["-q", "--seed", str(seed), "--randomize", "-g", "300", "--mutation", str(mutation)]
                arguments += ["--history", name + ".csv", "--summary", name + ".json", "--save", name + ".pop"]
                result = run(EVOLVE, arguments, cls.work)
                assert result.returncode == 0, result.stderr
                cls.runs.append(name + ".csv")

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def report(self, *arguments):
        result = run(REPORT, list(arguments), self.work)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        return result

    def last_rows(self):
        rows = {}
        for name in self.runs:
            with open(os.path.join(self.work, name)) as f:
                rows[name] = list(csv.DictReader(f))[-1]
        return rows

    def test_two_groups_each_with_its_band_median_and_legend(self):
        self.report("sweep.svg", *self.runs)
        root = ElementTree.parse(os.path.join(self.work, "sweep.svg")).getroot()
        styles = [element.get("style", "") for element in root.iter("{http://www.w3.org/2000/svg}path")]
        for colour in COLOURS:
            fills = [s for s in styles if "fill:" + colour in s and "fill-opacity:0.18" in s]
            # The band and the legend's swatch.
            self.assertEqual(len(fills), 2, "%s: %d light fills" % (colour, len(fills)))
            medians = [s for s in styles if "stroke:" + colour in s and "stroke-width:2.5" in s]
            self.assertEqual(len(medians), 2, "%s: not the median and the legend's line" % colour)
            runs = [s for s in styles if "stroke:" + colour in s and "stroke-opacity:0.55" in s]
            self.assertEqual(len(runs), 2 * len(SEEDS), "%s: not each run's best and mean" % colour)

    def test_the_table_holds_each_runs_final_figures(self):
        self.report("sweep.png", "--table", "final.csv", *self.runs)
        self.assertEqual(read(os.path.join(self.work, "sweep.png"))[:8], b"\x89PNG\r\n\x1a\n")
        with open(os.path.join(self.work, "final.csv")) as f:
            table = list(csv.DictReader(f))
        last = self.last_rows()
        self.assertEqual([row["file"] for row in table], self.runs)
        for row in table:
            source = last[row["file"]]
            mutation, seed = row["file"][1:].split(".")[0].split("-s")
            self.assertEqual(row["group"], "1" if mutation == "20" else "2")
            self.assertIn("mutation %s%%" % mutation, row["settings"])
            self.assertEqual(row["seed"], seed)
            self.assertEqual(row["generation"], source["generation"])
            for column in ["best_fitness", "best_anglefit", "best_lengthfit", "mean_fitness", "diversity"]:
                self.assertEqual(float(row[column]), float(source[column]), column)

    def test_the_json_table_gives_each_groups_spread(self):
        self.report("sweep.png", "--table", "final.json", *self.runs)
        doc = json.loads(read(os.path.join(self.work, "final.json")))
        self.assertEqual((doc["format"], doc["format_version"]), ("formwright-report", 1))
        self.assertEqual(len(doc["groups"]), 2)
        last = self.last_rows()
        for group, mutation in zip(doc["groups"], MUTATIONS):
            best = [float(last["m%d-s%d.csv" % (mutation, seed)]["best_fitness"]) for seed in SEEDS]
            self.assertEqual([r["seed"] for r in group["runs"]], SEEDS)
            spread = group["best_fitness"]
            self.assertEqual(
                (spread["low"], spread["median"], spread["high"]), (min(best), statistics.median(best), max(best))
            )

    def test_the_same_inputs_give_the_same_bytes(self):
        for out in ["one.png", "two.png", "one.svg", "two.svg"]:
            self.report(out, "--table", out + ".csv", *self.runs)
        for kind in ["png", "svg", "png.csv"]:
            self.assertEqual(read(os.path.join(self.work, "one." + kind)), read(os.path.join(self.work, "two." + kind)))

    def test_population_files_report_as_their_histories(self):
        self.report("fromcsv.png", "--table", "fromcsv.csv", *self.runs)
        pops = [name[:-4] + ".pop" for name in self.runs]
        self.report("frompop.png", "--table", "frompop.csv", *pops)
        with open(os.path.join(self.work, "fromcsv.csv")) as f:
            fromcsv = list(csv.DictReader(f))
        with open(os.path.join(self.work, "frompop.csv")) as f:
            frompop = list(csv.DictReader(f))
        for row in fromcsv + frompop:
            row.pop("file")
        self.assertEqual(frompop, fromcsv)

    def test_a_history_without_its_summary_is_a_group_of_its_own(self):
        lonely = os.path.join(self.work, "alone")
        os.makedirs(lonely, exist_ok=True)
        with open(os.path.join(lonely, "run.csv"), "wb") as f:
            f.write(read(os.path.join(self.work, self.runs[0])))
        self.report("mixed.csv.png", "--table", "mixed.csv", self.runs[0], self.runs[1], "alone/run.csv")
        with open(os.path.join(self.work, "mixed.csv")) as f:
            table = list(csv.DictReader(f))
        self.assertEqual([(row["group"], row["seed"]) for row in table], [("1", "1"), ("1", "2"), ("2", "")])
        self.assertEqual(table[2]["settings"], "")

    def test_each_island_of_an_islands_run_is_a_run(self):
        arguments = [
            "-q",
            "--seed",
            "5",
            "-r",
            "-g",
            "40",
            "--mutation",
            "20",
            "--local-islands",
            "3",
            "--migrate-every",
            "10",
        ]
        result = run(EVOLVE, arguments + ["--history", "isl.csv", "--summary", "isl.json"], self.work)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.report("isl.svg", "--table", "isl-table.csv", "isl.csv", self.runs[0])
        with open(os.path.join(self.work, "isl-table.csv")) as f:
            table = list(csv.DictReader(f))
        with open(os.path.join(self.work, "isl.csv")) as f:
            last = {row["island"]: row for row in csv.DictReader(f) if row["generation"] == "40"}
        summary = json.loads(read(os.path.join(self.work, "isl.json")))
        seeds = {str(island["island"]): str(island["seed"]) for island in summary["islands"]}
        # The islands share the settings of the run beside them: one group of four runs.
        self.assertEqual(
            [(row["group"], row["island"]) for row in table], [("1", "0"), ("1", "1"), ("1", "2"), ("1", "")]
        )
        for row in table[:3]:
            self.assertEqual(row["seed"], seeds[row["island"]])
            for column in ["best_fitness", "mean_fitness", "diversity"]:
                self.assertEqual(float(row[column]), float(last[row["island"]][column]), column)
        self.assertEqual(len(set(seeds.values())), 3)
        root = ElementTree.parse(os.path.join(self.work, "isl.svg")).getroot()
        styles = [element.get("style", "") for element in root.iter("{http://www.w3.org/2000/svg}path")]
        runs = [s for s in styles if "stroke:" + COLOURS[0] in s and "stroke-opacity:0.55" in s]
        self.assertEqual(len(runs), 2 * 4, "not each island's best and mean")
        # Without its summary, each island is a group of its own.
        lonely = os.path.join(self.work, "islands-alone")
        os.makedirs(lonely, exist_ok=True)
        with open(os.path.join(lonely, "isl.csv"), "wb") as f:
            f.write(read(os.path.join(self.work, "isl.csv")))
        self.report("alone.svg", "--table", "alone.json", "islands-alone/isl.csv")
        groups = json.loads(read(os.path.join(self.work, "alone.json")))["groups"]
        self.assertEqual(
            [(g["settings"], [r["island"] for r in g["runs"]]) for g in groups], [(None, [i]) for i in range(3)]
        )

    def test_bad_inputs_are_refused_before_anything_is_written(self):
        with open(os.path.join(self.work, "broken.csv"), "w") as f:
            f.write("generation,best\n1,2\n")
        with open(os.path.join(self.work, "cut.csv"), "wb") as f:
            f.write(read(os.path.join(self.work, self.runs[0]))[:-30])
        with open(os.path.join(self.work, "badsummary.csv"), "wb") as f:
            f.write(read(os.path.join(self.work, self.runs[0])))
        with open(os.path.join(self.work, "badsummary.json"), "w") as f:
            f.write('{"format": "formwright-summary"}')
        header = "generation,island," + read(os.path.join(self.work, self.runs[0])).decode().split(",", 1)[1]
        with open(os.path.join(self.work, "badisland.csv"), "w") as f:
            f.write(header.split("\n")[0] + "\n" + "1,x," + ",".join(["0"] * 11) + "\n")
        good = self.runs[0]
        cases = [
            ([], "needs OUT and a RUN"),
            (["out.png"], "needs a RUN"),
            (["out.png", "missing.csv"], "cannot read 'missing.csv'"),
            (["out.png", "broken.csv"], "'broken.csv': line 1: not the header of a history"),
            (["out.png", "cut.csv"], "'cut.csv': line 302: not 12 fields"),
            (["out.png", "badisland.csv"], "'badisland.csv': line 2: 'x' is not an island"),
            (["out.png", good, "badsummary.csv"], "'badsummary.json': not the summary of a run"),
            ([good, good], "OUT: '%s' is also a RUN" % good),
            (["out.png", "--table", good, good], "--table: '%s' is also a RUN" % good),
            (["out.png", "--size", "50x50", good], "--size"),
            (["nofolder/out.png", good], "OUT: cannot write 'nofolder/out.png'"),
        ]
        before = sorted(os.listdir(self.work))
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(REPORT, arguments, self.work)
                self.assertEqual(result.returncode, 2, result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(message, lines[0])
                self.assertEqual(sorted(os.listdir(self.work)), before)
        self.assertEqual(read(os.path.join(self.work, good))[:10], b"generation")


if __name__ == "__main__":
    REPORT = os.path.abspath(sys.argv.pop(1))
    EVOLVE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
