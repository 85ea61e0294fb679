#!/usr/bin/python3
"""Probes of formwright --snapshot: a PNG of one frame drawn without any display, its
command-line errors, and its pixels against the window showing the same frame.

Usage: snapshot_probes.py PROBE PROGRAM SHOWFRAMES EVOLVE    (PROBE is one of the names in PROBES)
"""

import io
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import probemain  # noqa: E402
from probes import TIMEOUT, WHITE, check, connectedclient, screenshot, waitfor  # noqa: E402

# Everything that could lead a program to a display or a window system.
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")


def nodisplay():
    return {k: v for k, v in os.environ.items() if k not in DISPLAY_VARIABLES}


def snapshot(program, workdir, *arguments):
    """Runs the program with no display; returns (exit code, stderr lines)."""
    run = subprocess.run(
        [program, *arguments], cwd=workdir, env=nodisplay(), capture_output=True, text=True, timeout=TIMEOUT
    )
    return run.returncode, run.stderr.splitlines()


def picture(path):
    with open(path, "rb") as file:
        data = file.read()
    check(data.startswith(b"\x89PNG\r\n\x1a\n"), "%s is not a PNG file" % path)
    image = Image.open(io.BytesIO(data))
    image.load()
    return image


def expectframe(image, size):
    """A frame of the program: the asked size, a white background, and a drawing on it."""
    check(image.size == size, "the picture is %dx%d, not %dx%d" % (image.size + size))
    rgb = image.convert("RGB")
    width, height = size
    check(rgb.getpixel((width - 1, 0)) == WHITE, "the top right corner is not the white background")
    drawn = sum(1 for pixel in rgb.getdata() if pixel != WHITE)
    check(drawn > 0.05 * width * height, "only %d of %d pixels are drawn on" % (drawn, width * height))


def probe_nodisplay(program, _, __, workdir):
    code, errors = snapshot(program, workdir, "--snapshot", "start.png")
    check(code == 0, "exit code %d: %s" % (code, errors))
    check(errors == [], "the snapshot wrote to stderr: %s" % errors)
    expectframe(picture(os.path.join(workdir, "start.png")), (1024, 768))
    check(os.listdir(workdir) == ["start.png"], "files left beside the picture: %s" % os.listdir(workdir))


def probe_sizes(program, _, __, workdir):
    # Landscape and portrait, small and large: the viewport, the aspect ratio and the
    # panels' column all follow the size.
    for size in [(640, 480), (480, 640), (1600, 1200), (100, 100)]:
        name = "%dx%d.png" % size
        code, errors = snapshot(program, workdir, "--snapshot", name, "--size", "%dx%d" % size)
        check(code == 0, "--size %dx%d: exit code %d: %s" % (size + (code, errors)))
        image = picture(os.path.join(workdir, name))
        check(image.size == size, "--size %dx%d gave %dx%d" % (size + image.size))
        if size[0] >= 480:
            expectframe(image, size)
    # The same state at two sizes is the same scene, not a crop: the wider picture is not
    # the narrower one with more beside it.
    small = picture(os.path.join(workdir, "640x480.png")).convert("RGB")
    large = picture(os.path.join(workdir, "1600x1200.png")).convert("RGB")
    check(
        ImageChops.difference(small, large.crop((0, 0, 640, 480))).getbbox() is not None,
        "the 1600x1200 picture starts with the 640x480 one",
    )


def probe_errors(program, _, __, workdir):
    os.mkdir(os.path.join(workdir, "folder"))
    cases = [
        (["--size", "640x480"], "--size"),
        (["--snapshot", "a.png", "--size", "640"], "--size"),
        (["--snapshot", "a.png", "--size", "99x480"], "--size"),
        (["--snapshot", "a.png", "--size", "640x-1"], "--size"),
        (["--snapshot", "a.png", "--size", "16385x480"], "--size"),
        (["--snapshot", "a.png", "--size", "640x480x2"], "--size"),
        (["--snapshot", "a.png", "--size", "wxh"], "--size"),
        (["--snapshot", "a.png", "--size", ""], "--size"),
        (["--snapshot"], "--snapshot"),
        (["--snapshot", "folder"], "directory"),
        (["--snapshot", os.path.join("missing", "a.png")], "cannot write"),
        (["--bogus"], "bogus"),
        (["--load", "missing.json"], "--load: cannot read 'missing.json'"),
        (["--snapshot", "a.png", "--load"], "--load: needs a value"),
        (["--snapshot", "a.png", "--load", "missing.json"], "missing.json"),
        (["--snapshot", "a.png", "--load", "folder"], "folder"),
    ]
    for arguments, word in cases:
        code, errors = snapshot(program, workdir, *arguments)
        check(code == 2, "%s: exit code %d, not 2" % (arguments, code))
        check(
            len(errors) == 1 and errors[0].startswith("formwright: ") and word in errors[0],
            "%s: stderr is not one line naming %s: %s" % (arguments, word, errors),
        )
    check(sorted(os.listdir(workdir)) == ["folder"], "files left behind: %s" % os.listdir(workdir))


