"""Each scene holds its whole world: scenes made side by side and stepped in any interleaving,
or from several threads, each give exactly what gelva2d-sim prints for it alone."""

import copy
import random
import threading

import gelva2d
import pytest
from sim_runs import mouse_like_sim, run_sim, step_like_sim, stepping_like_sim
from test_equal_to_sim import SCENES, assert_equal_runs, drags_for, frames_for


def frames_of(scene_file, dragged):
    """One run: the scene, its frames, how often it is compared, and its drags (or none)."""
    scene = gelva2d.load_scene(scene_file)
    frames, every = frames_for(scene)
    return scene, frames, every, drags_for(scene, frames) if dragged else []


def interleaved(runs, seed):
    """Steps RUNS a frame at a time in a random order of the seed's; what each printed."""
    order = random.Random(seed)
    live = {i: stepping_like_sim(*run) for i, run in enumerate(runs)}
    printed = {}
    while live:
        i = order.choice(sorted(live))
        try:
            next(live[i])
        except StopIteration as done:
            printed[i] = done.value
            del live[i]
    return [printed[i] for i in range(len(runs))]


def expected(scene_file, run):
    _, frames, every, drags = run
    return run_sim(scene_file, frames, every, drags)


@pytest.mark.parametrize("k", range(len(SCENES)), ids=[s.stem for s in SCENES])
def test_three_scenes_in_a_random_interleaving_each_step_as_alone(k):
    # The scene dragged, the same scene file undragged, and the next shipped scene dragged: the
    # two of one file tell whose mouse and whose INTERSECTIONPOINT_ a frame took.
    files = [SCENES[k], SCENES[k], SCENES[(k + 1) % len(SCENES)]]
    runs = [frames_of(files[0], True), frames_of(files[1], False), frames_of(files[2], True)]
    for scene_file, run, printed in zip(files, runs, interleaved(runs, seed=k)):
        assert_equal_runs(printed, expected(scene_file, run))
        assert not run[0].replaced


def test_scenes_stepped_from_two_threads_each_step_as_alone():
    files = [SCENES[0], SCENES[0], SCENES[-1]]
    runs = [frames_of(f, dragged) for f, dragged in zip(files, (True, False, True))]
    printed = [None] * len(runs)
    start = threading.Barrier(len(runs))

    def run(i):
        start.wait()
        printed[i] = step_like_sim(*runs[i])

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(runs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for scene_file, run_, got in zip(files, runs, printed):
        assert_equal_runs(got, expected(scene_file, run_))


def test_a_scene_made_while_another_is_dragged_leaves_it_dragged():
    demo = gelva2d.load_scene(SCENES[0])
    demo.press(-4.0, 5.0)
    demo.step(30)
    held = demo.bodies[demo.dragged].positions.copy()
    other = gelva2d.load_scene(SCENES[0])  # its own mouse: up, at the origin
    other.step(30)
    demo.move(-4.0, 6.0)
    demo.step()
    assert demo.frame == 31 and other.frame == 30
    assert not (demo.bodies[demo.dragged].positions == held).all()
    assert repr(demo) == "<gelva2d.Scene: 3 bodies, frame 31>"


@pytest.mark.parametrize("take", [lambda s: s.copy(), copy.copy, copy.deepcopy],
                         ids=["copy", "copy.copy", "copy.deepcopy"])
def test_a_copy_is_a_snapshot_that_steps_as_its_scene(take):
    scene, frames, every, drags = frames_of(SCENES[0], True)
    whole = stepping_like_sim(scene, frames, every, drags)
    for _ in range(frames // 2):  # into the first drag, the button held
        next(whole)
    snapshot = take(scene)
    kept = [b.positions.copy() for b in snapshot.bodies]
    assert snapshot.frame == scene.frame == frames // 2
    # The scene goes on to the end; the snapshot stays as it was.
    try:
        while True:
            next(whole)
    except StopIteration as done:
        printed = done.value
    assert all((b.positions == k).all() for b, k in zip(snapshot.bodies, kept))
    # The snapshot, driven on by the same mouse, ends where the scene ended.
    held = snapshot.dragged is not None and any(
        d.mouse_before(frames // 2) is not None for d in drags)
    for frame in range(frames // 2 + 1, frames + 1):
        held = mouse_like_sim(snapshot, drags, frame, held)
        snapshot.step()
    assert_equal_runs({frames: ([b.positions.copy() for b in snapshot.bodies],
                                [b.velocities.copy() for b in snapshot.bodies])},
                      {frames: printed[frames]})
