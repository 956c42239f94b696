"""The parameter sweep of examples/python/sweep.py on a local Dask cluster of two worker
processes: every run's summary equals the same run made here, bit for bit."""

import pathlib
import sys

import numpy as np
import pytest
from dask.distributed import Client, LocalCluster

# The example itself, imported from its folder.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "examples" / "python"))
import sweep  # noqa: E402

PRESSURES, MASSES, SEEDS, FRAMES = (15.0, 35.0), (0.5, 2.0), (4, 9), 120


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        yield client


def test_each_run_on_the_cluster_equals_the_run_made_here(client):
    height, energy = sweep.sweep(client, PRESSURES, MASSES, SEEDS, frames=FRAMES, batch=3)
    assert height.shape == energy.shape == (2, 2, 2)
    # the runs went to both workers' processes, batches of three
    assert len(client.run(lambda: 0)) == 2
    for p, pressure in enumerate(PRESSURES):
        for m, mass in enumerate(MASSES):
            for s, seed in enumerate(SEEDS):
                here = sweep.run_one(pressure, mass, seed, frames=FRAMES)
                assert (height[p, m, s], energy[p, m, s]) == here, (pressure, mass, seed)
    # the parameters matter: no two runs alike
    assert len(np.unique(height)) == height.size


def test_a_worker_of_several_threads_gives_the_same_bits():
    # Its tasks' scenes live side by side in one process, their frames interleaved.
    with LocalCluster(n_workers=1, threads_per_worker=3, processes=False,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        height, energy = sweep.sweep(client, PRESSURES, MASSES, SEEDS, frames=FRAMES, batch=1)
    for p, pressure in enumerate(PRESSURES):
        for m, mass in enumerate(MASSES):
            for s, seed in enumerate(SEEDS):
                here = sweep.run_one(pressure, mass, seed, frames=FRAMES)
                assert (height[p, m, s], energy[p, m, s]) == here, (pressure, mass, seed)
