#!/usr/bin/python3
"""formwright-evolve --plot: a PNG or SVG chart of the asked size with the five curves drawn,
the same chart for the same run, and bad plot options refused before any work.
Usage: evolve_plot.py PATH-TO-formwright-evolve"""

import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from PIL import Image

PROGRAM = None

# The curves' colours as the PNG has them (0-255) and as cairo writes them into SVG.
CURVES = {
    "best fitness": ((0, 102, 0), "rgb(0%,40%,0%)"),
    "fitness, rank 251": ((64, 204, 64), "rgb(25%,80%,25%)"),
    "mean fitness": ((89, 89, 89), "rgb(35%,35%,35%)"),
    "angle fit, rank 251": ((217, 25, 25), "rgb(85%,10%,10%)"),
    "length fit, rank 251": ((25, 64, 230), "rgb(10%,25%,90%)"),
    "gene diversity": ((153, 51, 166), "rgb(60%,20%,65%)"),
}
BEST = CURVES["best fitness"][0]
RUN = ["--quiet", "--seed", "7", "--randomize", "--generations", "300"]


def run(args, cwd):
    return subprocess.run([PROGRAM] + args, capture_output=True, text=True, timeout=300, cwd=cwd)


def near(pixel, colour):
    return all(abs(a - b) <= 12 for a, b in zip(pixel, colour))


def tinted(pixel, colour):
    """The colour itself, or at least half of it over white, as a smoothed line's edge is."""
    return any(near(pixel, [c * k / 8 + 255 * (1 - k / 8) for c in colour]) for k in range(4, 9))


