#!/usr/bin/env python3
"""formwright-evolve --islands across hosts: two hosts made as network namespaces on a
bridge, each with an address of its own, and mpirun starting the ranks on them through a
remote shell that enters the namespace, the ranks talking over TCP only. The archipelago
across hosts equals the same run on one host byte for byte, it resumes across hosts, a
killed rank on the far host ends the run on every rank with the checkpoint intact, and a
cut link ends the surviving ranks within the islands' timeout, the checkpoint intact and
resumable. Needs root; skipped (exit 77) where namespaces cannot be made.
Usage: evolve_hosts.py PATH-TO-mpiexec PATH-TO-formwright-evolve"""

import ipaddress
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

MPIEXEC = None
PROGRAM = None
SKIPPED = 77
SETTINGS = ["--seed", "23", "--randomize", "--mutation", "60", "--threads", "1", "--migrate-every", "10"]
TIMEOUT = 3  # --island-timeout of the cut-link case, in seconds
# Open MPI notices a lost daemon only when its connection fails; keepalives make that
# seconds rather than the minutes of its defaults.
KEEPALIVE = ["oob_tcp_keepalive_time", "2", "oob_tcp_keepalive_intvl", "1", "oob_tcp_keepalive_probes", "2"]
# What mpirun says when a daemon it started on a host did not call back. On a loaded
# machine that can happen before any rank has run; the start is then tried once more.
DAEMONS_FAILED = "ORTE was unable to reliably start one or more daemons"


OPEN = []  # hosts not closed yet, closed also when the test is ended by a signal


def sh(*command, check=True):
    return subprocess.run(command, capture_output=True, text=True, check=check)


