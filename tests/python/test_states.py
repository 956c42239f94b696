"""Scenes that go on elsewhere: a scene pickled and stepped on in another process, or saved to a
state file and loaded by Python or gelva2d-sim, gives exactly the numbers of the scene it was
taken from; bad state files are refused with what is wrong."""

import concurrent.futures
import multiprocessing
import pickle

import gelva2d
import numpy as np
import pytest
from sim_runs import mouse_like_sim, run_sim, same_bits, stepping_like_sim
from test_equal_to_sim import SCENES, assert_equal_runs, drags_for, frames_for


def arrays(scene):
    return ([np.array(b.positions) for b in scene.bodies],
            [np.array(b.velocities) for b in scene.bodies])


def held_before(drags, frame):
    return any(d.mouse_before(frame) is not None for d in drags)


def step_on(scene, drags, start, frames):
    """Steps SCENE, taken at frame START, on to FRAMES with the same mouse; its numbers then."""
    held = held_before(drags, start)
    for frame in range(start + 1, frames + 1):
        held = mouse_like_sim(scene, drags, frame, held)
        scene.step()
    return arrays(scene)


def unpickle_and_step_on(pickled, drags, start, frames):
    return step_on(pickle.loads(pickled), drags, start, frames)


def cut(scene_file):
    """The scene stepped to the middle of its first drag, and the run it is the middle of."""
    scene = gelva2d.load_scene(scene_file)
    frames, _ = frames_for(scene)
    drags = drags_for(scene, frames)
    steps = stepping_like_sim(scene, frames, frames, drags)
    start = frames // 3
    for _ in range(start):
        next(steps)
    assert held_before(drags, start), "the cut is not in a drag"
    return scene, steps, drags, start, frames


def finished(steps):
    try:
        while True:
            next(steps)
    except StopIteration as done:
        return done.value


@pytest.fixture(scope="module")
def other_process():
    # A fresh interpreter, not a fork of this one: the pickle is all it gets.
    with concurrent.futures.ProcessPoolExecutor(
            1, mp_context=multiprocessing.get_context("spawn")) as pool:
        yield pool


@pytest.mark.parametrize("scene_file", SCENES, ids=[s.stem for s in SCENES])
def test_a_pickled_scene_steps_on_in_another_process_to_the_same_numbers(scene_file,
                                                                          other_process):
    scene, steps, drags, start, frames = cut(scene_file)
    pickled = pickle.dumps(scene)
    there = other_process.submit(unpickle_and_step_on, pickled, drags, start, frames).result()
    assert_equal_runs({frames: there}, finished(steps))


def test_a_saved_state_goes_on_in_gelva2d_sim_and_in_python(tmp_path):
    scene_file = next(s for s in SCENES if s.stem == "pile")
    scene, steps, drags, start, frames = cut(scene_file)
    path = tmp_path / "pile.state"
    scene.save_state(path)
    loaded = gelva2d.load_state(path)
    assert loaded.frame == start and loaded.dragged == scene.dragged
    assert loaded.description == scene.description
    whole = finished(steps)
    assert_equal_runs({frames: step_on(loaded, drags, start, frames)}, whole)
    # gelva2d-sim's frames go on from the state's, its drags numbered from the scene's start.
    assert_equal_runs(run_sim(None, frames - start, frames, drags, state=path), whole)


def test_a_press_since_the_last_step_is_kept(tmp_path):
    scene = gelva2d.load_scene(gelva2d.SCENES_DIR + "/demo.toml")
    scene.step(50)
    scene.press(-2.0, 4.0)
    scene.save_state(tmp_path / "pressed.state")
    taken = [gelva2d.load_state(tmp_path / "pressed.state"), pickle.loads(pickle.dumps(scene))]
    for each in (scene, *taken):
        each.step(40)
    for each in taken:
        for ours, theirs in zip(each.bodies, scene.bodies):
            assert same_bits(ours.positions, theirs.positions)
    # Still held: a second press is refused, as it is on the scene itself.
    with pytest.raises(RuntimeError):
        taken[0].press(0.0, 0.0)


