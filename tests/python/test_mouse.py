"""press, move and release: the left button as gelva2d-sim --drag drives it (its numbers are
compared in test_equal_to_sim.py), and what --drag could not do refused with its message."""

import pathlib

import gelva2d
import numpy as np
import pytest
from sim_runs import Drag, run_sim, same_bits, step_like_sim

SCENES = pathlib.Path(gelva2d.SCENES_DIR)
NO_DRAGGED_BODY = ("[world]\nmin = [-5, -5]\nmax = [5, 5]\ngravity = -9.81\n[[body]]\n"
                   "centre = [0, 0]\nradius = 0.5\nmass = 1\npressure = 40\npoints = 12\n")

STATE_MISTAKES = [
    ("press-without-dragged-body", NO_DRAGGED_BODY, ["press"],
     "press: the scene has no body to drag (none with drag = true, and grab is not \"any\")"),
    ("press-twice", None, ["press", "press"],
     "press: the button is held already; move() or release() it"),
    ("move-before-press", None, ["move"], "move: the button is not held; press() it first"),
    ("release-before-press", None, ["release"],
     "release: the button is not held; press() it first"),
    ("release-twice", None, ["press", "release", "release"],
     "release: the button is not held; press() it first"),
]


def call(scene, what):
    return scene.release() if what == "release" else getattr(scene, what)(1.0, 2.0)


@pytest.mark.parametrize("text,calls,message", [c[1:] for c in STATE_MISTAKES],
                         ids=[c[0] for c in STATE_MISTAKES])
def test_what_drag_could_not_do_is_refused(text, calls, message):
    scene = (gelva2d.load_scene_text(text) if text else gelva2d.load_scene(SCENES / "demo.toml"))
    for what in calls[:-1]:
        call(scene, what)
    with pytest.raises(RuntimeError) as refused:
        call(scene, calls[-1])
    assert str(refused.value) == message


BAD_POSITIONS = [
    ("infinite", "press", (float("inf"), 0.0), "inf"),
    ("nan", "press", (0.0, float("nan")), "nan"),
    ("beyond-single-precision", "press", (0.0, -1e39), "-1e+39"),
    ("move-infinite", "move", (float("-inf"), 1.0), "-inf"),
]


@pytest.mark.parametrize("what,position,shown", [c[1:] for c in BAD_POSITIONS],
                         ids=[c[0] for c in BAD_POSITIONS])
def test_a_position_that_is_no_single_precision_number_is_refused(what, position, shown):
    scene = gelva2d.load_scene(SCENES / "demo.toml")
    if what == "move":
        scene.press(0.0, 0.0)
    with pytest.raises(ValueError) as refused:
        getattr(scene, what)(*position)
    assert str(refused.value) == (
        f"{what}: the position must be finite numbers of single precision, not {shown}")


def test_a_refused_call_changes_nothing():
    scene = gelva2d.load_scene(SCENES / "demo.toml")
    scene.press(-4.0, 6.0)
    with pytest.raises(ValueError):
        scene.move(float("nan"), 0.0)
    with pytest.raises(RuntimeError):
        scene.press(9.0, 9.0)
    scene.step(40)
    refused_run = [np.array(b.positions) for b in scene.bodies]
    plain = gelva2d.load_scene(SCENES / "demo.toml")
    plain.press(-4.0, 6.0)
    plain.step(40)
    for body, positions in zip(plain.bodies, refused_run):
        assert np.array_equal(body.positions, positions)



def pile_to_grab(tmp_path):
    text = (SCENES / "pile.toml").read_text().replace("[world]\n", "[world]\ngrab = \"any\"\n")
    path = tmp_path / "pile-to-grab.toml"
    path.write_text(text.replace("drag = true\n", ""))
    return path


def centre(body):
    return tuple(float(v) for v in body.positions[:-1].mean(axis=0))


def test_in_a_world_of_any_body_to_grab_a_press_grabs_the_body_under_it(tmp_path):
    scene = gelva2d.load_scene(pile_to_grab(tmp_path))
    assert scene.description["world"]["grab"] == "any"
    assert scene.dragged is None
    scene.step(250)
    x, y = centre(scene.bodies[33])
    scene.press(x, y)
    assert scene.dragged is None  # the press takes effect at the next frame
    scene.step()
    assert scene.dragged == 33 and scene.bodies[33].dragged and not scene.bodies[0].dragged
    scene.move(x + 3, y)
    scene.step(40)
    scene.release()
    scene.step()
    assert scene.dragged is None and not scene.bodies[33].dragged
    # Outside every body: the button is held, nothing is grabbed.
    scene.press(-9.5, 7.5)
    scene.step(5)
    assert scene.dragged is None
    scene.release()


def test_grabbing_from_python_gives_what_gelva2d_sim_drag_prints(tmp_path):
    path = pile_to_grab(tmp_path)
    scene = gelva2d.load_scene(path)
    scene.step(249)
    x, y = (f"{v:.9g}" for v in centre(scene.bodies[33]))
    drags = [Drag([(250, x, y), (300, "0", "5")]), Drag([(320, "-9.5", "7.5"), (340, "0", "7")])]
    printed = run_sim(path, 360, 60, drags)
    stepped = step_like_sim(gelva2d.load_scene(path), 360, 60, drags)
    assert printed.keys() == stepped.keys()
    for frame in printed:
        for kind in (0, 1):
            assert all(same_bits(a, b) for a, b in zip(printed[frame][kind], stepped[frame][kind]))