class Hosts:
    """A bridge with an address for mpirun's side and two namespaces on it, named after
    this process so that parallel runs never meet; close() removes all of it, and every
    process left inside."""

    def __init__(self, work):
        tag = "fw%d" % (os.getpid() % 100000)
        self.bridge, self.names, self.links = tag + "b", [tag + "h1", tag + "h2"], [tag + "v1", tag + "v2"]
        self.subnet = self.free_subnet()
        hosts = list(self.subnet.hosts())
        self.made = []
        OPEN.append(self)
        sh("ip", "link", "add", self.bridge, "type", "bridge")
        self.made.append(("link", self.bridge))
        sh("ip", "addr", "add", "%s/24" % hosts[0], "dev", self.bridge)
        sh("ip", "link", "set", self.bridge, "up")
        for k, (name, link) in enumerate(zip(self.names, self.links)):
            sh("ip", "netns", "add", name)
            self.made.append(("netns", name))
            sh("ip", "link", "add", link, "type", "veth", "peer", "name", "eth0", "netns", name)
            self.made.append(("link", link))
            sh("ip", "link", "set", link, "master", self.bridge, "up")
            sh("ip", "-n", name, "addr", "add", "%s/24" % hosts[10 + k], "dev", "eth0")
            sh("ip", "-n", name, "link", "set", "eth0", "up")
            sh("ip", "-n", name, "link", "set", "lo", "up")
        # mpirun's remote shell: "agent HOST COMMAND" runs COMMAND inside the namespace,
        # under the host's own name, as a shell on that host would.
        self.agent = os.path.join(work, "agent")
        with open(self.agent, "w") as f:
            f.write('#!/bin/sh\nhost=$1; shift\nexec ip netns exec "$host" unshare --uts sh -c "hostname $host; $*"\n')
        os.chmod(self.agent, 0o755)
        self.hostfile = os.path.join(work, "hostfile")
        with open(self.hostfile, "w") as f:
            f.write("".join("%s slots=2\n" % name for name in self.names))
        self.wait_until_reachable(str(hosts[0]))

    def wait_until_reachable(self, address, within=30):
        """Waits until every host reaches address over TCP, as mpirun's daemons will call
        back to it: links come up a while after they are set up, later on a loaded machine."""
        with socket.socket() as listener:
            listener.bind((address, 0))
            listener.listen(8)
            port = listener.getsockname()[1]
            probe = "import socket; socket.create_connection((%r, %d), timeout=2).close()" % (address, port)
            deadline = time.monotonic() + within
            for name in self.names:
                while sh("ip", "netns", "exec", name, sys.executable, "-c", probe, check=False).returncode != 0:
                    if time.monotonic() > deadline:
                        raise RuntimeError("host %s cannot reach %s within %d s" % (name, address, within))
                    time.sleep(0.2)

    @staticmethod
    def free_subnet():
        taken = sh("ip", "-o", "addr").stdout
        for third in range(os.getpid() % 200, os.getpid() % 200 + 200):
            subnet = ipaddress.ip_network("10.213.%d.0/24" % (third % 250))
            if " 10.213.%d." % (third % 250) not in taken:
                return subnet
        raise RuntimeError("no free subnet")

    def mpirun(self, ranks, args, mca=()):
        options = ["btl", "tcp,self", "oob_tcp_if_include", str(self.subnet), "btl_tcp_if_include", str(self.subnet)]
        options += ["plm_rsh_agent", self.agent, *mca]
        command = [MPIEXEC, "--allow-run-as-root", "--hostfile", self.hostfile, "-n", str(ranks)]
        for k in range(0, len(options), 2):
            command += ["--mca", options[k], options[k + 1]]
        return command + [PROGRAM, *args]

    def ranks(self, host):
        """The process ids of formwright-evolve running in the namespace host."""
        found = []
        for pid in sh("ip", "netns", "pids", host, check=False).stdout.split():
            try:
                with open("/proc/%s/comm" % pid) as f:
                    if f.read().strip() == "formwright-evol":
                        found.append(int(pid))
            except OSError:
                pass
        return found

    def rank(self, host, number):
        """The process id of rank number, running in the namespace host."""
        for pid in self.ranks(host):
            try:
                with open("/proc/%d/environ" % pid, "rb") as f:
                    if b"OMPI_COMM_WORLD_RANK=%d" % number in f.read().split(b"\0"):
                        return pid
            except OSError:
                pass
        raise AssertionError("rank %d does not run on %s" % (number, host))

    def end_all(self):
        """Ends every process left in the hosts: a daemon that lost its mpirun stays."""
        for name in self.names:
            for pid in sh("ip", "netns", "pids", name, check=False).stdout.split():
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except OSError:
                    pass

    def close(self):
        if self in OPEN:
            OPEN.remove(self)
        for kind, name in reversed(self.made):
            if kind == "netns":
                for pid in sh("ip", "netns", "pids", name, check=False).stdout.split():
                    try:
                        os.kill(int(pid), signal.SIGKILL)
                    except OSError:
                        pass
                sh("ip", "netns", "delete", name, check=False)
            else:
                sh("ip", "link", "delete", name, check=False)


def one_host(ranks, args):
    return [MPIEXEC, "--allow-run-as-root", "--oversubscribe", "-n", str(ranks), PROGRAM, *args]


def running(pid):
    """Whether the process is there and not a zombie its parent has not reaped yet."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def run(command, timeout=300):
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout)


def started_no_rank(returncode, stderr, outputs):
    """Whether mpirun failed to start its daemons before any rank ran: its own message,
    no line from the program and none of the run's files."""
    return (
        returncode != 0
        and DAEMONS_FAILED in stderr
        and "formwright-evolve:" not in stderr
        and not any(os.path.exists(path) for path in outputs)
    )


def run_far(command, outputs):
    """run(command) across the hosts, started once more if its daemons did not start."""
    result = run(command)
    if started_no_rank(result.returncode, result.stderr, outputs):
        print("\nevolve_hosts: mpirun could not start its daemons; starting it once more")
        result = run(command)
    return result


def read(path):
    with open(path, "rb") as f:
        return f.read()


