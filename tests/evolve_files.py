#!/usr/bin/env python3
"""formwright-evolve's outputs over the kinds of target a user names (standard output,
/dev/stdout, /dev/fd/N, a full device) and its interrupts, which keep the work done and
leave no temporary. Usage: evolve_files.py PATH-TO-formwright-evolve"""

import fcntl
import glob
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None
SUMMARY = re.compile(
    r"^seed \d+: (\d+) generations? in .*lengthfit [0-9.]+(; interrupted at generation (\d+) of (\d+))?\n$"
)


def run(args, **kwargs):
    if "stdout" not in kwargs:
        kwargs["capture_output"] = True
    return subprocess.run([PROGRAM, "--seed", "5", "--randomize"] + args, timeout=120, **kwargs)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def history_rows(data):
    lines = data.decode().splitlines()
    return lines[0], [line.split(",") for line in lines[1:]]


class Targets(unittest.TestCase):
    def test_each_target_gets_the_bytes_a_file_gets(self):
        with tempfile.TemporaryDirectory() as work:
            expected = os.path.join(work, "expected.csv")
            self.assertEqual(run(["-g", "20", "--history", expected]).returncode, 0)
            expected = read(expected)
            reader, writer = os.pipe()
            cases = [
                ("dash", ["--history", "-"], {}),
                ("devstdout", ["--history", "/dev/stdout"], {}),
                ("devfd", ["--history", "/dev/fd/%d" % writer], {"pass_fds": (writer,)}),
            ]
            for name, args, extra in cases:
                with self.subTest(target=name):
                    result = run(["-g", "20"] + args, **extra)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    if name == "devfd":
                        os.close(writer)
                        arrived = os.read(reader, 1 << 20)
                        os.close(reader)
                        self.assertEqual(arrived, expected)
                        self.assertRegex(result.stdout.decode(), SUMMARY)
                    elif name == "dash":
                        self.assertEqual(result.stdout, expected)
                        self.assertRegex(result.stderr.decode(), SUMMARY)
                    else:
                        self.assertTrue(result.stdout.startswith(expected))
            self.assertEqual(os.listdir(work), ["expected.csv"])

    def test_two_outputs_cannot_both_be_standard_output(self):
        result = run(["--history", "-", "--dump", "-"])
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"--history: '-' is also the file of --dump", result.stderr)

    def test_a_lost_summary_or_help_is_a_failure(self):
        for args in (["-g", "3"], ["--help"], ["--version"]):
            with self.subTest(args=args), open("/dev/full", "w") as full:
                result = run(args, stdout=full, stderr=subprocess.PIPE)
                self.assertEqual(result.returncode, 1)
                self.assertIn(b"cannot write to standard output: No space left on device", result.stderr)

    def test_write_failure_names_path_and_reason(self):
        result = run(["-g", "3", "--obj", "/dev/full"])
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"--obj: cannot write '/dev/full': No space left on device", result.stderr)

    def test_failed_checkpoint_is_said_at_once_and_once(self):
        process = subprocess.Popen(
            [PROGRAM, "-s", "5", "-r", "-g", "1000000", "-q", "--checkpoint", "/dev/full", "--checkpoint-every", "1"],
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
        )
        first = process.stderr.readline()
        self.assertEqual(first, b"formwright-evolve: --checkpoint: cannot write '/dev/full': No space left on device\n")
        self.assertIsNone(process.poll(), "the run goes on")
        time.sleep(0.3)
        process.send_signal(signal.SIGINT)
        stdout, rest = process.communicate(timeout=60)
        done = int(SUMMARY.match(stdout.decode()).group(1))
        self.assertGreater(done, 1)
        self.assertEqual(
            rest, b"formwright-evolve: --checkpoint: %d of %d checkpoints could not be written\n" % (done, done)
        )

    def test_checkpoint_on_standard_output_is_refused(self):
        result = run(["-g", "3", "--checkpoint", "-"])
        self.assertEqual((result.returncode, result.stdout), (2, b""))
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)

    def test_hard_linked_target_is_replaced_and_its_other_name_kept(self):
        with tempfile.TemporaryDirectory() as work:
            saved, other = os.path.join(work, "run.pop"), os.path.join(work, "other.pop")
            with open(saved, "wb") as f:
                f.write(b"old")
            os.link(saved, other)
            result = run(["-g", "3", "--save", saved])
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn(b"--save: '%s' had 2 hard links" % saved.encode(), result.stderr)
            self.assertEqual(read(other), b"old")
            self.assertEqual(json.loads(read(saved))["iterations"], 3)


