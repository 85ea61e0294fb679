#!/usr/bin/env python3
"""What the Python module costs over formwright-evolve: Run.step(N) against
formwright-evolve -g N from the same seed, one after the other in one sitting, rounds
interleaved and repeated, medians and their ratio shown, at one thread and with an
automatic team; with the history kept (against the tool's --plot, which keeps the same
series) and without. Then what reading run.genes and run.fitness costs (views, no copy)
against copying the genes. Usage: PYTHONPATH=build/python python3 bench/python_bench.py
[--generations N] [--rounds N] PATH-TO-formwright-evolve"""

import argparse
import os
import re
import statistics
import subprocess
import tempfile
import time
import timeit

import numpy as np

import formwright

TOOL_TIME = re.compile(r"(\d+) generations? in ([0-9.]+) s")


def tool_seconds(program, generations, threads, plot):
    command = [program, "-q", "-s", "1", "-r", "-g", str(generations), "-t", str(threads)]
    with tempfile.TemporaryDirectory() as folder:
        if plot:
            command += ["-p", os.path.join(folder, "plot.png"), "--plot-size", "200x150"]
        out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    done, seconds = TOOL_TIME.search(out).groups()
    assert int(done) == generations
    return float(seconds)


def python_seconds(generations, threads, history):
    run = formwright.Run(seed=1, randomize=True, threads=threads, history=history)
    start = time.perf_counter()
    run.step(generations)
    return time.perf_counter() - start


def compare(args):
    print(f"Run.step({args.generations}) against formwright-evolve -g {args.generations}, seed 1 randomized,")
    print(f"median of {args.rounds} interleaved rounds; load average before: {os.getloadavg()[0]:.1f}")
    print(f"{'case':36} {'tool':>12} {'Python':>12} {'Python/tool':>12}")
    for threads in (1, "auto"):
        for history in (False, True):
            tool, python = [], []
            for _ in range(args.rounds):
                tool.append(tool_seconds(args.program, args.generations, threads, history))
                python.append(python_seconds(args.generations, threads, history))
            t, p = statistics.median(tool), statistics.median(python)
            case = f"threads {threads}, " + ("history (tool: --plot)" if history else "no history")
            rate = f"{args.generations / t:7.0f}/s"
            print(f"{case:36} {rate:>12} {args.generations / p:10.0f}/s {p / t:11.3f}")
    print(f"load average after: {os.getloadavg()[0]:.1f}")


def reads():
    run = formwright.Run(seed=1, randomize=True, threads=1)
    run.step(10)
    count = 20000
    cases = [
        ("run.genes (view)", lambda: run.genes),
        ("run.fitness (view)", lambda: run.fitness),
        ("run.best (record view)", lambda: run.best),
        ("np.copy(run.genes)", lambda: np.copy(run.genes)),
    ]
    print("\nreading the records, microseconds per read (median of 5 x 20000):")
    for name, read in cases:
        times = timeit.repeat(read, number=count, repeat=5)
        print(f"  {name:24} {statistics.median(times) / count * 1e6:8.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--generations", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("program", help="formwright-evolve")
    args = parser.parse_args()
    compare(args)
    reads()


if __name__ == "__main__":
    main()
