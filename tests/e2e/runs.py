#!/usr/bin/python3
"""End-to-end probes of runs shared between the window program and formwright-evolve: the
window opens on a saved population (its panels show the file's values), saves it on
Escape, and generations bred by key T or by continuous evolution equal those the tool
breeds, the run's history series included.

Usage: runs.py PROBE PROGRAM EVOLVE    (PROBE is one of the names in PROBES)
"""

import json
import os
import subprocess
import sys
import tempfile
import time

from PIL import ImageChops

import probes
from harness import probemain
from probes import Failure, check


class Session(probes.Program):
    """The program started with arguments, in a work directory of its own."""

    def __init__(self, path, args):
        self.holder = probes.waitfor(probes.connectedclient, "a client to connect to the X server")
        self.workdir = tempfile.mkdtemp(prefix="formwright-e2e-")
        self.process = subprocess.Popen(
            [path] + args, cwd=self.workdir, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
        )
        self.window = None

    def quit(self):
        """Escape, then the exit status and the standard output."""
        self.keys("Escape")
        try:
            code = self.process.wait(timeout=probes.TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not exit")
        out, errors = self.process.communicate()
        check(code == 0, "Escape ended the program with code %d: %s" % (code, errors))
        check(errors == "", "the program wrote to stderr: " + errors)
        return out


def readjson(path):
    """A population file's content, without its checksum: what is compared or changed."""
    with open(path) as f:
        doc = json.load(f)
    doc.pop("checksum", None)
    return doc


def savedrun(evolve, work, changes=None):
    """A population file bred by the tool, turned still (no automatic turn) and changed
    as asked, so that the window's picture holds."""
    bred = os.path.join(work, "bred.pop")
    subprocess.run(
        [evolve, "-s", "11", "-r", "-g", "37", "--mutation", "70", "--offset", "0.13", "--save", bred],
        check=True,
        capture_output=True,
        timeout=probes.TIMEOUT,
    )
    doc = readjson(bred)
    doc["settings"]["rotation"] = False
    for key, value in (changes or {}).items():
        if key in doc["settings"]:
            doc["settings"][key] = value
        else:
            doc[key] = value
    path = os.path.join(work, "start-%d.pop" % len(os.listdir(work)))
    with open(path, "w") as f:
        json.dump(doc, f)
    return path


def run(path, args, keys=()):
    session = Session(path, args)
    try:
        session.waitfirstframe()
        if keys:
            session.keys(*keys)
        return session.quit()
    finally:
        session.finish()


def probe_loadsave(path, evolve, work):
    start = savedrun(evolve, work)
    saved = os.path.join(work, "exit.pop")
    out = run(path, ["--load", start, "--save-on-exit", saved])
    expected = "seed 11 (the loaded run's; --load %s alone repeats this session)\n" % start
    check(out == expected, "the program printed %r, not the loaded run's seed and how to repeat it" % out)
    check(readjson(saved) == readjson(start), "the population saved on Escape is not the one loaded")
    # A fresh session prints the seed it was given.
    out = run(path, ["--seed", "4242"])
    check(out == "seed 4242\n", "the program printed %r for --seed 4242" % out)


def bytool(evolve, args, saved):
    subprocess.run([evolve] + args + ["--save", saved], check=True, capture_output=True, timeout=probes.TIMEOUT)
    return readjson(saved)


def probe_loadbreed(path, evolve, work):
    """Key T on a loaded run breeds what the tool breeds, and the series the file brought
    goes on with the rows of the generations bred; so does continuous evolution (key O, many
    generations a frame) after key R on a fresh run."""
    start = savedrun(evolve, work)
    window, tool = os.path.join(work, "window.pop"), os.path.join(work, "tool.pop")
    run(path, ["--load", start, "--save-on-exit", window], keys=("t", "t", "t"))
    saved, loaded = readjson(window), readjson(start)["history_series"]
    check(saved["iterations"] == 40, "the window saved iteration %d after three keys T" % saved["iterations"])
    check(
        saved == bytool(evolve, ["--load", start, "-g", "3"], tool), "generations bred by key T differ from the tool's"
    )
    series = saved["history_series"]
    check(
        series["rows"][: len(loaded["rows"])] == loaded["rows"], "the saved series does not go on from the loaded one"
    )
    check(
        [row[0] for row in series["rows"][len(loaded["rows"]) :]] == [38, 39, 40] and series["last"][0] == 40,
        "the saved series has no rows for the generations the window bred",
    )

    fresh = os.path.join(work, "fresh.pop")
    session = Session(path, ["--seed", "4242", "--generations-per-frame", "50", "--save-on-exit", fresh])
    try:
        session.waitfirstframe()
        session.keys("r", "o")
        time.sleep(1)
        session.keys("o")
        session.quit()
    finally:
        session.finish()
    saved = readjson(fresh)
    done = saved["iterations"]
    check(done > 50, "continuous evolution bred %d generations in a second" % done)
    expected = bytool(evolve, ["-s", "4242", "-r", "-g", str(done)], tool)
    check(
        saved["history_series"] == expected["history_series"],
        "the series of %d generations bred by key O differs from the tool's" % done,
    )
    check(saved["history_series"]["randomized"], "a run randomized by key R before its first generation")


def panelshot(path, start):
    session = Session(path, ["--load", start])
    try:
        session.waitfirstframe()
        shot = probes.stableshot()
        session.quit()
        return shot
    finally:
        session.finish()


def probe_panels(path, evolve, work):
    """Two files that differ in one value give pictures that differ in one line of text."""
    reference = panelshot(path, savedrun(evolve, work))
    for key, value in (("iterations", 38), ("mutation", 75)):
        box = ImageChops.difference(reference, panelshot(path, savedrun(evolve, work, {key: value}))).getbbox()
        check(box is not None, "the picture does not show the file's %s" % key)
        left, top, right, bottom = box
        check(bottom - top <= 20, "a different %s changed more than one line of text: %s" % (key, box))


PROBES = {"loadsave": probe_loadsave, "loadbreed": probe_loadbreed, "panels": probe_panels}


def runprobe(name, operands):
    with tempfile.TemporaryDirectory() as work:
        PROBES[name](*operands, work)


def main(argv):
    return probemain(argv, PROBES, ["PROGRAM", "EVOLVE"], runprobe)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
