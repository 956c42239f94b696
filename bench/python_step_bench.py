#!/usr/bin/python3
"""Stepping a scene from Python against the same frames stepped in C++: gelva2d.Scene.step may
cost at most 1.05 times what bench-scene-step measures, the binding adding nothing per point.

    bench/python_step_bench.py [--build DIR] [--scene FILE] [--frames N] [--rounds R]

Without --scene it writes a scene of 1,000 bodies to a temporary file: a 40 x 25 grid of
16-point balls dropped into a wide box. Each round times the frames once in C++ (a run of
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
import tempfile
import time

LIMIT = 1.05
ROOT = pathlib.Path(__file__).resolve().parent.parent

THOUSAND_BODIES = """# 1,000 balls in a 40 x 25 grid, dropped into a box 120 units wide.
[world]
min = [-60.0, -12.0]
max = [60.0, 80.0]
gravity = -9.81

[[grid]]
origin = [-55.0, -10.0]
count = [40, 25]
spacing = [2.8, 2.8]
radius = 0.5
mass = 1.0
pressure = 40.0
points = 16
"""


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
    parser.add_argument("--scene", type=pathlib.Path, help="default: 1,000 bodies in a grid")
    parser.add_argument("--frames", type=int, default=20)
    parser.add_argument("--rounds", type=int, default=5)
    options = parser.parse_args()
    sys.path.insert(0, str(options.build.resolve() / "python"))
    import gelva2d

    with tempfile.TemporaryDirectory() as scratch:
        scene_file = options.scene
        if scene_file is None:
            scene_file = pathlib.Path(scratch) / "thousand-bodies.toml"
            scene_file.write_text(THOUSAND_BODIES)
        bodies = len(gelva2d.load_scene(scene_file).bodies)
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