def windowshot(showframes, *arguments):
    """A screenshot of the program's window once showframes has drawn its frames."""
    holder = waitfor(connectedclient, "a client to connect to the X server")
    window = subprocess.Popen([showframes, *arguments], stdout=subprocess.PIPE, text=True)
    try:
        check(window.stdout.readline().strip() == "shown", "the window did not show its frames")
        return waitfor(
            lambda: (lambda shot: shot if shot.getpixel((0, 0)) == WHITE else None)(screenshot()),
            "the frame on the screen",
        )
    finally:
        window.kill()
        window.wait()
        holder.kill()
        holder.wait()


def differences(first, second):
    """(bounding box, count) of the pixels that differ; (None, 0) when none does."""
    difference = ImageChops.difference(first, second)
    return difference.getbbox(), sum(1 for pixel in difference.getdata() if pixel != (0, 0, 0))


def probe_window(program, showframes, _, workdir):
    """The snapshot of the key-free start, drawn with no display, equals a screenshot of the
    window that has drawn its first frame of the same state, pixel for pixel."""
    code, errors = snapshot(program, workdir, "--snapshot", "start.png")
    check(code == 0, "exit code %d: %s" % (code, errors))
    drawn = picture(os.path.join(workdir, "start.png")).convert("RGB")
    box, count = differences(drawn, windowshot(showframes, "1"))
    check(box is None, "%d pixels differ from the window's, within %s" % (count, box))


# The diagram at 1024x768: its curves, axes and labels lie below this row.
DIAGRAM_TOP = 600


def probe_loaded(program, showframes, evolve, workdir):
    """A saved run with the automatic turn off, so that every frame shows the same state.
    The snapshot equals the window's first frame of it pixel for pixel. The window's later
    frames differ from its first in the diagram alone: its lines and labels are lit with
    GL's current normal, which is GL's initial one in the first frame and the last one the
    scene gave in every frame after it."""
    saved = os.path.join(workdir, "run.json")
    result = subprocess.run(
        [evolve, "--seed", "3", "--randomize", "--generations", "200", "--save", saved],
        capture_output=True,
        text=True,
        timeout=TIMEOUT,
    )
    check(result.returncode == 0, "formwright-evolve: " + result.stderr)
    with open(saved) as file:
        run = json.load(file)
    # A file changed by hand keeps no checksum.
    del run["checksum"]
    run["settings"]["rotation"] = False
    with open(saved, "w") as file:
        json.dump(run, file)
    code, errors = snapshot(program, workdir, "--snapshot", "loaded.png", "--load", "run.json")
    check(code == 0, "exit code %d: %s" % (code, errors))
    drawn = picture(os.path.join(workdir, "loaded.png")).convert("RGB")
    box, count = differences(drawn, windowshot(showframes, "1", saved))
    check(box is None, "%d pixels differ from the window's first frame, within %s" % (count, box))
    box, count = differences(drawn, windowshot(showframes, "3", saved))
    check(
        box is not None and box[1] >= DIAGRAM_TOP,
        "the window's third frame differs outside the diagram: %d pixels within %s" % (count, box),
    )


PROBES = {
    "nodisplay": probe_nodisplay,
    "sizes": probe_sizes,
    "errors": probe_errors,
    "window": probe_window,
    "loaded": probe_loaded,
}


def runprobe(name, operands):
    with tempfile.TemporaryDirectory(prefix="formwright-snapshot-") as workdir:
        PROBES[name](*operands, workdir)


def main(argv):
    return probemain(argv, PROBES, ["PROGRAM", "SHOWFRAMES", "EVOLVE"], runprobe)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
