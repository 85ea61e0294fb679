#!/usr/bin/python3
"""End-to-end tests of the Windows build under Wine, in an X server of its own: the
window, its class seen from Win32, the panels' text, the dump against the Linux build's,
Alt+T, Escape, a window manager's close request, a start without OpenGL, and the
session's end and Ctrl-C, which save --save-on-exit.

Usage: wine_e2e.py PROGRAM.exe FINDWINDOW.exe WM_CLOSE EVOLVE
WM_CLOSE is the Linux tests' close-request sender; EVOLVE the Linux build's
formwright-evolve, which writes the dump key D writes for a seed. WINEPREFIX names an
initialised prefix; DISPLAY the X server.
"""

import json
import math
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches when tests run it
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import harness  # noqa: E402
from harness import Failure, check, waitfor  # noqa: E402

# Generous for a loaded two-core machine: Wine starts in about a second, and without a
# window manager destroying the window takes about two.
harness.TIMEOUT = 60.0
WS_CLIPSIBLINGS = 0x04000000  # the system adds it to every top-level window
WS_EX_TOPMOST = 0x00000008
POPUPWINDOW_VISIBLE = 0x90880000
WHITE = (255, 255, 255)


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=harness.TIMEOUT)


class Screenshot:
    """The root window, read pixel by pixel."""

    def __init__(self):
        self.pixels = harness.screenshot().load()

    def pixel(self, x, y):
        return self.pixels[x, y]

    def ink(self, x, y):
        return sum(self.pixel(x, y)) < 3 * 128


class Program:
    """formwright.exe under Wine; its window is found by the X class Wine names after it."""

    def __init__(self, path, *arguments, cwd=None):
        self.started = time.time()
        self.process = subprocess.Popen(
            ["wine", path, *arguments], cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
        )
        self.window = None

    def waitwindow(self):
        self.window = harness.waitwindow(self.process, "--class", "formwright")
        # The first frame has drawn once the window's inside is the white background.
        waitfor(lambda: Screenshot().pixel(10, 10) == WHITE, "the first frame", pause=0.05)
        self.shown = time.time()

    def seeds(self):
        """The clock seconds the program can have seeded itself with."""
        return range(math.floor(self.started), math.floor(self.shown) + 1)

    def keys(self, *names):
        subprocess.run(
            ["xdotool", "mousemove", "512", "384", "key", "--delay", "30", *names], check=True, timeout=harness.TIMEOUT
        )

    def exitcode(self):
        return harness.exitcode(self.process)

    def finish(self):
        harness.stop(self.process)


# The options panel: eight lines at the right, 15 pixels apart, values from column 15 on.
OPTIONS_LINES = 8
LINE_STEP = 15
PANEL_LEFT = 1024 - 200 - 12
PANEL_RIGHT = 1020  # left of the window's border
PANEL_BOTTOM = 160  # above the first fit panel, and above anything the scene draws


def textbands(shot):
    """The (top, bottom) row ranges of the panel's text lines, from its rows with ink."""
    bands, top = [], None
    for y in range(PANEL_BOTTOM + 1):
        inked = y < PANEL_BOTTOM and any(shot.ink(x, y) for x in range(PANEL_LEFT, PANEL_RIGHT))
        if inked and top is None:
            top = y
        elif not inked and top is not None:
            bands.append((top, y))
            top = None
    return bands


def inkcolumns(shot, band):
    return [x for x in range(PANEL_LEFT, PANEL_RIGHT) if any(shot.ink(x, y) for y in range(*band))]


def valuestart(columns):
    """The first column with ink after the last gap of four blank columns or more: where
    a line's value begins once the blanks between label and value have their width."""
    start = None
    for previous, column in zip(columns, columns[1:]):
        if column - previous > 4:
            start = column
    return start


