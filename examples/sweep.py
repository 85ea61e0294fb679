#!/usr/bin/env python3
"""A sweep over seeds and mutation rates: one formwright.Run per pair, all stepping at
once on a pool of threads (a step lets go of the interpreter's lock, so the runs use
every processor), then the best fitness over the generations drawn with matplotlib, one
colour per mutation rate: the median of the seeds as a line, their lowest to highest as
a band. Prints the final figures as a table.

    python3 examples/sweep.py --seeds 5 --mutations 10,25,40,70 --generations 2000
"""

import argparse
import concurrent.futures
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import formwright  # noqa: E402


def evolve(seed, mutation, generations):
    """One run of the sweep; its history (one row per generation, thinned on long runs)."""
    run = formwright.Run(seed=seed, randomize=True, mutation=mutation, threads=1)
    run.step(generations)
    return run.history


def sweep(seeds, mutations, generations, workers):
    pairs = [(seed, mutation) for mutation in mutations for seed in seeds]
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        futures = {pair: pool.submit(evolve, *pair, generations) for pair in pairs}
        return {pair: future.result() for pair, future in futures.items()}


def draw(histories, seeds, mutations, path):
    figure, axes = plt.subplots(figsize=(9, 5.5))
    for mutation, colour in zip(mutations, plt.cm.viridis(np.linspace(0, 0.9, len(mutations)))):
        # Runs of the same length keep the same generations, so their rows line up.
        rows = [histories[(seed, mutation)] for seed in seeds]
        generations = rows[0]["generation"]
        best = np.stack([row["best_fitness"] for row in rows])
        axes.fill_between(generations, best.min(axis=0), best.max(axis=0), color=colour, alpha=0.25, linewidth=0)
        axes.plot(generations, np.median(best, axis=0), color=colour, label=f"mutation {mutation}%")
    axes.set_xlabel("generation")
    axes.set_ylabel("best fitness")
    axes.set_title(f"formwright: {len(seeds)} seeds per mutation rate, median and range")
    axes.legend(loc="lower right")
    axes.grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=100)


def table(histories, seeds, mutations):
    print("mutation  median best  lowest best  highest best")
    for mutation in mutations:
        final = [histories[(seed, mutation)]["best_fitness"][-1] for seed in seeds]
        print(f"{mutation:8d}  {np.median(final):11.6f}  {min(final):11.6f}  {max(final):12.6f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seeds", type=int, default=5, help="seeds per mutation rate, 1 to N (default 5)")
    parser.add_argument("--mutations", default="10,25,40,70", help="mutation rates in percent, comma-separated")
    parser.add_argument("--generations", type=int, default=2000, help="generations per run (default 2000)")
    parser.add_argument("--workers", type=int, default=os.cpu_count(), help="runs stepping at once")
    parser.add_argument("--out", default="sweep.png", help="the chart's file (default sweep.png)")
    args = parser.parse_args()
    seeds = list(range(1, args.seeds + 1))
    mutations = [int(word) for word in args.mutations.split(",")]
    histories = sweep(seeds, mutations, args.generations, args.workers)
    draw(histories, seeds, mutations, args.out)
    table(histories, seeds, mutations)
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
