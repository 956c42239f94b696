#!/usr/bin/python3
"""A parameter sweep on Dask's distributed engine: a pile of soft balls dropped into a box, for
every pressure × mass × seed (the seed places the balls), N frames each, summed up by the pile's
height and kinetic energy at the end; a plot of both over pressure and mass.

    PYTHONPATH=build/python python3 examples/python/sweep.py [--scheduler ADDRESS] [OUTPUT.png]

Without --scheduler the runs go to a local cluster of worker processes (one a core); with it, to
the cluster whose scheduler listens there (`dask scheduler` on one machine, `dask worker ADDRESS
--nthreads 1 --nworkers N` on each, all with the gelva2d module importable; a process steps one
frame at a time, so processes, not threads, use the cores). Runs are batched into tasks;
each task makes its scenes in the worker's process and returns one summary a run, gathered here
into NumPy arrays indexed [pressure, mass, seed]. A run's summary is the same bits wherever it
ran.
"""

import argparse
import itertools
import sys

import numpy as np

import gelva2d

PRESSURES = (10.0, 20.0, 30.0, 40.0)
MASSES = (0.5, 1.0, 2.0)
SEEDS = (1, 2, 3)
FRAMES = 600
COLUMNS, ROWS = 6, 4  # balls of the pile


def pile_values(pressure, mass, seed):
    """The scene: COLUMNS × ROWS balls above the floor of a box, each moved a little from its
    place in the rows by the seed's random numbers, so that seeds give different piles."""
    jitter = np.random.default_rng(seed).uniform(-0.3, 0.3, size=(ROWS, COLUMNS, 2))
    bodies = [{
        "centre": [-5.0 + 2.0 * c + float(jitter[r, c, 0]), -1.0 + 2.0 * r + float(jitter[r, c, 1])],
        "radius": 0.5, "mass": mass, "pressure": pressure, "points": 16,
        "colour": [0.2 + 0.6 * r / ROWS, 0.5, 1.0 - 0.6 * c / COLUMNS],
    } for r in range(ROWS) for c in range(COLUMNS)]
    return {"world": {"min": [-7.0, -6.0], "max": [7.0, 8.0], "gravity": -9.81}, "body": bodies}


def run_one(pressure, mass, seed, frames=FRAMES, threads=1):
    """One run: (the pile's height above the floor, its kinetic energy) after FRAMES frames."""
    scene = gelva2d.make_scene(pile_values(pressure, mass, seed))
    scene.step(frames, threads=threads)
    floor = scene.description["world"]["min"][1]
    top, energy = -np.inf, 0.0
    for body in scene.bodies:
        ring = body.positions[:-1].astype(np.float64)  # the last point hangs off the ring
        speed = body.velocities[:-1].astype(np.float64)
        top = max(top, float(ring[:, 1].max()))
        energy += 0.5 * mass * float((speed ** 2).sum())
    return top - floor, energy


def run_batch(runs, frames, threads):
    """A task: the runs of a batch one after the other, in the worker's process."""
    return [run_one(*run, frames=frames, threads=threads) for run in runs]


def sweep(client, pressures=PRESSURES, masses=MASSES, seeds=SEEDS, frames=FRAMES, batch=4,
          threads=1):
    """Every pressure × mass × seed on CLIENT's cluster; returns (height, energy), arrays of
    shape (pressures, masses, seeds)."""
    import cloudpickle
    # The workers need not find this file: the task's code travels with it.
    cloudpickle.register_pickle_by_value(sys.modules[__name__])
    runs = list(itertools.product(pressures, masses, seeds))
    batches = [runs[i:i + batch] for i in range(0, len(runs), batch)]
    futures = client.map(run_batch, batches, frames=frames, threads=threads, pure=False)
    summaries = [row for rows in client.gather(futures) for row in rows]
    shape = (len(pressures), len(masses), len(seeds))
    height = np.array([s[0] for s in summaries]).reshape(shape)
    energy = np.array([s[1] for s in summaries]).reshape(shape)
    return height, energy


def plot(height, energy, pressures, masses, output):
    import matplotlib
    matplotlib.use("Agg")  # no display needed
    import matplotlib.pyplot as plt

    figure, panels = plt.subplots(1, 2, figsize=(11, 4.2), dpi=100)
    for panel, values, title in ((panels[0], height, "height of the pile (mean over seeds)"),
                                 (panels[1], energy, "kinetic energy (mean over seeds)")):
        for m, mass in enumerate(masses):
            mean = values[:, m, :].mean(axis=1)
            spread = values[:, m, :].std(axis=1)
            panel.errorbar(pressures, mean, yerr=spread, marker="o", capsize=3, label=f"mass {mass:g}")
        panel.set_xlabel("pressure")
        panel.set_title(title)
        panel.legend()
    figure.tight_layout()
    figure.savefig(output)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("output", nargs="?", default="sweep.png", help="the plot (default sweep.png)")
    parser.add_argument("--scheduler", help="a running Dask scheduler's address, tcp://HOST:PORT "
                                            "(default: a local cluster of worker processes)")
    parser.add_argument("--frames", type=int, default=FRAMES, help=f"frames a run (default {FRAMES})")
    parser.add_argument("--workers", type=int, help="worker processes of the local cluster "
                                                    "(default one a core)")
    arguments = parser.parse_args()

    from dask.distributed import Client, LocalCluster
    if arguments.scheduler:
        client = Client(arguments.scheduler)
    else:
        client = Client(LocalCluster(n_workers=arguments.workers, threads_per_worker=1,
                                     processes=True, dashboard_address=None))
    with client:
        height, energy = sweep(client, frames=arguments.frames)
    plot(height, energy, PRESSURES, MASSES, arguments.output)
    for p, pressure in enumerate(PRESSURES):
        for m, mass in enumerate(MASSES):
            print(f"pressure {pressure:5g}  mass {mass:4g}  height {height[p, m].mean():7.3f}  "
                  f"kinetic energy {energy[p, m].mean():10.4f}")
    print(f"wrote {arguments.output}")


if __name__ == "__main__":
    main()
