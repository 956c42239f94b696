"""Pictures of a scene drawn off screen into NumPy arrays: gelva2d-sim --png's frames pixel for
pixel, and the simulation left as it was."""

import os
import pathlib
import subprocess
import sys
import threading

import gelva2d
import numpy as np
import pytest
from PIL import Image
from sim_runs import Drag, sim_binary, step_like_sim

SCENES = pathlib.Path(gelva2d.SCENES_DIR)


def sim_picture(directory, scene_file, frames, size, drags=()):
    command = [sim_binary(), "--scene", str(scene_file), "--frames", str(frames), "--every",
               str(frames), "--png", str(directory), "--size", "x".join(map(str, size))]
    for drag in drags:
        command += ["--drag", drag.text()]
    subprocess.run(command, check=True, capture_output=True)
    with Image.open(directory / f"frame-{frames:06d}.png") as png:
        return np.asarray(png.convert("RGB"))


SIM_PICTURES = [
    ("pile-settled", "pile.toml", 300, (400, 300), []),
    ("wide-world-while-dragged", "wide-world.toml", 200, (320, 240),
     [Drag([(50, "-15", "4"), (200, "-5", "3")])]),
    ("demo-after-a-drag", "demo.toml", 150, (800, 600), [Drag([(20, "-4", "6"), (90, "1", "5")])]),
]


@pytest.mark.parametrize("scene_file,frames,size,drags", [c[1:] for c in SIM_PICTURES],
                         ids=[c[0] for c in SIM_PICTURES])
def test_a_picture_equals_gelva2d_sims_frame(tmp_path, scene_file, frames, size, drags):
    scene = gelva2d.load_scene(SCENES / scene_file)
    step_like_sim(scene, frames, frames, drags)
    picture = scene.picture(*size)
    assert picture.shape == (size[1], size[0], 3) and picture.dtype == np.uint8
    assert picture.flags.c_contiguous
    expected = sim_picture(tmp_path, SCENES / scene_file, frames, size, drags)
    differing_pixels = int(np.sum(np.any(picture != expected, axis=2)))
    assert differing_pixels == 0


def test_a_picture_changes_nothing_of_the_simulation():
    def run(pictures):
        scene = gelva2d.load_scene(SCENES / "pile.toml")
        scene.press(0.0, 8.0)
        for _ in range(6):
            scene.step(10)
            if pictures:
                scene.picture(80, 60)
        scene.release()
        scene.step(20)
        return [np.array(b.positions) for b in scene.bodies] + [
            np.array(b.velocities) for b in scene.bodies]

    assert all(np.array_equal(a, b) for a, b in zip(run(pictures=True), run(pictures=False)))


def test_pictures_of_other_sizes_and_from_other_threads_are_drawn_alike():
    scene = gelva2d.load_scene(SCENES / "demo.toml")
    scene.step(120)
    first = scene.picture(200, 150)
    assert scene.picture(1, 1).shape == (1, 1, 3)
    assert scene.picture(123, 45).shape == (45, 123, 3)
    from_thread = []
    drawer = threading.Thread(target=lambda: from_thread.append(scene.picture(200, 150)))
    drawer.start()
    drawer.join()
    assert np.array_equal(scene.picture(200, 150), first)
    assert np.array_equal(from_thread[0], first)
    # Not an empty picture: the black background, the world's outline and three bodies.
    assert len(np.unique(first.reshape(-1, 3), axis=0)) >= 4


BAD_SIZES = [("no-width", (0, 600)), ("no-height", (800, 0)), ("too-wide", (8193, 10)),
             ("negative", (-1, 10))]


@pytest.mark.parametrize("size", [c[1] for c in BAD_SIZES], ids=[c[0] for c in BAD_SIZES])
def test_a_size_beyond_the_limits_is_refused(size):
    scene = gelva2d.load_scene(SCENES / "demo.toml")
    with pytest.raises(ValueError) as refused:
        scene.picture(*size)
    assert str(refused.value) == (
        f"picture: width and height must be from 1 to 8192 pixels, not {size[0]} x {size[1]}")


def test_the_example_plots_the_dragged_pile_with_a_picture(tmp_path):
    example = pathlib.Path(__file__).parents[2] / "examples" / "python" / "drag_through_pile.py"
    plot = tmp_path / "plot.png"
    run = subprocess.run([sys.executable, str(example), str(plot)], capture_output=True,
                         text=True, check=True, env=dict(os.environ, MPLCONFIGDIR=str(tmp_path)))
    assert run.stdout == f"{plot}: 34 bodies, 600 frames\n"
    with Image.open(plot) as png:
        assert png.size == (1200, 520)


def test_the_readmes_example_runs_from_any_folder(tmp_path):
    readme = (pathlib.Path(__file__).parents[2] / "README.md").read_text()
    section = readme[readme.index("## From Python"):]
    example = section[section.index("```python\n") + len("```python\n"):]
    example = example[:example.index("```")]
    checks = ("\nassert scene.frame == 150 and rgb.shape == (600, 800, 3)\n"
              "assert len(outline) == body.ring_points == len(body.positions) - 1\n")
    subprocess.run([sys.executable, "-c", example + checks], cwd=tmp_path, check=True,
                   env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
