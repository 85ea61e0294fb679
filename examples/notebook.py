# %% [markdown]
# # formwright in a notebook
#
# A plain Python file in cells (`# %%`), as VS Code, Spyder and Jupytext open it, that
# also runs as a script: `python3 examples/notebook.py`. It makes a run, steps it while
# watching its progress, looks into its records with NumPy, draws the best surface with
# matplotlib and hands the run to formwright-evolve.

# %%
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import formwright  # noqa: E402

run = formwright.Run(seed=7, randomize=True, mutation=30)
run

# %% [markdown]
# Step it, printing the best fitness every 100 generations. Ctrl-C (the kernel's
# interrupt) stops a long step after the generation in progress, the run intact.

# %%
run.step(500, callback=lambda r: print(f"generation {r.iterations}: best {r.best.fitness:.6f}"), every=100)

# %% [markdown]
# The records are NumPy views of the run's own storage, best first: no copy is made, and
# a view is read again after the next step.

# %%
fitness, genes = run.fitness, run.genes
print("best, median, worst fitness:", fitness[0], np.median(fitness), fitness[-1])
print("largest offset of the best record:", np.abs(genes[0]).max())
print("records as good as the best:", np.count_nonzero(fitness == fitness[0]))

# %% [markdown]
# The history: one row per generation, with the columns of formwright-evolve --history.

# %%
history = run.history
figure, axes = plt.subplots(figsize=(7, 4))
for column in ("best_fitness", "mean_fitness", "rank251_anglefit", "rank251_lengthfit"):
    axes.plot(history["generation"], history[column], label=column)
axes.set_xlabel("generation")
axes.legend()
figure.savefig("history.png", dpi=90)

# %% [markdown]
# The best surface: the base shape's vertices moved by the best record's genes, over the
# source shape.

# %%
moved = formwright.vertices + run.best.genes
figure = plt.figure(figsize=(6, 6))
axes = figure.add_subplot(projection="3d")
source = formwright.vertices
axes.plot_trisurf(*source.T, triangles=formwright.faces, color="lightgrey", alpha=0.4)
axes.plot_trisurf(*moved.T, triangles=formwright.faces, color="tab:orange", alpha=0.8)
axes.set_title(f"best after {run.iterations} generations: fitness {run.best.fitness:.4f}")
figure.savefig("best.png", dpi=90)

# %% [markdown]
# Try a change on a copy, keep the run as it was, and save both: either file goes on in
# formwright-evolve --load or the window program's --load exactly where it stands.

# %%
deeper = run.copy()
deeper.mutate = "depth"
deeper.step(200)
run.step(200)
print("simple:", run.best.fitness, " depth:", deeper.best.fitness)
run.save("run.pop")
deeper.save("deeper.pop")
print("go on with: formwright-evolve --load run.pop -g 1000 --save run.pop")
