#!/usr/bin/python3
"""End-to-end probes of the formwright program in a real X server. Each probe starts the
program, drives it with XTest key events (xdotool), reads the screen (ImageMagick's
import) and checks what a user would see or get.

Usage: probes.py PROBE PROGRAM WM_CLOSE    (PROBE is one of the names in PROBES)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of caches when tests run it

from PIL import ImageChops  # noqa: E402

import harness  # noqa: E402
from harness import TIMEOUT, Failure, check, probemain, screenshot, waitfor  # noqa: E402,F401

WHITE = (255, 255, 255)


def same(a, b):
    return ImageChops.difference(a, b).getbbox() is None


def connectedclient():
    """A client that stays connected until killed, once it has connected; None if the
    server turned it away."""
    client = subprocess.Popen(["xprop", "-root", "-spy"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if client.stdout.readline():
        return client
    client.wait()
    return None


class Program:
    def __init__(self, path, env=None):
        # An X server resets when its last client leaves and turns away clients meanwhile,
        # so one client stays connected throughout: the probe's own short-lived xdotool
        # and import calls must never leave the server empty as the program connects.
        self.holder = waitfor(connectedclient, "a client to connect to the X server")
        self.workdir = tempfile.mkdtemp(prefix="formwright-e2e-")
        self.process = subprocess.Popen(
            [path], cwd=self.workdir, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
        )
        self.window = None

    def finish(self):
        harness.stop(self.process)
        self.holder.kill()
        self.holder.communicate()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def waitwindow(self):
        self.window = harness.waitwindow(self.process, "--pid", str(self.process.pid))

    def waitfirstframe(self):
        """The window shows its white background once the first frame is swapped in."""
        self.waitwindow()
        waitfor(lambda: screenshot().getpixel((0, 0)) == WHITE, "the first frame")

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True, timeout=TIMEOUT)

    def exitstatus(self):
        code = harness.exitcode(self.process)
        return code, self.process.communicate()[1]

    def dump(self):
        """The dump file's lines, once the program has written it (written whole, then renamed)."""
        path = os.path.join(self.workdir, "ga.txt")
        waitfor(lambda: os.path.exists(path), "the dump file", pause=0.05)
        with open(path) as file:
            lines = file.read().splitlines()
        os.remove(path)
        return lines


def stableshot():
    """A screenshot once two in a row agree: the picture has stopped changing."""
    previous = [screenshot()]

    def settled():
        shot = screenshot()
        agree = same(shot, previous[0])
        previous[0] = shot
        return shot if agree else None

    return waitfor(settled, "the picture to stop changing")


def shotdiffering(reference, what):
    return waitfor(lambda: (lambda shot: shot if not same(shot, reference) else None)(screenshot()), what)


def shotequal(reference, what):
    return waitfor(lambda: same(screenshot(), reference), what)


def generations(lines):
    """(record index, generation) of every dump line."""
    check(len(lines) == 10, "the dump has %d lines, not 10" % len(lines))
    pairs = []
    for line in lines:
        match = re.match(r"i: (\d+) L: [-\d.]+ g: (\d+) ", line)
        check(match, "a dump line of unknown form: " + line[:80])
        pairs.append((int(match.group(1)), int(match.group(2))))
    return pairs


def expectbred(lines):
    """After one generation from the start the better half is unchanged and the worse half
    holds its children: generation 0 on the lines 0 to 400, 1 on 500 to 900."""
    for index, generation in generations(lines):
        check(
            generation == (1 if index >= 500 else 0),
            "record %d has generation %d after one generation" % (index, generation),
        )


def expectunbred(lines):
    for index, generation in generations(lines):
        check(generation == 0, "record %d has generation %d, though no generation ran" % (index, generation))


def isorange(pixel):
    """The best fit's colour (1.0, 0.5, 0.25) lit and blended: red well above green, green
    well above blue. No other colour of the picture has that order."""
    r, g, b = pixel
    return r >= 120 and r - g >= 40 and g - b >= 25


def orangecount(image):
    return sum(1 for pixel in image.getdata() if isorange(pixel))


def probe_escape(program, _):
    program.waitfirstframe()
    program.keys("Escape")
    code, errors = program.exitstatus()
    check(code == 0, "Escape ended the program with code %d" % code)
    check(errors == "", "the program wrote to stderr: " + errors)


def probe_close(program, wm_close):
    program.waitfirstframe()
    harness.sendclose(wm_close, program.window)
    code, errors = program.exitstatus()
    check(code == 0, "a close request ended the program with code %d" % code)
    check(errors == "", "the program wrote to stderr: " + errors)


