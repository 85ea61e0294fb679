"""Settings as properties: read back as set, the two weights moving together, and every
bad value refused as the command line refuses it, naming the setting and its range."""

import math

import numpy as np
import pytest

import formwright

# setting, value, the complaint after "setting: "
REFUSED = [
    ("mutation", 101, "101 is outside 0 to 100"),
    ("mutation", -1, "-1 is outside 0 to 100"),
    ("mutation", 10**30, f"{10**30} is outside 0 to 100"),
    ("angle_factor", 1.5, "1.5 is outside 0 to 1"),
    ("angle_factor", -0.01, "-0.01 is outside 0 to 1"),
    ("length_factor", 2, "2.0 is outside 0 to 1"),
    ("offset", math.inf, "'inf' is not a finite number"),
    ("offset", math.nan, "'nan' is not a finite number"),
    ("cross", "mix", "'mix' is not swap or blend"),
    ("mutate", "Simple", "'Simple' is not simple or depth"),
    ("threads", 0, "0 is outside 1 to 1000"),
    ("threads", 1001, "1001 is outside 1 to 1000"),
    ("threads", "many", "'many' is not a whole number"),
]

WRONG_TYPE = [
    ("mutation", 40.0),
    ("mutation", True),
    ("mutation", "40"),
    ("offset", "0.1"),
    ("offset", None),
    ("cross", True),
    ("threads", 2.0),
]


@pytest.fixture(scope="module")
def run():
    return formwright.Run(seed=1, threads=1)


@pytest.mark.parametrize("name, value, why", REFUSED)
def test_a_bad_value_is_refused_with_its_range(run, name, value, why):
    before = getattr(run, name)
    with pytest.raises(ValueError) as raised:
        setattr(run, name, value)
    assert str(raised.value) == f"{name}: {why}"
    assert getattr(run, name) == before


@pytest.mark.parametrize("name, value, why", [case for case in REFUSED if case[0] != "threads" or case[1] != "many"])
def test_the_constructor_refuses_what_the_property_refuses(name, value, why):
    with pytest.raises(ValueError) as raised:
        formwright.Run(**{name: value})
    assert str(raised.value) == f"{name}: {why}"


@pytest.mark.parametrize("name, value", WRONG_TYPE)
def test_a_value_of_the_wrong_type_is_a_type_error(run, name, value):
    with pytest.raises(TypeError, match=name):
        setattr(run, name, value)


@pytest.mark.parametrize(
    "seed, why",
    [(-1, "-1 is outside 0 to 4294967295"), (2**32, "4294967296 is outside 0 to 4294967295")],
)
def test_a_seed_outside_32_bits_is_refused(seed, why):
    with pytest.raises(ValueError) as raised:
        formwright.Run(seed=seed)
    assert str(raised.value) == f"seed: {why}"


def test_values_read_back_as_set(run):
    for name, value in [
        ("offset", -0.25),
        ("offset", 1e300),
        ("mutation", 0),
        ("mutation", np.int64(100)),
        ("cross", "swap"),
        ("cross", "blend"),
        ("mutate", "depth"),
        ("threads", 3),
        ("threads", "auto"),
        ("threads", 1),
    ]:
        setattr(run, name, value)
        assert getattr(run, name) == value


def test_the_weights_move_together():
    run = formwright.Run(angle_factor=0.8)
    assert (run.angle_factor, run.length_factor) == (0.8, 1.0 - 0.8)
    run.length_factor = 0.25
    assert (run.angle_factor, run.length_factor) == (0.75, 0.25)
    both = formwright.Run(angle_factor=0.6, length_factor=0.6)
    assert (both.angle_factor, both.length_factor) == (0.6, 0.6)
    alone = formwright.Run(length_factor=0.1)
    assert (alone.angle_factor, alone.length_factor) == (1.0 - 0.1, 0.1)


def test_the_start_values_are_the_programs():
    run = formwright.Run()
    assert (run.offset, run.mutation, run.angle_factor, run.length_factor) == (0.1, 40, 0.5, 0.5)
    assert (run.cross, run.mutate, run.threads, run.iterations) == ("blend", "simple", "auto", 0)
    assert 0 <= run.seed < 2**32
    assert not run.fitness.any() and not run.genes.any()


def test_read_only_values_cannot_be_set(run):
    for name in ("seed", "iterations", "fitness", "genes", "best", "history", "records"):
        with pytest.raises(AttributeError):
            setattr(run, name, 1)
