#!/usr/bin/python3
"""Probes of the diagram's labels on pictures of other sizes than 1024x768: in the
snapshot, drawn with no display, in the full-screen window on X servers with screens of
those sizes, and in an ordinary window before and after a resize. The axes are found in
the picture, then each label's ink; every label lies inside the picture, at the distance
from its axis end it has on 1024x768.

Usage: label_probes.py PROBE PROGRAM    (PROBE is one of the names in PROBES)
"""

import os
import subprocess
import sys
import tempfile

from PIL import Image

import harness
from harness import check, probemain, screenshot, waitfor
from probes import WHITE, connectedclient

REFERENCE = (1024, 768)
SIZES = [(800, 600), (1280, 1024), (1920, 1080)]
BLACK = (0, 0, 0)


def isred(p):
    return p[0] > 100 and p[1] < 40 and p[2] < 40


def isgreen(p):
    return p[1] > 100 and p[0] < 40 and p[2] < 40


def isblue(p):
    return p[2] > 100 and p[0] < 40 and p[1] < 40


def isblack(p):
    return p == BLACK


def inkbox(image, area, test):
    """The bounding box (left, top, right, bottom) of the pixels in area passing test, or None."""
    left, top, right, bottom = area
    width, height = image.size
    pixels = image.load()
    found = [
        (x, y)
        for y in range(max(top, 0), min(bottom, height - 1) + 1)
        for x in range(max(left, 0), min(right, width - 1) + 1)
        if test(pixels[x, y])
    ]
    if not found:
        return None
    xs, ys = [x for x, _ in found], [y for _, y in found]
    return min(xs), min(ys), max(xs), max(ys)


def axes(image):
    """(left end column, x axis row, right end column, y axis top row), or None: the x
    axis is the first row of the lower half that is black over a third of the width; the
    y axis rises from its left end."""
    width, height = image.size
    pixels = image.load()
    for row in range(height // 2, height):
        black = [x for x in range(width) if pixels[x, row] == BLACK]
        if len(black) > width // 3:
            left, right = black[0], black[-1]
            top = row
            while top > 0 and any(pixels[x, top - 1] == BLACK for x in (left - 1, left, left + 1)):
                top -= 1
            return left, row, right, top
    return None


def labels(image):
    """Each label's ink box, and the offset of its top-left corner from its axis end."""
    found = axes(image)
    check(found is not None, "no x axis in the %dx%d picture" % image.size)
    left, row, right, top = found
    middle = (top + row) // 2
    found = {
        "100%": (inkbox(image, (0, top - 40, left - 3, middle), isblack), (left, top)),
        "0%": (inkbox(image, (0, middle + 1, left - 3, row + 8), isblack), (left, row)),
        "fitness": (inkbox(image, (0, row + 3, right, row + 45), isgreen), (left, row)),
        "angle fitness": (inkbox(image, (0, row + 3, right, row + 45), isred), (left, row)),
        "length fitness": (inkbox(image, (0, row + 3, right, row + 45), isblue), (left, row)),
        "generations": (inkbox(image, (right - 200, row + 3, right + 40, row + 45), isblack), (right, row)),
    }
    for name, (box, _) in found.items():
        check(box is not None, "no label %r found in the %dx%d picture" % ((name,) + image.size))
    return {name: (box, (box[0] - end[0], box[1] - end[1])) for name, (box, end) in found.items()}


def expectlabels(pictures):
    """pictures: size -> image, the reference size among them."""
    reference = labels(pictures[REFERENCE])
    for size, image in pictures.items():
        width, height = size
        for name, (box, offset) in labels(image).items():
            left, top, right, bottom = box
            check(
                0 < left and right < width - 1 and 0 < top and bottom < height - 1,
                "at %dx%d the label %r at %s is not inside the picture" % (width, height, name, box),
            )
            expected = reference[name][1]
            check(
                all(abs(a - b) <= 1 for a, b in zip(offset, expected)),
                "at %dx%d the label %r stands %s from its axis end, not %s as on 1024x768"
                % (width, height, name, offset, expected),
            )


def probe_snapshot(program):
    with tempfile.TemporaryDirectory() as work:
        expectlabels({size: snapshotof(program, size, work) for size in [REFERENCE] + SIZES})


def fullscreen(program, size):
    """A screenshot of the full-screen window on a screen of the given size."""
    with harness.display_of_own("-noreset", size="%dx%d" % size) as (display, _):
        os.environ.update(DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1")
        holder = waitfor(connectedclient, "a client to connect to the X server")
        process = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            harness.waitwindow(process, "--pid", str(process.pid))
            shot = waitfor(
                lambda: (lambda s: s if s.getpixel((0, 0)) == WHITE and axes(s) else None)(screenshot()),
                "the first frame",
            )
            subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=harness.TIMEOUT)
            check(harness.exitcode(process) == 0, "Escape did not end the program with code 0")
            return shot
        finally:
            harness.stop(process)
            holder.kill()
            holder.communicate()


def probe_window(program):
    expectlabels({size: fullscreen(program, size) for size in [REFERENCE] + SIZES})


def snapshotof(program, size, work):
    path = os.path.join(work, "%dx%d.png" % size)
    subprocess.run(
        [program, "--snapshot", path, "--size", "%dx%d" % size],
        check=True,
        capture_output=True,
        timeout=harness.TIMEOUT,
    )
    return Image.open(path).convert("RGB")


def probe_resized(program):
    """An ordinary window, then the same window resized: the labels follow the drawing area."""
    with tempfile.TemporaryDirectory() as work:
        reference = snapshotof(program, REFERENCE, work)
    holder = waitfor(connectedclient, "a client to connect to the X server")
    process = subprocess.Popen([program, "--windowed", "800x600"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        window = harness.waitwindow(process, "--pid", str(process.pid))

        def drawn(size):
            """The window's drawing area once a frame of that size shows its diagram."""

            def frame():
                shot = screenshot().crop((0, 0) + size)
                return shot if axes(shot) and shot.getpixel((size[0] - 1, size[1] - 1)) == WHITE else None

            return waitfor(frame, "a %dx%d frame" % size)

        pictures = {REFERENCE: reference, (800, 600): drawn((800, 600))}
        subprocess.run(["xdotool", "windowsize", window, "1000", "740"], check=True, timeout=harness.TIMEOUT)
        pictures[(1000, 740)] = drawn((1000, 740))
        expectlabels(pictures)
        subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=harness.TIMEOUT)
        check(harness.exitcode(process) == 0, "Escape did not end the program with code 0")
    finally:
        harness.stop(process)
        holder.kill()
        holder.communicate()


PROBES = {"snapshot": probe_snapshot, "window": probe_window, "resized": probe_resized}


def main(argv):
    return probemain(argv, PROBES, ["PROGRAM"], lambda name, operands: PROBES[name](*operands))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
