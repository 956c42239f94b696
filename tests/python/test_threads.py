"""Steps from Python threads: the GIL released while a step runs, steps from several threads
taking turns, Ctrl-C ending a long step, and the thread setting."""

import pathlib
import subprocess
import sys
import threading

import gelva2d
import numpy as np
import pytest

PILE = pathlib.Path(gelva2d.SCENES_DIR) / "pile.toml"
# About half a second of frames of the pile.
LONG_STEP = 2500


def test_another_thread_runs_python_while_a_long_step_runs():
    scene = gelva2d.load_scene(PILE)
    stepper = threading.Thread(target=scene.step, args=(LONG_STEP,))
    seen = []
    stepper.start()
    while stepper.is_alive():
        seen.append(scene.frame)
    stepper.join()
    assert scene.frame == LONG_STEP
    # Holding the GIL, the step would let this thread see only 0 before it and LONG_STEP after.
    assert any(0 < frame < LONG_STEP for frame in seen)


def test_steps_from_two_threads_take_turns_on_the_world():
    scene = gelva2d.load_scene(PILE)
    steppers = [threading.Thread(target=scene.step, args=(300,)) for _ in range(2)]
    for stepper in steppers:
        stepper.start()
    for stepper in steppers:
        stepper.join()
    assert scene.frame == 600
    from_threads = [np.array(b.positions) for b in scene.bodies]
    alone = gelva2d.load_scene(PILE)
    alone.step(600)
    for body, positions in zip(alone.bodies, from_threads):
        assert np.array_equal(body.positions, positions)


def test_ctrl_c_ends_a_long_step_after_a_whole_frame():
    script = f"""
import os, signal, threading, gelva2d
scene = gelva2d.load_scene({str(PILE)!r})
threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT)).start()
try:
    scene.step(10**9)
except KeyboardInterrupt:
    print("interrupted at", scene.frame)
frame = scene.frame
scene.step(2)
print("went on to", scene.frame - frame)
"""
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         timeout=120, check=True)
    interrupted, went_on = run.stdout.splitlines()
    assert interrupted.startswith("interrupted at ") and 0 < int(interrupted.split()[-1]) < 10**9
    assert went_on == "went on to 2"


def test_the_thread_setting_gives_the_same_numbers():
    runs = []
    # 0 is one thread a core, as --threads 0 in the programs.
    for threads in (None, 1, 2, 0):
        scene = gelva2d.load_scene(PILE)
        scene.step(frames=50, threads=threads)
        runs.append([np.array(b.positions) for b in scene.bodies])
    for run in runs[1:]:
        assert all(np.array_equal(a, b) for a, b in zip(runs[0], run))


BAD_STEPS = [
    ("negative-frames", {"frames": -1}, "step: frames must be 0 or more, not -1"),
    ("negative-threads", {"threads": -1},
     "step: threads must be from 0 (one a core) to 1024 (or None), not -1"),
    ("too-many-threads", {"threads": 1025},
     "step: threads must be from 0 (one a core) to 1024 (or None), not 1025"),
]


@pytest.mark.parametrize("arguments,message", [c[1:] for c in BAD_STEPS],
                         ids=[c[0] for c in BAD_STEPS])
def test_bad_step_values_are_refused(arguments, message):
    scene = gelva2d.load_scene(PILE)
    with pytest.raises(ValueError) as refused:
        scene.step(**arguments)
    assert str(refused.value) == message
    scene.step(frames=0)
    assert scene.frame == 0