def probe_window(program, findwindow):
    geometry = dict(
        line.split("=", 1) for line in run("xdotool", "getwindowgeometry", "--shell", program.window).stdout.split()
    )
    where = (geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"])
    check(where == ("0", "0", "1024", "768"), "the window is at %s, not over the whole screen" % (where,))
    title = run("xdotool", "getwindowname", program.window).stdout.rstrip("\n")
    check(title == "", "the window has the title %r" % title)


def probe_class(program, findwindow):
    found = run("wine", findwindow)
    facts = dict(line.split(" ", 1) for line in found.stdout.splitlines())
    check(found.returncode == 0 and facts.get("found") == "1", "no window of class morphbreeder")
    check(facts["titlelength"] == "0", "the window's title has %s characters" % facts["titlelength"])
    style = int(facts["style"], 16) & ~WS_CLIPSIBLINGS
    check(style == POPUPWINDOW_VISIBLE, "the window's style is %#x, not %#x" % (style, POPUPWINDOW_VISIBLE))
    check(int(facts["exstyle"], 16) & WS_EX_TOPMOST, "the window is not top-most")
    check(
        facts["window"] == facts["desktop"] == "0 0 1024 768",
        "the window is %s on a desktop %s" % (facts["window"], facts["desktop"]),
    )
    # The thin border of a pop-up window is a pixel wide on each side.
    check(facts["client"] == "1022 766", "the client area is %s" % facts["client"])


def probe_text(program, findwindow):
    shot = Screenshot()
    bands = textbands(shot)
    check(len(bands) == OPTIONS_LINES, "the options panel shows %d text lines, not %d" % (len(bands), OPTIONS_LINES))
    # Every line has a glyph of full height, so the lines' top rows are one step apart.
    steps = {b[0] - a[0] for a, b in zip(bands, bands[1:])}
    check(steps == {LINE_STEP}, "the panel's lines are %s pixels apart" % steps)
    columns = [inkcolumns(shot, band) for band in bands]
    lefts = {c[0] for c in columns}
    check(max(lefts) - min(lefts) <= 2, "the panel's lines start at columns %s" % sorted(lefts))
    # In a monospaced face with blanks of full width the values of lines 2 to 8 line up,
    # 15 character cells right of the labels.
    starts = [valuestart(c) for c in columns[1:]]
    check(None not in starts, "a value touches its label: %s" % starts)
    check(max(starts) - min(starts) <= 2, "the values start at columns %s" % starts)
    check(
        min(starts) - min(lefts) >= 15 * 5,
        "the values start %d pixels right of the labels" % (min(starts) - min(lefts)),
    )
    return shot, bands


def probe_nogl(program_path):
    """In an X server without GLX no pixel format supports OpenGL."""
    with harness.display_without_glx() as display:
        ended = subprocess.run(
            ["wine", program_path],
            env=dict(os.environ, DISPLAY=display),
            capture_output=True,
            text=True,
            timeout=harness.TIMEOUT,
        )
    lines = [line for line in ended.stderr.splitlines() if line.startswith("formwright:")]
    check(ended.returncode == 1, "without GLX the program exited with code %d" % ended.returncode)
    check(
        lines == ["formwright: no OpenGL pixel format for the window"], "without GLX the program said %r" % ended.stderr
    )


def readdump(path):
    with open(path, "rb") as file:
        return file.read()


def reference(evolve, seed, generations):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "ga.txt")
        subprocess.run(
            [evolve, "--seed", str(seed), "--randomize", "--generations", str(generations), "--dump", path],
            check=True,
            capture_output=True,
            timeout=harness.TIMEOUT,
        )
        return readdump(path)


def checkdump(text, expected):
    check(text.count(b"\r\n") == 10 and text.count(b"\n") == 10, "the dump's 10 lines do not end in CR LF")
    check(text.replace(b"\r\n", b"\n") == expected, "the dump differs from the Linux build's")


def waitdump(path):
    return waitfor(lambda: os.path.exists(path) and readdump(path), "the dump file", pause=0.05)


def probe_dump(program, evolve, dumppath):
    """R makes the dump depend on the seed; one second of the clock must give it.
    Returns the seed and the dump."""
    program.keys("r", "t", "d")
    text = waitdump(dumppath)
    matching = [s for s in program.seeds() if text.replace(b"\r\n", b"\n") == reference(evolve, s, 1)]
    check(
        len(matching) == 1,
        "%d of the seeds %s give the dump the program wrote" % (len(matching), list(program.seeds())),
    )
    checkdump(text, reference(evolve, matching[0], 1))
    return matching[0], text


def probe_redump(program, evolve, dumppath, seed, first):
    program.keys("t", "d")
    text = waitfor(lambda: (lambda t: t != first and t)(readdump(dumppath)), "the second dump", pause=0.05)
    checkdump(text, reference(evolve, seed, 2))


def probe_iterations(panel):
    """After T only the iterations line changes. Ink, not colour: the glyphs take the lit
    raster colour, which follows the moving light."""
    shot, bands = panel
    expected = [False, True] + [False] * (OPTIONS_LINES - 2)
    changed = []

    def settled():
        now = Screenshot()
        changed[:] = [
            any(shot.ink(x, y) != now.ink(x, y) for x in range(PANEL_LEFT, PANEL_RIGHT) for y in range(*band))
            for band in bands
        ]
        return changed == expected

    try:
        waitfor(settled, "the iterations line to change", pause=0.5)
    except Failure:
        raise Failure("after T the options lines changed as %s; only iterations should" % changed)


