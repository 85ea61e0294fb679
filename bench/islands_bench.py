#!/usr/bin/env python3
"""What islands cost and buy on one machine: generations per second per island and in all
for K = 1, 2, 4, 8, 16 islands, on MPI ranks and as threads of one process, as ratios to
one island measured in the same run (runs interleaved and repeated, medians shown); then,
at equal total evaluations, the best fitness of 8 islands against one population, median
over several seeds.
Usage: islands_bench.py [--mpiexec PATH] [--rounds N] [--seeds N] [--only speed|quality]
                        [--transport ranks|threads|both] [--budgets G...] -- PATH-TO-formwright-evolve"""

import argparse
import os
import re
import statistics
import subprocess

SPEED = re.compile(r"\((\d+) generations/s per island, (\d+) in all\)")
BEST = re.compile(r"best fitness ([0-9.]+)")


def launcher(args, ranks):
    """mpirun within the processors this script may use (taskset, a cgroup): Open MPI's
    own binding would place ranks from processor 0 on, whatever the caller's mask. One
    rank per allowed processor while they last; beyond that the ranks are left unbound
    inside the mask, for the scheduler to share."""
    allowed = sorted(os.sched_getaffinity(0))
    command = [args.mpiexec, "--oversubscribe", "-n", str(ranks)]
    if ranks <= len(allowed):
        command += ["--cpu-set", ",".join(map(str, allowed)), "--bind-to", "cpu-list:ordered"]
    else:
        command += ["--bind-to", "none"]
    if os.geteuid() == 0:
        command.insert(1, "--allow-run-as-root")
    return command


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, check=True)
    return result.stdout.splitlines()[-1]


def islandscommand(args, how, count, seed):
    """The same archipelago on MPI ranks or as threads of one process (--local-islands)."""
    common = ["--seed", str(seed), "--randomize", "-g", str(args.generations)]
    if how == "ranks":
        return launcher(args, count) + [args.program, "--islands"] + common
    return [args.program, "--local-islands", str(count)] + common


def speeds(args):
    counts = [1, 2, 4, 8, 16]
    kinds = [how for how in ("ranks", "threads") if args.transport in (how, "both")]
    rates = {(how, k): [] for how in kinds for k in counts}
    for round_ in range(args.rounds):
        # Each round starts at a different count, so a change of load is spread over all;
        # ranks and threads take turns at each count.
        order = counts[round_ % len(counts) :] + counts[: round_ % len(counts)]
        for k in order:
            for how in kinds:
                per_island, _ = SPEED.search(run(islandscommand(args, how, k, round_))).groups()
                rates[how, k].append(float(per_island))
    for how in kinds:
        base = statistics.median(rates[how, 1])
        print("islands as %s (%d rounds, medians; ratios to one island as %s)" % (how, args.rounds, how))
        print("islands  gen/s per island  ratio   gen/s in all  ratio")
        for k in counts:
            each = statistics.median(rates[how, k])
            print("%7d  %16.0f  %5.2f  %13.0f  %5.2f" % (k, each, each / base, each * k, each * k / base))


def quality(args):
    islands = 8
    for generations in args.budgets:
        single, archipelago = [], []
        for seed in range(1, args.seeds + 1):
            common = ["--seed", str(seed), "--randomize"]
            line = run([args.program] + common + ["-g", str(generations * islands)])
            single.append(float(BEST.search(line).group(1)))
            line = run(launcher(args, islands) + [args.program, "--islands"] + common + ["-g", str(generations)])
            archipelago.append(float(BEST.search(line).group(1)))
        print(
            "%d evaluations of children: one population of 1000 for %d generations %.6f, "
            "8 islands for %d generations %.6f (median best fitness over %d seeds)"
            % (
                generations * islands * 500,
                generations * islands,
                statistics.median(single),
                generations,
                statistics.median(archipelago),
                args.seeds,
            )
        )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--mpiexec", default="mpiexec")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--generations", type=int, default=2000)
    parser.add_argument("--seeds", type=int, default=5)
    parser.add_argument(
        "--budgets", type=int, nargs="+", default=[250, 1000], help="generations per island at which to compare"
    )
    parser.add_argument("--only", choices=["speed", "quality"])
    parser.add_argument(
        "--transport", choices=["ranks", "threads", "both"], default="both", help="how the speed table's islands run"
    )
    args = parser.parse_args()
    print(subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    if args.only != "quality":
        speeds(args)
    if args.only != "speed":
        quality(args)
    print(subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())


if __name__ == "__main__":
    main()
