"""What the end-to-end tests of both builds share: failures, waiting with a bound,
screenshots of the X server in DISPLAY, the program's window and exit, a window
manager's close request, and X servers of their own (one without GLX)."""

import contextlib
import io
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

# How long any one wait may take; each test program sets it for its machine's pace.
TIMEOUT = 120.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def waitfor(condition, what, pause=0.0):
    """Returns the first true result of condition(); fails after TIMEOUT seconds."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        if pause:
            time.sleep(pause)


def screenshot():
    """The root window as an RGB image."""
    shot = subprocess.run(
        ["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True, check=True, timeout=TIMEOUT
    )
    return Image.open(io.BytesIO(shot.stdout)).convert("RGB")


def waitwindow(process, *search):
    """The id of the first visible window `xdotool search` finds with the arguments
    search; fails when the process ends before one shows."""

    def find():
        if process.poll() is not None:
            raise Failure("the program ended before its window showed: " + process.communicate()[1].strip())
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", *search], capture_output=True, text=True, timeout=TIMEOUT
        )
        return found.stdout.split()

    return waitfor(find, "the program's window", pause=0.05)[0]


def exitcode(process):
    try:
        return process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not exit")


def stop(process):
    """Ends the process if it still runs, and collects its output."""
    if process.poll() is None:
        process.kill()
    return process.communicate()


def sendclose(wm_close, window):
    """A window manager's close request, sent by the wm_close program."""
    sent = subprocess.run([wm_close, window], capture_output=True, text=True, timeout=TIMEOUT)
    check(sent.returncode == 0, "wm_close failed: " + sent.stderr.strip())


@contextlib.contextmanager
def display_without_glx():
    """An X server of its own without the GLX extension, for as long as the block runs;
    yields its display name."""
    with display_of_own("-extension", "GLX") as (display, _):
        yield display


@contextlib.contextmanager
def display_of_own(*options, size="1024x768"):
    """An X server of its own with a screen of the given size, started with the given
    further options, for as long as the block runs; yields its display name and its
    process, which the block may end."""
    with tempfile.TemporaryFile() as displayfile:
        server = subprocess.Popen(
            [
                "Xvfb",
                "-displayfd",
                str(displayfile.fileno()),
                "-screen",
                "0",
                size + "x24",
                "-nolisten",
                "tcp",
                *options,
            ],
            pass_fds=[displayfile.fileno()],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        try:

            def number():
                check(server.poll() is None, "Xvfb did not start")
                displayfile.seek(0)
                return displayfile.read().decode().strip()

            yield ":" + waitfor(number, "Xvfb's display number", pause=0.05), server
        finally:
            server.terminate()
            server.wait()


def probemain(argv, names, operands, run):
    """The command line every probe program has, `SCRIPT PROBE OPERANDS...`: calls
    run(probe, operands) and returns the exit status, 0 passed, 1 failed, 2 misused."""
    if len(argv) != 2 + len(operands) or argv[1] not in names:
        script = os.path.basename(argv[0])
        print("usage: %s {%s} %s" % (script, "|".join(names), " ".join(operands)), file=sys.stderr)
        return 2
    try:
        run(argv[1], argv[2:])
    except Failure as failure:
        print("FAIL %s: %s" % (argv[1], failure), file=sys.stderr)
        return 1
    print("ok %s" % argv[1])
    return 0