class Plot(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def make(self, *extra):
        # --quiet: on a loaded machine a run may outlast the first progress line.
        result = run(RUN + ["--quiet"] + list(extra), self.dir.name)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_png_has_the_asked_size_and_every_curve(self):
        for size, extra in [
            ((1200, 800), []),
            ((640, 400), ["--plot-size", "640x400"]),
            ((500, 900), ["--plot-size", "500x900"]),
            ((700, 450), ["--plot-size", "700X450"]),
        ]:
            with self.subTest(size=size):
                self.make("--plot", "chart.png", *extra)
                with open(self.path("chart.png"), "rb") as file:
                    self.assertEqual(file.read(8), b"\x89PNG\r\n\x1a\n")
                image = Image.open(self.path("chart.png")).convert("RGB")
                self.assertEqual(image.size, size)
                # The plotting areas alone, without the title and legend.
                width, height = size
                colours = image.crop((80, 80, width - 190, height - 40)).getcolors(width * height)
                for name, (colour, _) in CURVES.items():
                    count = sum(n for n, pixel in colours if tinted(pixel, colour))
                    self.assertGreater(count, 50, "%s is hardly drawn: %d pixels" % (name, count))
                self.assertEqual(sorted(os.listdir(self.dir.name)), ["chart.png"])

    def test_svg_has_the_asked_size_and_every_curve(self):
        self.make("--plot", "chart.SVG", "--plot-size", "900x600")
        root = ElementTree.parse(self.path("chart.SVG")).getroot()
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual((root.get("width"), root.get("height")), ("900px", "600px"))
        self.assertEqual(root.get("viewBox"), "0 0 900 600")
        strokes = [element.get("style", "") for element in root.iter("{http://www.w3.org/2000/svg}path")]
        for name, (_, colour) in CURVES.items():
            lines = [style for style in strokes if "stroke:" + colour in style]
            self.assertEqual(len(lines), 2, "%s: %d strokes, not the curve and its legend sample" % (name, len(lines)))

    def test_the_same_run_gives_the_same_chart(self):
        self.make("--plot", "one.png")
        self.make("--plot", "two.png", "--threads", "3")
        with open(self.path("one.png"), "rb") as one, open(self.path("two.png"), "rb") as two:
            self.assertEqual(one.read(), two.read())

    def test_a_randomized_start_is_not_drawn_as_a_fall_to_zero(self):
        # The fit values' panel of the default page spans rows 80 to 588; generation 1's
        # best fitness lies near a third of the height, the unevaluated start at 0.
        self.make("--plot", "chart.png", "--generations", "40")
        image = Image.open(self.path("chart.png")).convert("RGB")
        rows = [y for y in range(80, 600) for x in range(80, 1010) if near(image.getpixel((x, y)), BEST)]
        self.assertTrue(rows, "no best fitness drawn")
        self.assertLess(max(rows), 588 - 0.2 * 508, "the best fitness reaches down to 0")

    def test_late_progress_fills_the_chart_unless_the_range_is_fixed(self):
        # The fit values' panel of the default page spans rows 80 to 588.
        fits = [colour for name, (colour, _) in CURVES.items() if name != "gene diversity"]

        def filled(*extra):
            self.make("--seed", "9", "--generations", "3000", "--plot", "late.png", *extra)
            image = Image.open(self.path("late.png")).convert("RGB").crop((80, 80, 1010, 589))
            drawn = {pixel for _, pixel in image.getcolors(1 << 20) if any(tinted(pixel, c) for c in fits)}
            rows = [k // image.width for k, pixel in enumerate(image.getdata()) if pixel in drawn]
            return (max(rows) - min(rows)) / image.height

        self.assertGreater(filled("--plot-generations", "1500:"), 0.6)
        self.assertLess(filled("--plot-generations", "1500:", "--plot-range", "0:1"), 0.15)

    def test_titles_fit_small_pages(self):
        for width, height in [(480, 320), (100, 100), (260, 900)]:
            with self.subTest(size=(width, height)):
                self.make("--plot", "chart.png", "--plot-size", "%dx%d" % (width, height))
                image = Image.open(self.path("chart.png")).convert("RGB")
                top = max(8, height // 10)
                edges = [image.getpixel((x, y)) for y in range(top) for x in (0, 1, width - 2, width - 1)]
                self.assertTrue(all(pixel == (255, 255, 255) for pixel in edges), "the title runs off the page")
                inked = [x for y in range(top) for x in range(width) if image.getpixel((x, y)) != (255, 255, 255)]
                self.assertGreater(max(inked) - min(inked), width // 2, "no title across the page")

    def test_a_run_without_generations_still_draws_the_axes(self):
        result = run(["--seed", "1", "--generations", "0", "--plot", "empty.png"], self.dir.name)
        self.assertEqual(result.returncode, 0, result.stderr)
        image = Image.open(self.path("empty.png")).convert("RGB")
        self.assertEqual(image.size, (1200, 800))
        self.assertTrue(any(pixel == (0, 0, 0) for pixel in image.getdata()))

    def test_bad_plot_options_are_refused_before_any_work(self):
        os.mkdir(self.path("folder"))
        cases = [
            (["--plot-size", "640x400"], "--plot-size: needs --plot FILE"),
            (["--plot", "a.png", "--plot-size", "640"], "--plot-size: '640' is not WxH"),
            (["--plot", "a.png", "--plot-size", "99x400"], "--plot-size: '99x400' is not WxH with sides from 100"),
            (["--plot", "a.png", "--plot-size", "640x16385"], "--plot-size: '640x16385'"),
            (["--plot", "a.png", "--plot-size", "axb"], "--plot-size: 'axb'"),
            (["--plot"], "--plot: needs a value"),
            (["--plot", "folder"], "--plot: '" + "folder" + "' is a directory"),
            (["--plot", "missing/a.png"], "--plot: cannot write 'missing/a.png'"),
            (["--plot", "h.csv", "--history", "h.csv"], "--plot: 'h.csv' is also the file of --history"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(["--generations", "5"] + arguments, self.dir.name)
                self.assertEqual(result.returncode, 2)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(message, lines[0])
                self.assertEqual(result.stdout, "", "work was done")
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["folder"])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