class AcrossHosts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        try:
            cls.hosts = Hosts(cls.dir.name)
        except BaseException:
            for hosts in list(OPEN):
                hosts.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.hosts.close()
        cls.dir.cleanup()

    def tearDown(self):
        self.hosts.end_all()

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def outputs(self, name):
        paths = [self.path(name + suffix) for suffix in (".txt", ".csv", ".json")]
        return paths, ["--dump", paths[0], "--history", paths[1], "--save", paths[2]]

    def test_across_hosts_equals_one_host_and_resumes(self):
        # Each island with settings of its own, which a resumed island keeps.
        settings = self.path("settings.json")
        with open(settings, "w") as f:
            json.dump([{"mutation": 20}, {}, {"cross": "swap", "mutate": "depth"}, {"angle_factor": 0.7}], f)
        args = ["--islands", "-g", "300", "-q", "--island-settings", settings] + SETTINGS
        paths, out = self.outputs("far")
        started = time.monotonic()
        result = run_far(self.hosts.mpirun(4, args + out), paths)
        far = time.monotonic() - started
        self.assertEqual(result.returncode, 0, result.stderr)
        near, near_out = self.outputs("near")
        started = time.monotonic()
        result = run(one_host(4, args + near_out))
        print("\n4 ranks, 300 generations: two hosts %.2f s, one host %.2f s" % (far, time.monotonic() - started))
        self.assertEqual(result.returncode, 0, result.stderr)
        for kind, a, b in zip(("dump", "history", "population file"), paths, near):
            with self.subTest(output=kind):
                self.assertEqual(read(a), read(b))

        half, resumed = self.path("half.json"), self.path("resumed.json")
        first = ["--islands", "-g", "150", "-q", "--save", half, "--island-settings", settings] + SETTINGS
        result = run_far(self.hosts.mpirun(4, first), [half])
        self.assertEqual(result.returncode, 0, result.stderr)
        # The population file holds the settings, not the migration's timing.
        again = ["--islands", "-g", "150", "-q", "--migrate-every", "10", "--load", half, "--save", resumed]
        result = run_far(self.hosts.mpirun(4, again), [resumed])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(resumed), read(paths[2]))

    def start(self, args, mca=()):
        checkpoint = self.path("checkpoint.json")
        args = ["--islands", "-g", "100000000", "-q", "--checkpoint", checkpoint, "--checkpoint-every", "50"] + args
        for attempt in (1, 2):
            if os.path.exists(checkpoint):
                os.remove(checkpoint)
            # Files, not pipes: a daemon left on a lost host would hold a pipe open.
            self.stderr = open(self.path("stderr"), "w+")
            self.addCleanup(self.stderr.close)
            launcher = subprocess.Popen(
                self.hosts.mpirun(4, args + SETTINGS, mca), stdout=subprocess.DEVNULL, stderr=self.stderr
            )
            deadline = time.monotonic() + 60
            while not os.path.exists(checkpoint) and launcher.poll() is None and time.monotonic() < deadline:
                time.sleep(0.05)
            if os.path.exists(checkpoint) or launcher.poll() is None or attempt == 2:
                break
            self.stderr.seek(0)
            if not started_no_rank(launcher.returncode, self.stderr.read(), [checkpoint]):
                break
            print("\nevolve_hosts: mpirun could not start its daemons; starting it once more")
            self.hosts.end_all()
        if not os.path.exists(checkpoint):
            self.fail("no checkpoint was written: " + self.finish(launcher, 5))
        return launcher, checkpoint

    def finish(self, launcher, linger=60):
        """The launcher's stderr once it has ended, killed after linger seconds."""
        try:
            launcher.wait(timeout=linger)
        except subprocess.TimeoutExpired:
            launcher.kill()
            launcher.wait()
        self.stderr.seek(0)
        return self.stderr.read()

    def assert_resumes(self, checkpoint):
        resumed = run(one_host(4, ["--islands", "--load", checkpoint, "-g", "1", "-q"]))
        self.assertEqual(resumed.returncode, 0, resumed.stderr)

    def test_a_killed_rank_on_the_far_host_ends_the_run(self):
        launcher, checkpoint = self.start([])
        victims = self.hosts.ranks(self.hosts.names[1])
        self.assertEqual(len(victims), 2, "the far host does not run two ranks")
        os.kill(victims[0], signal.SIGKILL)
        stderr = self.finish(launcher)
        self.assertNotEqual(launcher.returncode, 0)
        self.assertEqual([self.hosts.ranks(host) for host in self.hosts.names], [[], []])
        self.assertNotIn("checkpoint.json.", " ".join(os.listdir(self.dir.name)), "a temporary was left: " + stderr)
        self.assert_resumes(checkpoint)

    def test_a_cut_link_ends_the_surviving_ranks_within_the_timeout(self):
        dump, summary = self.path("dump.txt"), self.path("summary.json")
        args = ["--island-timeout", str(TIMEOUT), "--dump", dump, "--summary", summary]
        launcher, checkpoint = self.start(args, KEEPALIVE)
        island0 = self.hosts.rank(self.hosts.names[0], 0)
        time.sleep(0.3)
        sh("ip", "link", "set", self.hosts.links[1], "down")
        cut = time.monotonic()
        first = near = far = None
        while time.monotonic() - cut < 60 and (near is None or far is None):
            if first is None and not running(island0):
                first = time.monotonic() - cut
            if near is None and not self.hosts.ranks(self.hosts.names[0]):
                near = time.monotonic() - cut
            if far is None and not self.hosts.ranks(self.hosts.names[1]):
                far = time.monotonic() - cut
            time.sleep(0.05)
        # mpirun's own exit is measured, not required: how long it lingers is Open MPI's.
        linger = 20
        stderr = self.finish(launcher, linger=linger)
        ended = time.monotonic() - cut
        mpirun = "%.1f s" % ended if launcher.returncode != -signal.SIGKILL else "still there after %.0f s" % ended
        self.hosts.end_all()
        sh("ip", "link", "set", self.hosts.links[1], "up")
        print(
            "\ncut link, --island-timeout %d: island 0 ended after %s s, the near host's ranks after %s s, the far "
            "host's after %s s; mpirun %s"
            % (TIMEOUT, first and "%.1f" % first, near and "%.1f" % near, far and "%.1f" % far, mpirun)
        )
        self.assertIsNotNone(near, "the near host's ranks did not end")
        self.assertLess(near, TIMEOUT + 5)
        self.assertRegex(stderr, r"formwright-evolve: island 0 heard nothing from (island [23]|another island) for")
        self.assertIn("island 0 wrote the outputs of its own island", stderr)
        with open(dump) as f:
            self.assertEqual(len(f.read().splitlines()), 10, "island 0's dump is not whole")
        with open(summary) as f:
            timeout = json.load(f)["timeout"]
        self.assertIn(timeout["silent_island"], (2, 3, None))
        self.assertEqual(timeout["seconds"], TIMEOUT)
        self.assert_resumes(checkpoint)


