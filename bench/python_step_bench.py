#!/usr/bin/python3
"""Stepping a scene from Python against the same frames stepped in C++: gelva2d.Scene.step may
cost at most 1.05 times what bench-scene-step measures, the binding adding nothing per point.

    bench/python_step_bench.py [--build DIR] [--scene FILE] [--frames N] [--rounds R]

Without --scene it steps the shipped pile of 1,006 balls of 16 points (scenes/pile-1000.toml)
from its start. Each round times the frames once in C++ (a run of
bench-scene-step) and once from Python, each on a scene built anew; the fastest round of each
is compared, which leaves out most of what other programs on the machine cost. Exits with 1
when the ratio is above the limit. Run it with the python3 the module is built for.
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import time

LIMIT = 1.05
ROOT = pathlib.Path(__file__).resolve().parent.parent

PILE = ROOT / "scenes" / "pile-1000.toml"


def cpp_milliseconds(build, scene_file, frames):
    run = subprocess.run(
        [str(build / "bin" / "bench-scene-step"), "--benchmark_format=json",
         "--benchmark_repetitions=1", str(scene_file), str(frames)],
        check=True, capture_output=True, text=True)
    (result,) = [b for b in json.loads(run.stdout)["benchmarks"] if b["run_type"] == "iteration"]
    assert result["time_unit"] == "ms"
    return result["real_time"]


def python_milliseconds(gelva2d, scene_file, frames):
    scene = gelva2d.load_scene(scene_file)
    start = time.perf_counter()
    scene.step(frames)
    took = time.perf_counter() - start
    assert scene.frame == frames
    return took * 1000.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build")
    parser.add_argument("--scene", type=pathlib.Path, default=PILE,
                        help="default: the shipped 1,000-body pile")
    parser.add_argument("--frames", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=10)
    options = parser.parse_args()
    sys.path.insert(0, str(options.build.resolve() / "python"))
    import gelva2d

    scene_file = options.scene
    # One frame beforehand, untimed, on a scene of its own, as bench-scene-step takes one: the
    # worker threads are started before any timing, in both. Every round then steps a new scene,
    # whose working memory grows in its first frames, in both.
    warm = gelva2d.load_scene(scene_file)
    warm.step(1)
    bodies = len(warm.bodies)
    print(f"{scene_file.name}: {bodies} bodies, {options.frames} frames, "
          f"{options.rounds} rounds, on {os.cpu_count()} cores")
    cpp, python = [], []
    for _ in range(options.rounds):
        cpp.append(cpp_milliseconds(options.build, scene_file, options.frames))
        python.append(python_milliseconds(gelva2d, scene_file, options.frames))
    ratio = min(python) / min(cpp)
    for name, times in (("C++ (bench-scene-step)", cpp), ("Python (Scene.step)", python)):
        print(f"{name:24} fastest {min(times):9.1f} ms, {min(times) / options.frames:8.2f} ms a "
              f"frame; all: {', '.join(f'{t:.0f}' for t in times)}")
    print(f"Python / C++: {ratio:.3f} (at most {LIMIT})")
    return 0 if ratio <= LIMIT else 1


if __name__ == "__main__":
    sys.exit(main())
