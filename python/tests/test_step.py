"""Stepping: the callback and what it may raise, Ctrl-C in a long step, the interpreter's
lock let go meanwhile, and several runs in one process, alternating or on threads, each
as a process of its own would run it."""

import os
import signal
import subprocess
import sys
import threading
import time

import pytest

import formwright
from conftest import read


def saved(run, path):
    run.save(path)
    return read(path)


def test_the_callback_comes_at_multiples_of_every():
    seen = []
    run = formwright.Run(seed=1, threads=1)
    run.step(3)
    run.step(20, callback=lambda r: seen.append(r.iterations), every=5)
    assert seen == [5, 10, 15, 20]
    run.step(2, callback=lambda r: seen.append(r.iterations))
    assert seen[-2:] == [24, 25]


def test_the_callback_gets_the_run_itself_between_generations():
    got = []
    run = formwright.Run(seed=1, randomize=True, threads=2)
    run.step(4, callback=lambda r: got.append((r is run, r.best.fitness == r.fitness[0], r.history[-1][0])))
    assert got == [(True, True, 1), (True, True, 2), (True, True, 3), (True, True, 4)]


def test_a_callback_that_raises_stops_the_step_with_the_run_intact(evolve, tmp_path):
    def stop_at_17(r):
        if r.iterations == 17:
            raise LookupError("enough")

    run = formwright.Run(seed=40, randomize=True, threads=3)
    with pytest.raises(LookupError, match="enough"):
        run.step(100, callback=stop_at_17)
    assert run.iterations == 17
    evolve("-s", 40, "-r", "-g", 17, "--save", tmp_path / "tool.pop")
    assert saved(run, tmp_path / "python.pop") == read(tmp_path / "tool.pop")
    run.step(1)
    assert run.iterations == 18


def test_a_callback_may_change_settings_between_generations(evolve, tmp_path):
    run = formwright.Run(seed=41, randomize=True)
    run.step(10)

    def deepen(r):
        r.mutate = "depth"

    run.step(1, callback=deepen)
    run.step(10)
    evolve("-s", 41, "-r", "-g", 11, "--save", tmp_path / "first.pop")
    evolve("--load", tmp_path / "first.pop", "-M", "depth", "-g", 10, "--save", tmp_path / "tool.pop")
    assert saved(run, tmp_path / "python.pop") == read(tmp_path / "tool.pop")


def test_a_run_does_not_step_inside_its_own_step():
    run = formwright.Run(seed=1, threads=1)
    with pytest.raises(RuntimeError, match="already stepping"):
        run.step(5, callback=lambda r: r.step(1))
    assert run.iterations == 1
    run.step(1)


def test_bad_arguments_are_refused():
    run = formwright.Run(seed=1)
    with pytest.raises(ValueError, match="^n: -1 is outside 0 to 2147483647$"):
        run.step(-1)
    with pytest.raises(ValueError, match="^every: 0 is outside 1 to 2147483647$"):
        run.step(1, callback=print, every=0)
    with pytest.raises(TypeError, match="callable"):
        run.step(1, callback=3)
    assert run.iterations == 0


CTRL_C = """
import sys, formwright
run = formwright.Run(seed=44, randomize=True, threads=2)
def started(r):
    if r.iterations == 5:
        print("stepping", flush=True)
try:
    run.step(2_000_000, callback=started)
except KeyboardInterrupt:
    run.save(sys.argv[1])
    print(run.iterations, flush=True)
"""


def test_ctrl_c_stops_a_long_step_after_a_whole_generation(evolve, tmp_path):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    child = subprocess.Popen(
        [sys.executable, "-c", CTRL_C, str(tmp_path / "stopped.pop")], stdout=subprocess.PIPE, text=True, env=env
    )
    assert child.stdout.readline() == "stepping\n"
    time.sleep(0.3)
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=60)
    assert child.returncode == 0
    done = int(out)
    assert 5 < done < 2_000_000
    evolve("-s", 44, "-r", "-g", done, "--save", tmp_path / "tool.pop")
    assert read(tmp_path / "stopped.pop") == read(tmp_path / "tool.pop")


def test_a_handler_of_the_users_decides_and_the_step_goes_on():
    caught = []
    previous = signal.signal(signal.SIGINT, lambda number, frame: caught.append(number))
    try:
        run = formwright.Run(seed=45, randomize=True, threads=2)
        timer = threading.Timer(0.05, os.kill, (os.getpid(), signal.SIGINT))
        timer.start()
        run.step(600)
        timer.join()
    finally:
        signal.signal(signal.SIGINT, previous)
    assert caught == [signal.SIGINT]
    assert run.iterations == 600


def test_the_lock_is_let_go_while_a_run_steps():
    run = formwright.Run(seed=3, randomize=True, threads=1)
    ticks = []
    worker = threading.Thread(target=run.step, args=(400,))
    worker.start()
    while worker.is_alive():
        ticks.append(time.monotonic())
        time.sleep(0.001)
    worker.join()
    assert run.iterations == 400
    assert len(ticks) > 20, "the main thread did not run while the step did"


def test_a_stepping_run_is_refused_to_other_threads():
    run = formwright.Run(seed=3, randomize=True, threads=1)
    worker = threading.Thread(target=run.step, args=(2000,))
    worker.start()
    refused = []
    while worker.is_alive():
        try:
            run.fitness
        except RuntimeError as error:
            refused.append(str(error))
        time.sleep(0.001)
    worker.join()
    assert refused and set(refused) == {"the run is stepping on another thread"}


def separately(evolve, folder, name, args):
    path = folder / f"{name}.pop"
    evolve(*args, "--save", path)
    return read(path)


def test_two_runs_stepping_alternately_are_two_processes(evolve, tmp_path):
    first = formwright.Run(seed=50, randomize=True, threads=2)
    second = formwright.Run(seed=51, randomize=True, mutate="depth", threads="auto")
    for n in (3, 10, 1, 16):
        first.step(n)
        second.step(n + 1)
    assert saved(first, tmp_path / "first.pop") == separately(evolve, tmp_path, "a", ["-s", 50, "-r", "-g", 30])
    assert saved(second, tmp_path / "second.pop") == separately(
        evolve, tmp_path, "b", ["-s", 51, "-r", "-M", "depth", "-g", 34]
    )


def test_runs_on_several_threads_at_once_are_each_a_process(evolve, tmp_path):
    runs = [formwright.Run(seed=60 + k, randomize=True, mutation=20 * k, threads=1 + k % 2) for k in range(4)]
    threads = [threading.Thread(target=run.step, args=(150,)) for run in runs]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for k, run in enumerate(runs):
        expected = separately(evolve, tmp_path, f"tool{k}", ["-s", 60 + k, "-r", "-m", 20 * k, "-g", 150])
        assert saved(run, tmp_path / f"python{k}.pop") == expected, k


def test_a_copy_goes_on_as_the_original(tmp_path):
    run = formwright.Run(seed=70, randomize=True, threads=2)
    run.step(12)
    twin = run.copy()
    assert twin.threads == 2 and twin.seed == 70 and len(twin.history) == len(run.history)
    run.step(8)
    twin.step(8)
    assert saved(run, tmp_path / "a.pop") == saved(twin, tmp_path / "b.pop")
    twin.mutation = 90
    twin.step(1)
    run.step(1)
    assert saved(run, tmp_path / "a.pop") != saved(twin, tmp_path / "b.pop")