def test_bad_state_files_are_refused(tmp_path):
    scene = gelva2d.load_scene(gelva2d.SCENES_DIR + "/demo.toml")
    good = tmp_path / "good.state"
    scene.save_state(good)
    state = good.read_bytes()

    damaged = tmp_path / "damaged.state"
    damaged.write_bytes(state[:500] + bytes([state[500] ^ 1]) + state[501:])
    with pytest.raises(gelva2d.StateError) as refused:
        gelva2d.load_state(damaged)
    assert str(refused.value) == f"{damaged}: damaged: its checksum does not match its contents"

    short = tmp_path / "short.state"
    short.write_bytes(state[:-1])
    with pytest.raises(gelva2d.StateError, match="truncated: "):
        gelva2d.load_state(short)
    with pytest.raises(gelva2d.StateError, match="not a state file"):
        gelva2d.load_state(gelva2d.SCENES_DIR + "/demo.toml")
    with pytest.raises(FileNotFoundError):
        gelva2d.load_state(tmp_path / "none.state")
    with pytest.raises(OSError, match=str(tmp_path / "no" / "x.state")):
        scene.save_state(tmp_path / "no" / "x.state")
    with pytest.raises(gelva2d.StateError, match="<pickle>: not a state file"):
        pickle.loads(pickle.dumps(scene).replace(b"\x89G2D", b"\x89G2E"))


def test_the_file_is_as_docs_state_files_md_lays_it_out(tmp_path):
    """Read with struct and zlib alone, as the documentation describes the file."""
    import struct
    import zlib

    scene = gelva2d.load_scene(gelva2d.SCENES_DIR + "/ring-sizes.toml")
    scene.step(120)
    scene.save_state(tmp_path / "rings.state")
    data = (tmp_path / "rings.state").read_bytes()

    assert data[:8] == b"\x89G2D\r\n\x1a\n"
    version, length = struct.unpack_from("<IQ", data, 8)
    assert (version, length) == (1, len(data))
    assert struct.unpack_from("<I", data, len(data) - 4)[0] == zlib.crc32(data[:-4])

    world = scene.description["world"]
    min_x, min_y, max_x, max_y, gravity, time_step, collision, grab, count = struct.unpack_from(
        "<6fiBI", data, 20)
    assert [min_x, min_y, max_x, max_y] == [*world["min"], *world["max"]]
    assert (gravity, time_step, grab) == (world["gravity"], world["time_step"], 0)
    assert count == len(scene.bodies)
    at = 53
    for described in scene.description["body"]:
        x, y, radius, mass, pressure, points, r, g, b, drag = struct.unpack_from("<5fi3fB", data, at)
        assert ([x, y], radius, points, [r, g, b]) == (described["centre"], described["radius"],
                                                      described["points"], described["colour"])
        at += 37
    frame, dragged = struct.unpack_from("<qq", data, at)
    assert (frame, dragged) == (120, scene.dragged)
    at += 33 + 67
    for body in scene.bodies:
        numpoints = struct.unpack_from("<i", data, at)[0]
        assert numpoints == body.ring_points + 1
        at += 25
        records = np.frombuffer(data, np.float32, (numpoints + 1) * 9, at).reshape(-1, 9)
        assert same_bits(records[:numpoints, 0:2].copy(), np.array(body.positions))
        assert same_bits(records[:numpoints, 3:5].copy(), np.array(body.velocities))
        springs = np.frombuffer(data, np.int32, numpoints * 6, at + (numpoints + 1) * 36)
        ends = springs.reshape(-1, 6)[:, :2]
        n = body.ring_points
        assert ends.tolist() == [[k, k + 1] for k in range(1, n)] + [[n, 1], [n + 1, n + 2]]
        at += (numpoints + 1) * 36 + numpoints * 36
    assert at == len(data) - 4