def probe_altkey(program, evolve, dumppath, seed):
    os.remove(dumppath)
    program.keys("alt+t", "d")
    checkdump(waitdump(dumppath), reference(evolve, seed, 2))


def probe_escape(program):
    program.keys("Escape")
    code = program.exitcode()
    check(code == 0, "Escape ended the program with code %d" % code)


class Results:
    """Each probe's name and its failure, or None when it passed."""

    def __init__(self):
        self.outcomes = []

    def probe(self, name, body, *arguments):
        """Runs one probe; its value, True when it returns none, or None when it failed."""
        try:
            value = body(*arguments)
            self.outcomes.append((name, None))
            print("PASS", name, flush=True)
            return True if value is None else value
        except (Failure, OSError, subprocess.SubprocessError, KeyError, ValueError) as error:
            self.outcomes.append((name, error))
            print("FAIL %s: %s" % (name, error), flush=True)
            return None


def one_run(results, program_path, findwindow, evolve, dumppath):
    """The probes of one program run, each given the state the ones before it left."""
    program = Program(program_path)
    try:
        if not results.probe("window shows", program.waitwindow):
            return
        results.probe("window covers the screen untitled", probe_window, program, findwindow)
        results.probe("class", probe_class, program, findwindow)
        panel = results.probe("text", probe_text, program, findwindow)
        seeded = results.probe("dump", probe_dump, program, evolve, dumppath)
        if seeded:
            seed, first = seeded
            results.probe("dump replaces the file", probe_redump, program, evolve, dumppath, seed, first)
            if panel:
                results.probe("text follows the state", probe_iterations, panel)
            results.probe("alt+t is no command", probe_altkey, program, evolve, dumppath, seed)
        results.probe("escape exits 0", probe_escape, program)
    finally:
        program.finish()


def closings(results, program_path, wm_close):
    """A window manager's close request, and the system's close key, which reaches the
    program as a system key that it gives to the default handling; a run each."""
    ways = [
        ("close request exits 0", lambda program: harness.sendclose(wm_close, program.window)),
        ("alt+f4 exits 0", lambda program: program.keys("alt+F4")),
    ]
    for name, closing in ways:
        program = Program(program_path)

        def closed():
            program.waitwindow()
            closing(program)
            code = program.exitcode()
            check(code == 0, "the program ended with code %d" % code)

        try:
            results.probe(name, closed)
        finally:
            program.finish()


def probe_endsession(program_path, findwindow):
    """The session's end, as a log-off sends it: the program saves --save-on-exit before
    the system goes on, and ends with the status of a process the system ended."""

    def endsession(program):
        sent = run("wine", findwindow, "endsession")
        check("sent 1" in sent.stdout, "the session's end was not sent: " + sent.stdout + sent.stderr)

    expectsaved(program_path, endsession)


def probe_ctrlc(program_path):
    """Ctrl-C in the console, which Wine makes of SIGINT: the same as the session's end."""
    expectsaved(program_path, lambda program: program.process.send_signal(signal.SIGINT))


def expectsaved(program_path, ending):
    with tempfile.TemporaryDirectory() as work:
        program = Program(program_path, "--save-on-exit", "session.pop", cwd=work)
        try:
            program.waitwindow()
            ending(program)
            code = program.exitcode()
            # 0xC000013A, STATUS_CONTROL_C_EXIT; a Unix parent sees its lowest byte.
            check(code in (0xC000013A, 0x3A), "the program ended with code %d" % code)
            saved = os.path.join(work, "session.pop")
            check(os.path.exists(saved), "no population file was written")
            with open(saved) as f:
                check(json.load(f).get("format") == "formwright-population", "the file written is no population file")
            check(os.listdir(work) == ["session.pop"], "files left beside the saved one: %s" % os.listdir(work))
        finally:
            program.finish()


def main(argv):
    program_path, findwindow, wm_close, evolve = argv[1:5]
    dumppath = os.path.join(os.environ["WINEPREFIX"], "drive_c", "ga.txt")
    if os.path.exists(dumppath):
        os.remove(dumppath)
    results = Results()
    one_run(results, program_path, findwindow, evolve, dumppath)
    closings(results, program_path, wm_close)
    results.probe("no OpenGL: one line and exit 1", probe_nogl, program_path)
    results.probe("the session's end saves", probe_endsession, program_path, findwindow)
    results.probe("ctrl-c saves", probe_ctrlc, program_path)

    failed = sum(1 for _, error in results.outcomes if error)
    print("wine end to end: %d passed, %d failed" % (len(results.outcomes) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
