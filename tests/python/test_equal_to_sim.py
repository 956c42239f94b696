"""Stepping from Python gives exactly the numbers gelva2d-sim --scene prints, bit for bit."""

import pathlib
import tomllib

import gelva2d
import pytest
from sim_runs import Drag, run_sim, same_bits, step_like_sim

SCENES = sorted(pathlib.Path(gelva2d.SCENES_DIR).glob("*.toml"))


def frames_for(scene):
    """Frames to step and how often to compare: large scenes get fewer, so that every shipped
    scene is compared in seconds."""
    return (240, 30) if len(scene.bodies) <= 200 else (12, 6)


def drags_for(scene, frames):
    """Two drags of the dragged body: one grabbing it from above and pulling it sideways over
    three waypoints, a second one later, each written as --drag takes it."""
    world = scene.description["world"]
    body = scene.description["body"][scene.dragged]
    (x0, y0), ((min_x, min_y), (max_x, max_y)) = body["centre"], (world["min"], world["max"])

    def inside(x, y):
        x = min(max(x, min_x + 0.5), max_x - 0.5)
        y = min(max(y, min_y + 0.5), max_y - 0.5)
        return f"{x:.3f}", f"{y:.3f}"

    at = [frames * k // 12 for k in (1, 4, 6, 8, 11)]
    return [
        Drag([(at[0], *inside(x0, y0 + 2.5)), (at[1], *inside(x0 + 3.7, y0 + 1.1)),
              (at[2], *inside(x0 - 2.2, y0 - 0.3))]),
        Drag([(at[3], *inside(x0 + 1.3, y0 + 4.2)), (at[4], *inside(x0 - 0.6, y0 + 0.9))]),
    ]


def assert_equal_runs(from_python, from_sim):
    assert sorted(from_python) == sorted(from_sim)
    for frame in from_sim:
        for kind, python_arrays, sim_arrays in zip(("positions", "velocities"),
                                                    from_python[frame], from_sim[frame]):
            assert len(python_arrays) == len(sim_arrays)
            for body, (ours, theirs) in enumerate(zip(python_arrays, sim_arrays)):
                assert same_bits(ours, theirs), f"frame {frame}, body {body}: {kind} differ"


@pytest.mark.parametrize("scene_file", SCENES, ids=[s.stem for s in SCENES])
@pytest.mark.parametrize("dragged", [False, True], ids=["no-drag", "drag"])
def test_every_printed_frame_equals_gelva2d_sim(scene_file, dragged):
    scene = gelva2d.load_scene(scene_file)
    frames, every = frames_for(scene)
    drags = drags_for(scene, frames) if dragged else []
    assert_equal_runs(step_like_sim(scene, frames, every, drags),
                      run_sim(scene_file, frames, every, drags))


@pytest.mark.parametrize("scene_file", SCENES, ids=[s.stem for s in SCENES])
def test_one_long_step_equals_gelva2d_sim(scene_file):
    scene = gelva2d.load_scene(scene_file)
    frames, _ = frames_for(scene)
    scene.step(frames=frames)
    assert scene.frame == frames
    final = ([b.positions for b in scene.bodies], [b.velocities for b in scene.bodies])
    assert_equal_runs({frames: final}, run_sim(scene_file, frames, frames))


@pytest.mark.parametrize(
    "make",
    [
        pytest.param(lambda path: gelva2d.load_scene_text(path.read_text()), id="file-text"),
        pytest.param(lambda path: gelva2d.make_scene(tomllib.loads(path.read_text())),
                     id="values-of-the-file"),
        pytest.param(lambda path: gelva2d.make_scene(gelva2d.load_scene(path).description),
                     id="description"),
    ],
)
def test_scenes_made_other_ways_step_as_their_file(make):
    scene_file = pathlib.Path(gelva2d.SCENES_DIR) / "pile.toml"
    frames, every = 120, 40
    drags = [Drag([(10, "0", "8"), (60, "-3.5", "2.25")])]
    from_sim = run_sim(scene_file, frames, every, drags)
    assert_equal_runs(step_like_sim(make(scene_file), frames, every, drags), from_sim)


def test_a_scene_made_after_a_drag_starts_as_in_a_fresh_process():
    scene_file = pathlib.Path(gelva2d.SCENES_DIR) / "demo.toml"
    first = gelva2d.load_scene(scene_file)
    first.press(-4.0, 6.0)
    first.step(30)  # the button stays held in the world this scene leaves behind
    frames, every = 90, 30
    second = gelva2d.load_scene(scene_file)
    assert_equal_runs(step_like_sim(second, frames, every), run_sim(scene_file, frames, every))

