#!/usr/bin/python3
"""End-to-end probes of what the window program's command line and the keyboard layout
change, in a private X server, with the helpers of probes.py.

Usage: option_probes.py PROBE PROGRAM    (PROBE is one of the names in PROBES)
"""

import os
import subprocess
import sys
import tempfile
import time

from harness import probemain
from probes import (
    Program,
    check,
    connectedclient,
    generations,
    screenshot,
    shotdiffering,
    shotequal,
    stableshot,
    waitfor,
    TIMEOUT,
    WHITE,
)


class ProgramWith(Program):
    """The program started with arguments."""

    def __init__(self, path, args):
        self.holder = waitfor(connectedclient, "a client to connect to the X server")
        self.workdir = tempfile.mkdtemp(prefix="formwright-e2e-")
        self.process = subprocess.Popen(
            [path, *args], cwd=self.workdir, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
        )
        self.window = None


def geometry(window):
    return subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True, check=True).stdout


def darkpixels(image, box):
    return sum(1 for pixel in image.crop(box).getdata() if max(pixel) < 128)


def expectescapeexits(program):
    program.keys("Escape")
    code, errors = program.exitstatus()
    check(code == 0, "Escape ended the program with code %d" % code)
    check(errors == "", "the program wrote to stderr: " + errors)


def probe_windowed(path):
    """An ordinary window: titled, resizable, not forced above others, its drawing area the
    size asked for; resized, the picture follows (the panels keep 200 pixels from the right)."""
    program = ProgramWith(path, ["--windowed", "640x480"])
    try:
        program.waitwindow()
        props = subprocess.run(
            ["xprop", "-id", program.window, "WM_CLASS", "WM_NAME", "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS"],
            capture_output=True,
            text=True,
            check=True,
        ).stdout
        check('WM_CLASS(STRING) = "morphbreeder", "morphbreeder"' in props, "window class: " + props)
        check('WM_NAME(STRING) = "formwright"' in props, "window title: " + props)
        check("minimum size" not in props and "maximum size" not in props, "size hints fix the size: " + props)
        check("_MOTIF_WM_HINTS:  not found" in props, "the window asks for no decorations: " + props)
        check("Geometry: 640x480" in geometry(program.window), "window size: " + geometry(program.window))
        shot = waitfor(
            lambda: (lambda s: s if s.getpixel((639, 479)) == WHITE else None)(screenshot()), "the first frame"
        )
        check(shot.getpixel((700, 500)) != WHITE, "the frame is drawn outside the 640x480 window")
        check(darkpixels(shot, (440, 20, 640, 60)) > 20, "no panel text 200 pixels from the window's right")

        subprocess.run(["xdotool", "windowsize", program.window, "900", "700"], check=True, timeout=TIMEOUT)

        def resized():
            shot = screenshot()
            return shot if shot.getpixel((899, 699)) == WHITE and darkpixels(shot, (700, 20, 900, 60)) > 20 else None

        shot = waitfor(resized, "the picture to fill the resized window, panels at its right")
        check(darkpixels(shot, (600, 20, 680, 60)) == 0, "panel text left where the narrower window had it")
        expectescapeexits(program)
    finally:
        program.finish()


def evolved(path, perframe, seconds):
    """The newest generation after evolving for a while at the given count per frame."""
    program = ProgramWith(path, ["--generations-per-frame", str(perframe)])
    try:
        program.waitfirstframe()
        program.keys("o")
        time.sleep(seconds)
        program.keys("o", "d")
        latest = max(generation for _, generation in generations(program.dump()))
        expectescapeexits(program)
        return latest
    finally:
        program.finish()


def probe_generations(path):
    """With 500 generations per frame, a moment of evolution runs many times what one per
    frame runs in as long. Each frame's evolution stops after a frame's time, so a slow
    build (a sanitizer's) or a loaded machine runs fewer than 500 a frame, but still several."""
    single = evolved(path, 1, 2.0)
    many = evolved(path, 500, 2.0)
    check(many >= 3 * max(single, 1), "2 s at 500 a frame reached generation %d, at 1 a frame %d" % (many, single))


def probe_responsive(path):
    """At the largest count a frame's evolution is cut short in time: a key acts, and
    Escape ends the program, at once (bounds generous for a loaded machine)."""
    program = ProgramWith(path, ["--generations-per-frame", "100000"])
    try:
        program.waitfirstframe()
        program.keys("r", "o")
        time.sleep(1.0)
        dump = os.path.join(program.workdir, "ga.txt")
        sent = time.monotonic()
        program.keys("d")
        waitfor(lambda: os.path.exists(dump), "the dump file", pause=0.01)
        took = time.monotonic() - sent
        check(took < 0.5, "key D took %.2f s to write its file while evolving" % took)
        sent = time.monotonic()
        program.keys("Escape")
        code, errors = program.exitstatus()
        took = time.monotonic() - sent
        check(code == 0 and errors == "", "Escape ended the program with code %d: %s" % (code, errors))
        check(took < 1.0, "Escape took %.2f s to end the program while evolving" % took)
    finally:
        program.finish()


def layoutprobe(layout):
    """In the given layout, the key that types z rotates z: it turns the picture, and the
    key that types x turns it back exactly (any other command, or none, fails one of the two)."""

    def probe(path):
        subprocess.run(["setxkbmap", layout], check=True, timeout=TIMEOUT)
        program = ProgramWith(path, [])
        try:
            program.waitfirstframe()
            # Once the turn is past 2 degrees, adding and taking away 2 degrees is exact.
            time.sleep(1.0)
            program.keys("p")
            before = stableshot()
            program.keys("z")
            shotdiffering(before, "the key typing z to turn the picture")
            program.keys("x")
            shotequal(before, "the key typing x to turn the picture back")
            expectescapeexits(program)
        finally:
            program.finish()

    return probe


PROBES = {
    "windowed": probe_windowed,
    "generations": probe_generations,
    "responsive": probe_responsive,
    "layout_de": layoutprobe("de"),
    "layout_fr": layoutprobe("fr"),
}


def main(argv):
    return probemain(argv, PROBES, ["PROGRAM"], lambda name, operands: PROBES[name](*operands))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
