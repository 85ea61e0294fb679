#!/usr/bin/python3
"""End-to-end tests of the Windows build under Wine, in an X server of its own: the
window, its class seen from Win32, the panels' text, the dump against the Linux build's,
Alt+T, Escape, a window manager's close request, and a start without OpenGL.

Usage: wine_e2e.py PROGRAM.exe FINDWINDOW.exe EVOLVE
EVOLVE is the Linux build's formwright-evolve, which writes the dump key D writes for a
seed. WINEPREFIX names an initialised prefix; DISPLAY the X server.
"""

import ctypes
import math
import os
import subprocess
import sys
import tempfile
import time

# Generous for a loaded two-core machine: Wine starts in about a second, and without a
# window manager destroying the window takes about two.
TIMEOUT = 60.0
WS_CLIPSIBLINGS = 0x04000000  # the system adds it to every top-level window
WS_EX_TOPMOST = 0x00000008
POPUPWINDOW_VISIBLE = 0x90880000


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def waitfor(condition, what, pause=0.05):
    deadline = time.monotonic() + TIMEOUT
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(pause)


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT)


class Screenshot:
    """The root window as RGB rows, read from ImageMagick's binary PPM."""

    def __init__(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True, check=True,
                              timeout=TIMEOUT).stdout
        fields, offset = [], 0
        while len(fields) < 4:
            while data[offset:offset + 1].isspace():
                offset += 1
            start = offset
            while not data[offset:offset + 1].isspace():
                offset += 1
            fields.append(data[start:offset])
        check(fields[0] == b"P6" and fields[3] == b"255", "unexpected screenshot format")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[offset + 1:]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.pixels[at:at + 3])

    def ink(self, x, y):
        return sum(self.pixel(x, y)) < 3 * 128


