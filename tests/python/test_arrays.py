"""The bodies' points as NumPy arrays: shapes, read-only views of the records, and lifetimes
longer than their scene's."""

import gc
import pathlib

import gelva2d
import numpy as np
import pytest

SCENES = pathlib.Path(gelva2d.SCENES_DIR)


@pytest.mark.parametrize("kind", ["positions", "velocities"])
def test_every_body_gives_float32_points_1_to_numpoints(kind):
    scene = gelva2d.load_scene(SCENES / "ring-sizes.toml")
    ring_sizes = [3, 4, 5, 6, 8, 12, 16, 24, 32, 64, 128]
    assert sorted(b.ring_points for b in scene.bodies) == ring_sizes
    for body in scene.bodies:
        array = getattr(body, kind)
        assert array.dtype == np.float32 and array.shape == (body.ring_points + 1, 2)


def test_positions_start_on_the_built_ring():
    scene = gelva2d.load_scene(SCENES / "demo.toml")
    description = scene.description["body"][2]  # immovable: it keeps its ring
    positions = scene.bodies[2].positions
    # Points 1 to 32 on a circle about the centre; point 33 made on top of point 1.
    radii = np.hypot(*(positions[:32] - description["centre"]).T)
    assert radii == pytest.approx(np.full(32, radii[0]), abs=1e-5)
    assert np.array_equal(positions[32], positions[0])
    assert scene.bodies[2].centre == pytest.approx(description["centre"], abs=1e-5)
    assert not np.any(scene.bodies[0].velocities)


def test_arrays_are_read_only_views_that_follow_the_steps():
    scene = gelva2d.load_scene(SCENES / "pile.toml")
    positions, velocities = scene.bodies[3].positions, scene.bodies[3].velocities
    before = positions.copy()
    with pytest.raises(ValueError, match="read-only"):
        positions[0, 0] = 1.0
    with pytest.raises(ValueError):
        velocities.setflags(write=True)
    scene.step(30)
    assert not np.array_equal(positions, before)
    assert np.array_equal(positions, scene.bodies[3].positions)
    assert np.array_equal(velocities, scene.bodies[3].velocities)
    assert not np.shares_memory(positions, velocities)


def test_an_array_outlives_its_scene_without_reading_freed_memory():
    scene = gelva2d.load_scene(SCENES / "pile.toml")
    scene.step(25)
    positions = scene.bodies[7].positions
    velocities = scene.bodies[7].velocities
    kept = positions.copy(), velocities.copy()
    del scene
    gc.collect()
    # Scenes of the same size made and stepped since would take the freed records' place.
    for _ in range(3):
        other = gelva2d.load_scene(SCENES / "pile.toml")
        other.step(60)
    assert np.array_equal(positions, kept[0]) and np.array_equal(velocities, kept[1])
    assert not np.array_equal(other.bodies[7].positions, kept[0])
