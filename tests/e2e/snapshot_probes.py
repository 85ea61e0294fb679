#!/usr/bin/python3
"""Probes of formwright --snapshot: a PNG of one frame drawn without any display, its
command-line errors, and its pixels against the window showing the same frame.

Usage: snapshot_probes.py PROBE PROGRAM SHOWFRAMES    (PROBE is one of the names in PROBES)
"""

import io
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from probes import TIMEOUT, WHITE, Failure, check, connectedclient, screenshot, waitfor  # noqa: E402

# Everything that could lead a program to a display or a window system.
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")


def nodisplay():
    return {k: v for k, v in os.environ.items() if k not in DISPLAY_VARIABLES}


def snapshot(program, workdir, *arguments):
    """Runs the program with no display; returns (exit code, stderr lines)."""
    run = subprocess.run([program, *arguments], cwd=workdir, env=nodisplay(), capture_output=True, text=True,
                         timeout=TIMEOUT)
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


def probe_nodisplay(program, _, workdir):
    code, errors = snapshot(program, workdir, "--snapshot", "start.png")
    check(code == 0, "exit code %d: %s" % (code, errors))
    check(errors == [], "the snapshot wrote to stderr: %s" % errors)
    expectframe(picture(os.path.join(workdir, "start.png")), (1024, 768))
    check(os.listdir(workdir) == ["start.png"], "files left beside the picture: %s" % os.listdir(workdir))


def probe_sizes(program, _, workdir):
    # Landscape and portrait, small and large: the viewport, the aspect ratio and the
    # panels' column all follow the size.
    for size in [(640, 480), (480, 640), (1600, 1200), (64, 48)]:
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
    check(ImageChops.difference(small, large.crop((0, 0, 640, 480))).getbbox() is not None,
          "the 1600x1200 picture starts with the 640x480 one")


def probe_errors(program, _, workdir):
    os.mkdir(os.path.join(workdir, "folder"))
    cases = [
        (["--size", "640x480"], "--size"),
        (["--snapshot", "a.png", "--size", "640"], "--size"),
        (["--snapshot", "a.png", "--size", "0x480"], "--size"),
        (["--snapshot", "a.png", "--size", "640x-1"], "--size"),
        (["--snapshot", "a.png", "--size", "16385x480"], "--size"),
        (["--snapshot", "a.png", "--size", "640x480x2"], "--size"),
        (["--snapshot", "a.png", "--size", "wxh"], "--size"),
        (["--snapshot", "a.png", "--size", ""], "--size"),
        (["--snapshot"], "--snapshot"),
        (["--snapshot", "folder"], "directory"),
        (["--snapshot", os.path.join("missing", "a.png")], "cannot write"),
        (["--bogus"], "bogus"),
    ]
    for arguments, word in cases:
        code, errors = snapshot(program, workdir, *arguments)
        check(code == 2, "%s: exit code %d, not 2" % (arguments, code))
        check(len(errors) == 1 and errors[0].startswith("formwright: ") and word in errors[0],
              "%s: stderr is not one line naming %s: %s" % (arguments, word, errors))
    check(sorted(os.listdir(workdir)) == ["folder"], "files left behind: %s" % os.listdir(workdir))


def probe_window(program, showframes, workdir):
    """The snapshot of the key-free start, drawn with no display, equals a screenshot of the
    window that has drawn its first frame of the same state, pixel for pixel."""
    code, errors = snapshot(program, workdir, "--snapshot", "start.png")
    check(code == 0, "exit code %d: %s" % (code, errors))
    drawn = picture(os.path.join(workdir, "start.png")).convert("RGB")
    holder = waitfor(connectedclient, "a client to connect to the X server")
    window = subprocess.Popen([showframes, "1"], stdout=subprocess.PIPE, text=True)
    try:
        check(window.stdout.readline().strip() == "shown", "the window did not show its frame")
        shown = waitfor(lambda: (lambda shot: shot if shot.getpixel((0, 0)) == WHITE else None)(screenshot()),
                        "the frame on the screen")
        difference = ImageChops.difference(drawn, shown)
        box = difference.getbbox()
        count = sum(1 for pixel in difference.getdata() if pixel != (0, 0, 0))
        check(box is None, "%d pixels differ from the window's, within %s" % (count, box))
    finally:
        window.kill()
        window.wait()
        holder.kill()
        holder.wait()


PROBES = {
    "nodisplay": probe_nodisplay,
    "sizes": probe_sizes,
    "errors": probe_errors,
    "window": probe_window,
}


def main(argv):
    if len(argv) != 4 or argv[1] not in PROBES:
        print("usage: snapshot_probes.py {%s} PROGRAM SHOWFRAMES" % "|".join(PROBES), file=sys.stderr)
        return 2
    name, program, showframes = argv[1:]
    workdir = tempfile.mkdtemp(prefix="formwright-snapshot-")
    try:
        PROBES[name](program, showframes, workdir)
    except Failure as failure:
        print("FAIL %s: %s" % (name, failure), file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok %s" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