def cannotmakehosts():
    """Why a host cannot be made here, or None: a namespace with a linked, addressed and
    raised interface, as Hosts makes them (some sandboxes allow the namespace only)."""
    tag = "fwprobe%d" % (os.getpid() % 100000)
    steps = [
        ["ip", "netns", "add", tag],
        ["ip", "link", "add", tag + "v", "type", "veth", "peer", "name", "eth0", "netns", tag],
        ["ip", "-n", tag, "addr", "add", "10.254.254.1/24", "dev", "eth0"],
        ["ip", "-n", tag, "link", "set", "eth0", "up"],
    ]
    try:
        for step in steps:
            done = subprocess.run(step, capture_output=True, text=True)
            if done.returncode != 0:
                return "%s: %s" % (" ".join(step[:3]), done.stderr.strip() or "exit %d" % done.returncode)
        return None
    except OSError as error:
        return str(error)
    finally:
        subprocess.run(["ip", "link", "delete", tag + "v"], capture_output=True)
        subprocess.run(["ip", "netns", "delete", tag], capture_output=True)


def ended(number, _):
    for hosts in list(OPEN):
        hosts.close()
    os._exit(128 + number)


if __name__ == "__main__":
    MPIEXEC, PROGRAM = sys.argv[1], os.path.abspath(sys.argv[2])
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, ended)
    os.environ["HWLOC_COMPONENTS"] = "-gl"
    why = cannotmakehosts()
    if why:
        print("evolve_hosts: skipped: network namespaces cannot be made here (%s)" % why)
        sys.exit(SKIPPED)
    if subprocess.run(["unshare", "--uts", "true"], capture_output=True).returncode != 0:
        print("evolve_hosts: skipped: unshare --uts is not allowed here")
        sys.exit(SKIPPED)
    unittest.main(argv=sys.argv[:1], verbosity=2)