class Program:
    """formwright.exe under Wine; its window is found by the X class Wine names after it."""

    def __init__(self, path):
        self.started = time.time()
        self.process = subprocess.Popen(["wine", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.window = None

    def waitwindow(self):
        def find():
            if self.process.poll() is not None:
                raise Failure("the program ended before its window showed: " + self.process.communicate()[1].strip())
            found = run("xdotool", "search", "--onlyvisible", "--class", "formwright")
            return found.stdout.split()
        self.window = waitfor(find, "the program's window")[0]
        # The first frame has drawn once the window's inside is the white background.
        waitfor(lambda: Screenshot().pixel(10, 10) == (255, 255, 255), "the first frame")
        self.shown = time.time()

    def seeds(self):
        """The clock seconds the program can have seeded itself with."""
        return range(math.floor(self.started), math.floor(self.shown) + 1)

    def keys(self, *names):
        subprocess.run(["xdotool", "mousemove", "512", "384", "key", "--delay", "30", *names], check=True,
                       timeout=TIMEOUT)

    def exitcode(self):
        try:
            return self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not exit")

    def finish(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.communicate()


def sendclose(window):
    """A window manager's close request: the WM_DELETE_WINDOW client message."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    check(display, "cannot open the display")
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    sent = x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    check(sent, "XSendEvent failed")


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
    geometry = dict(line.split("=", 1) for line in run("xdotool", "getwindowgeometry", "--shell",
                                                        program.window).stdout.split())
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
    check(facts["window"] == facts["desktop"] == "0 0 1024 768",
          "the window is %s on a desktop %s" % (facts["window"], facts["desktop"]))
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
    check(min(starts) - min(lefts) >= 15 * 5, "the values start %d pixels right of the labels"
          % (min(starts) - min(lefts)))
    return shot, bands


def probe_nogl(program_path):
    """In an X server without GLX no pixel format supports OpenGL."""
    with tempfile.TemporaryFile() as displayfd:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(displayfd.fileno()), "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp", "-extension", "GLX"], pass_fds=[displayfd.fileno()],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            def number():
                displayfd.seek(0)
                return displayfd.read().strip()
            display = waitfor(number, "the X server without GLX").decode()
            environment = dict(os.environ, DISPLAY=":" + display)
            ended = subprocess.run(["wine", program_path], env=environment, capture_output=True, text=True,
                                   timeout=TIMEOUT)
        finally:
            server.terminate()
            server.wait()
    lines = [line for line in ended.stderr.splitlines() if line.startswith("formwright:")]
    check(ended.returncode == 1, "without GLX the program exited with code %d" % ended.returncode)
    check(lines == ["formwright: no OpenGL pixel format for the window"],
          "without GLX the program said %r" % ended.stderr)


def readdump(path):
    with open(path, "rb") as file:
        return file.read()


def reference(evolve, seed, generations):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "ga.txt")
        subprocess.run([evolve, "--seed", str(seed), "--randomize", "--generations", str(generations),
                        "--dump", path], check=True, capture_output=True, timeout=TIMEOUT)
        return readdump(path)


def checkdump(text, expected):
    check(text.count(b"\r\n") == 10 and text.count(b"\n") == 10, "the dump's 10 lines do not end in CR LF")
    check(text.replace(b"\r\n", b"\n") == expected, "the dump differs from the Linux build's")


def main():
    program_path, findwindow, evolve = sys.argv[1:4]
    dumppath = os.path.join(os.environ["WINEPREFIX"], "drive_c", "ga.txt")
    results = []

    def probe(name, body, *arguments):
        try:
            value = body(*arguments)
            results.append((name, None))
            print("PASS", name, flush=True)
            return True if value is None else value
        except (Failure, OSError, subprocess.SubprocessError, KeyError, ValueError) as error:
            results.append((name, error))
            print("FAIL %s: %s" % (name, error), flush=True)
            return None

    if os.path.exists(dumppath):
        os.remove(dumppath)
    program = Program(program_path)
    try:
        if probe("window shows", program.waitwindow):
            probe("window covers the screen untitled", probe_window, program, findwindow)
            probe("class", probe_class, program, findwindow)
            panel = probe("text", probe_text, program, findwindow)

            def dumped():
                # R makes the dump depend on the seed; one second of the clock must give it.
                program.keys("r", "t", "d")
                text = waitfor(lambda: os.path.exists(dumppath) and readdump(dumppath), "the dump file")
                matching = [s for s in program.seeds() if text.replace(b"\r\n", b"\n") == reference(evolve, s, 1)]
                check(len(matching) == 1, "%d of the seeds %s give the dump the program wrote"
                      % (len(matching), list(program.seeds())))
                checkdump(text, reference(evolve, matching[0], 1))
                return matching[0], text
            seeded = probe("dump", dumped)

            if seeded:
                seed, first = seeded

                def redumped():
                    program.keys("t", "d")
                    text = waitfor(lambda: (lambda t: t != first and t)(readdump(dumppath)), "the second dump")
                    checkdump(text, reference(evolve, seed, 2))
                probe("dump replaces the file", redumped)

                if panel:
                    def iterations():
                        # Ink, not colour: the glyphs take the lit raster colour, which
                        # follows the moving light.
                        shot, bands = panel
                        expected = [False, True] + [False] * (OPTIONS_LINES - 2)
                        changed = []

                        def settled():
                            now = Screenshot()
                            changed[:] = [any(shot.ink(x, y) != now.ink(x, y)
                                              for x in range(PANEL_LEFT, PANEL_RIGHT) for y in range(*band))
                                          for band in bands]
                            return changed == expected
                        try:
                            waitfor(settled, "the iterations line to change", pause=0.5)
                        except Failure:
                            raise Failure("after T the options lines changed as %s; only iterations should" % changed)
                    probe("text follows the state", iterations)

                def altkey():
                    os.remove(dumppath)
                    program.keys("alt+t", "d")
                    text = waitfor(lambda: os.path.exists(dumppath) and readdump(dumppath), "the dump file")
                    checkdump(text, reference(evolve, seed, 2))
                probe("alt+t is no command", altkey)

            def escape():
                program.keys("Escape")
                code = program.exitcode()
                check(code == 0, "Escape ended the program with code %d" % code)
            probe("escape exits 0", escape)
    finally:
        program.finish()

    # A window manager's close request, and the system's close key, which reaches the
    # program as a system key that it gives to the default handling.
    closings = [("close request exits 0", lambda program: sendclose(program.window)),
                ("alt+f4 exits 0", lambda program: program.keys("alt+F4"))]
    for name, closing in closings:
        program = Program(program_path)
        try:
            def closed():
                program.waitwindow()
                closing(program)
                code = program.exitcode()
                check(code == 0, "the program ended with code %d" % code)
            probe(name, closed)
        finally:
            program.finish()

    probe("no OpenGL: one line and exit 1", probe_nogl, program_path)

    failed = sum(1 for _, error in results if error)
    print("wine end to end: %d passed, %d failed" % (len(results) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