class Interrupts(unittest.TestCase):
    def start(self, work, extra=()):
        paths = {name: os.path.join(work, name) for name in ("history.csv", "dump.txt", "best.obj")}
        process = subprocess.Popen(
            [
                PROGRAM,
                "--seed",
                "9",
                "--randomize",
                "--generations",
                "1000000",
                "--history",
                paths["history.csv"],
                "--dump",
                paths["dump.txt"],
                "--obj",
                paths["best.obj"],
            ]
            + list(extra),
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
        )
        deadline = time.monotonic() + 60
        while not glob.glob(os.path.join(work, ".history.csv.*")) and time.monotonic() < deadline:
            time.sleep(0.01)
        time.sleep(0.3)
        return process, paths

    def test_first_signal_keeps_the_work(self):
        for sig, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)):
            with self.subTest(signal=sig.name), tempfile.TemporaryDirectory() as work:
                checkpoint = os.path.join(work, "run.pop")
                process, paths = self.start(work, ["--checkpoint", checkpoint])
                process.send_signal(sig)
                stdout, stderr = process.communicate(timeout=60)
                self.assertEqual(process.returncode, status, stderr)
                summary = SUMMARY.match(stdout.decode())
                self.assertIsNotNone(summary, stdout)
                done = int(summary.group(3))
                self.assertGreater(done, 0)
                self.assertEqual((summary.group(1), summary.group(4)), (str(done), "1000000"))
                self.assertEqual(sorted(os.listdir(work)), ["best.obj", "dump.txt", "history.csv", "run.pop"])
                self.assertEqual(json.loads(read(checkpoint))["iterations"], done)
                header, rows = history_rows(read(paths["history.csv"]))
                self.assertEqual(rows[-1][0], str(done))
                self.assertEqual(len(read(paths["dump.txt"]).splitlines()), 10)
                self.assertIn(b"after %d generations" % done, read(paths["best.obj"]))

                # The same seed run for exactly that many generations gives the same files.
                again = os.path.join(work, "again.csv")
                self.assertEqual(
                    subprocess.run(
                        [PROGRAM, "--seed", "9", "--randomize", "-g", str(done), "--history", again],
                        capture_output=True,
                    ).returncode,
                    0,
                )
                self.assertEqual(read(again), read(paths["history.csv"]))

    def test_second_signal_aborts_and_removes_temporaries(self):
        with tempfile.TemporaryDirectory() as work:
            # The dump goes to a FIFO whose reader never reads and whose buffer is smaller
            # than the dump: the outputs block there, temporaries open.
            fifo = os.path.join(work, "fifo")
            os.mkfifo(fifo)
            reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
            self.addCleanup(os.close, reader)
            fcntl.fcntl(reader, getattr(fcntl, "F_SETPIPE_SZ", 1031), 4096)
            process = subprocess.Popen(
                [PROGRAM, "--generations", "1000000", "--history", os.path.join(work, "history.csv"), "--dump", fifo],
                stdout=subprocess.PIPE,
                stderr=subprocess.PIPE,
            )
            deadline = time.monotonic() + 60
            while not glob.glob(os.path.join(work, ".history.csv.*")) and time.monotonic() < deadline:
                time.sleep(0.01)
            time.sleep(0.3)
            process.send_signal(signal.SIGINT)
            time.sleep(0.5)
            self.assertIsNone(process.poll())
            process.send_signal(signal.SIGINT)
            process.communicate(timeout=60)
            self.assertEqual(process.returncode, -signal.SIGINT)
            self.assertEqual(os.listdir(work), ["fifo"])

    def test_quit_aborts_at_once_and_removes_temporaries(self):
        with tempfile.TemporaryDirectory() as work:
            process, _ = self.start(work)
            process.send_signal(signal.SIGQUIT)
            process.communicate(timeout=60)
            self.assertEqual(process.returncode, -signal.SIGQUIT)
            self.assertEqual(os.listdir(work), [])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
