#!/usr/bin/python3
"""End-to-end probes of the window program ended from outside while it evolves: by a
signal, by its window destroyed by another client, by its display going away. Each time
the population file asked for is written at a generation's end, as formwright-evolve
breeds it from the same start, and no temporary file is left beside it.

Usage: ending_probes.py PROBE PROGRAM EVOLVE    (PROBE is one of the names in PROBES)
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

import harness
import probes
import runs
from harness import probemain
from probes import Failure, check

STARTITERATIONS = 37  # the generation runs.savedrun breeds its start to


def evolving(path, evolve, work):
    """The program opened on a bred run with --save-on-exit, evolving for a moment; returns
    the session and the path it saves to."""
    start = runs.savedrun(evolve, work)
    saved = os.path.join(work, "exit.pop")
    session = runs.Session(path, ["--load", start, "--save-on-exit", saved])
    session.waitfirstframe()
    session.keys("o")
    time.sleep(0.5)
    return session, start, saved


def expectbred(evolve, work, start, saved):
    """The saved file is the loaded run bred on by whole generations: formwright-evolve,
    run from the same start for as many, writes the same file (but for the key O the
    window saw)."""
    check(os.path.exists(saved), "no population file was written")
    window = runs.readjson(saved)
    bred = window["iterations"] - STARTITERATIONS
    check(bred > 0, "the saved run has %d generations past its start" % bred)
    tool = os.path.join(work, "tool.pop")
    subprocess.run(
        [evolve, "--load", start, "-g", str(bred), "--save", tool],
        check=True,
        capture_output=True,
        timeout=probes.TIMEOUT,
    )
    window["settings"]["animation"] = False
    check(window == runs.readjson(tool), "the saved run differs from %d generations bred by the tool" % bred)
    left = sorted(set(os.listdir(work)) - {"exit.pop", "tool.pop", "bred.pop"} - {os.path.basename(start)})
    check(not left, "files left beside the saved one: %s" % left)


def ended(session):
    code = harness.exitcode(session.process)
    out, errors = session.process.communicate()
    return code, errors


def probe_signals(path, evolve, work):
    """SIGINT, SIGTERM and SIGHUP each end the program as Escape does, with the status of
    a program stopped by that signal."""
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        session, start, saved = evolving(path, evolve, work)
        try:
            session.process.send_signal(number)
            code, errors = ended(session)
            check(code == 128 + number, "%s ended the program with code %d" % (number.name, code))
            check(errors == "", "%s: the program wrote to stderr: %s" % (number.name, errors))
            expectbred(evolve, work, start, saved)
        finally:
            session.finish()
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))


def probe_twice(path, evolve, work):
    """A second signal ends the program at once: whatever it cut short, no temporary is left."""
    session, start, saved = evolving(path, evolve, work)
    try:
        session.process.send_signal(signal.SIGTERM)
        session.process.send_signal(signal.SIGTERM)
        code, _ = ended(session)
        check(code in (-signal.SIGTERM, 128 + signal.SIGTERM), "two signals ended the program with code %d" % code)
        left = sorted(set(os.listdir(work)) - {"exit.pop", "bred.pop", os.path.basename(start)})
        check(not left, "files left after the second signal: %s" % left)
    finally:
        session.finish()


def expectlost(session, word):
    code, errors = ended(session)
    lines = errors.splitlines()
    check(code == 1, "the program ended with code %d, not 1" % code)
    check(
        len(lines) == 1 and lines[0].startswith("formwright: ") and word in lines[0] and "saved" in lines[0],
        "stderr is not one line saying the %s was lost and the run saved: %r" % (word, errors),
    )


def probe_destroyed(path, evolve, work):
    """The window destroyed by another client, as `xdotool windowclose` does."""
    session, start, saved = evolving(path, evolve, work)
    try:
        subprocess.run(["xdotool", "windowclose", session.window], check=True, timeout=probes.TIMEOUT)
        expectlost(session, "window")
        expectbred(evolve, work, start, saved)
    finally:
        session.finish()


def probe_lostdisplay(path, evolve, work):
    """The X server goes away under the program."""
    with harness.display_of_own("-noreset") as (display, server):
        os.environ.update(DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1")
        session, start, saved = evolving(path, evolve, work)
        try:
            server.kill()
            server.wait()
            expectlost(session, "display")
            expectbred(evolve, work, start, saved)
        finally:
            session.finish()


def probe_failingsave(path, evolve, work):
    """A save that fails says so, with the path and the reason, and the status is not 0:
    here the folder to save into is gone by the time Escape is pressed."""
    folder = os.path.join(work, "gone")
    os.mkdir(folder)
    saved = os.path.join(folder, "exit.pop")
    session = runs.Session(path, ["--save-on-exit", saved])
    try:
        session.waitfirstframe()
        os.rmdir(folder)
        session.keys("Escape")
        code, errors = ended(session)
        check(code == 1, "a failed save ended the program with code %d" % code)
        check(
            errors.count("\n") == 1 and saved in errors and "No such file" in errors,
            "the failure is not one line naming the file and the reason: %r" % errors,
        )
    finally:
        session.finish()


PROBES = {
    "signals": probe_signals,
    "twice": probe_twice,
    "destroyed": probe_destroyed,
    "lostdisplay": probe_lostdisplay,
    "failingsave": probe_failingsave,
}


def runprobe(name, operands):
    with tempfile.TemporaryDirectory() as work:
        try:
            PROBES[name](*operands, work)
        except subprocess.CalledProcessError as error:
            raise Failure("%s failed: %s" % (error.cmd[0], error.stderr))


def main(argv):
    return probemain(argv, PROBES, ["PROGRAM", "EVOLVE"], runprobe)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
