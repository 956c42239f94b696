"""A world that blows up, seen from Python: one RuntimeWarning from the step in which it happened,
Scene.blow_up saying where and when, the words gelva2d-sim says; and nothing at all from a world
that holds."""

import pathlib
import subprocess
import tomllib
import warnings

import gelva2d
import numpy as np
import pytest
from sim_runs import sim_binary

SCENES = pathlib.Path(gelva2d.SCENES_DIR)


def demo_values(time_step):
    values = tomllib.loads((SCENES / "demo.toml").read_text())
    values["world"]["time_step"] = time_step
    return values


def test_the_step_in_which_it_blows_up_warns_once_and_the_scene_keeps_where():
    scene = gelva2d.make_scene(demo_values(0.02))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        scene.step(73)
    assert scene.blow_up is None
    with pytest.warns(RuntimeWarning) as record:
        scene.step(10)
    assert len(record) == 1
    # At the line that stepped.
    assert record[0].filename == __file__
    blow_up = scene.blow_up
    assert blow_up == gelva2d.BlowUp(body=2, frame=74, message=str(record[0].message))
    assert blow_up.message.startswith(
        "the world blew up at frame 74: the points of body 2 are no longer finite; likely cause: "
        "it has no mass")
    # Once: the steps after it say nothing, and the numbers go on as the model computes them.
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        scene.step(20)
    assert scene.blow_up == blow_up
    assert not np.isfinite(scene.bodies[2].positions).all()


def test_it_is_what_gelva2d_sim_says(tmp_path):
    scene_file = tmp_path / "blowing-up.toml"
    scene_file.write_text((SCENES / "demo.toml").read_text().replace(
        "time_step = 0.01111", "time_step = 0.03"))
    said = subprocess.run([sim_binary(), "--scene", str(scene_file), "--frames", "100"],
                          capture_output=True, text=True, check=True).stderr
    scene = gelva2d.load_scene(scene_file)
    with pytest.warns(RuntimeWarning):
        scene.step(100)
    assert said == f"gelva2d-sim: {scene.blow_up.message}\n"


def test_a_scene_made_anew_holds_again():
    values = demo_values(0.02)
    with pytest.warns(RuntimeWarning):
        gelva2d.make_scene(values).step(100)
    scene = gelva2d.make_scene(values)
    assert scene.blow_up is None
    with pytest.warns(RuntimeWarning):
        scene.step(100)
    assert scene.blow_up.frame == 74


@pytest.mark.parametrize("name", ["demo", "pile", "wide-world"])
def test_a_world_that_holds_says_nothing(name):
    scene = gelva2d.load_scene(SCENES / f"{name}.toml")
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        scene.step(1500, threads=0)
    assert scene.blow_up is None