def probe_window(program, _):
    program.waitfirstframe()
    props = subprocess.run(
        ["xprop", "-id", program.window, "WM_CLASS", "WM_NAME"], capture_output=True, text=True, check=True
    ).stdout
    check('WM_CLASS(STRING) = "morphbreeder", "morphbreeder"' in props, "window class: " + props)
    check('WM_NAME(STRING) = \n' in props or 'WM_NAME(STRING) = ""' in props, "window title: " + props)
    geometry = subprocess.run(
        ["xdotool", "getwindowgeometry", program.window], capture_output=True, text=True, check=True
    ).stdout
    check("Position: 0,0" in geometry and "Geometry: 1024x768" in geometry, "window placement: " + geometry)


def probe_dump(program, _):
    program.waitfirstframe()
    program.keys("t", "d")
    expectbred(program.dump())


def probe_alt(program, _):
    program.waitfirstframe()
    program.keys("alt+t", "d")
    expectunbred(program.dump())
    # The same key without Alt does evolve: the keys above did reach the program.
    program.keys("t", "d")
    expectbred(program.dump())


def probe_background(program, _):
    program.waitfirstframe()
    shot = screenshot()
    width, height = shot.size
    for corner in [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)]:
        check(shot.getpixel(corner) == WHITE, "pixel %s is %s, not white" % (corner, shot.getpixel(corner)))
    white = sum(1 for pixel in shot.getdata() if pixel == WHITE)
    check(white > 0.6 * width * height, "only %d of %d pixels are white" % (white, width * height))


def probe_rotation(program, _):
    program.waitfirstframe()
    first = screenshot()
    shotdiffering(first, "the automatic rotation to change the picture")
    program.keys("p")
    stopped = stableshot()
    # Two more frames, made visible by showing and hiding the key list: still the same picture.
    program.keys("6")
    shotdiffering(stopped, "the key list to show")
    program.keys("6")
    shotequal(stopped, "the stopped picture to come back exactly after the key list")


def probe_layers(program, _):
    program.waitfirstframe()
    program.keys("r", "p")
    before = stableshot()
    for key in ["1", "2", "3"]:
        program.keys(key)
        shotdiffering(before, "key %s to change the scene" % key)
        program.keys(key)
        shotequal(before, "key %s pressed again to restore the scene exactly" % key)


def probe_orange(program, _):
    program.waitfirstframe()
    program.keys("p")
    start = stableshot()
    # At start the best fit coincides with the source, which hides it in the depth test.
    check(orangecount(start) < 50, "%d orange pixels before the population is randomized" % orangecount(start))
    program.keys("r")
    shotdiffering(start, "R to change the scene")
    # The first picture that differs may be caught while a frame is still being put on
    # the screen; the settled one is whole. The random surfaces are large and the view's
    # angle is wherever the turn stopped, so at some angles the others hide the best fit
    # almost wholly: it is looked for in up to four views a quarter turn apart.
    counts = []
    for _ in range(4):
        counts.append(orangecount(stableshot()))
        if counts[-1] > 2000:
            break
        program.keys(*["a"] * 45)  # 45 steps of 2 degrees about y
    check(counts[-1] > 2000, "only %s orange pixels after R, in views a quarter turn apart" % counts)


PROBES = {
    "escape": probe_escape,
    "close": probe_close,
    "window": probe_window,
    "dump": probe_dump,
    "alt": probe_alt,
    "background": probe_background,
    "rotation": probe_rotation,
    "layers": probe_layers,
    "orange": probe_orange,
}


def probe_nodisplay(path):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    run = subprocess.run([path], env=env, capture_output=True, text=True, timeout=TIMEOUT)
    expectstartfailure(run, "display")


def probe_nogl(path):
    """An X server without the GLX extension offers no GL context."""
    with harness.display_without_glx() as display:
        env = dict(os.environ, DISPLAY=display)
        run = subprocess.run([path], env=env, capture_output=True, text=True, timeout=TIMEOUT)
    expectstartfailure(run, "OpenGL")


def expectstartfailure(run, word):
    lines = run.stderr.splitlines()
    check(run.returncode == 1, "exit code %d, not 1" % run.returncode)
    check(
        len(lines) == 1 and lines[0].startswith("formwright: ") and word in lines[0],
        "stderr is not one line naming the %s: %r" % (word, run.stderr),
    )


STARTFAILURES = {
    "nodisplay": probe_nodisplay,
    "nogl": probe_nogl,
}


def runprobe(name, operands):
    path, wm_close = operands
    if name in STARTFAILURES:
        STARTFAILURES[name](path)
        return
    program = Program(path)
    try:
        PROBES[name](program, wm_close)
    finally:
        program.finish()


def main(argv):
    return probemain(argv, list(PROBES) + list(STARTFAILURES), ["PROGRAM", "WM_CLOSE"], runprobe)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
