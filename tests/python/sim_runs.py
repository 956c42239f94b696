"""gelva2d-sim runs and what they print, and the same runs driven from Python."""

import os
import subprocess
from dataclasses import dataclass

import numpy as np


def sim_binary():
    path = os.environ.get("GELVA2D_SIM")
    if not path:
        raise RuntimeError("GELVA2D_SIM must name build/bin/gelva2d-sim (CTest sets it)")
    return path


def run_sim(scene_file, frames, every, drags=(), state=None):
    """The CSV of gelva2d-sim --scene (or --load-state STATE), as {frame: (positions, velocities)}.

    Each is a list, one float32 array of shape (NUMPOINTS, 2) per body; %.9g gives each float
    back exactly.
    """
    start = ["--load-state", str(state)] if state else ["--scene", str(scene_file)]
    command = [sim_binary(), *start, "--frames", str(frames), "--every", str(every)]
    for drag in drags:
        command += ["--drag", drag.text()]
    lines = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()
    assert lines[0] == "frame,body,point,x,y,vx,vy"
    # frame, body, point (whole numbers, exact in double), then x, y, vx, vy.
    rows = np.array([line.split(",") for line in lines[1:]], dtype=np.float64)
    printed = {}
    for frame in np.unique(rows[:, 0]):
        in_frame = rows[rows[:, 0] == frame]
        starts = np.flatnonzero(in_frame[:, 2] == 1)
        bodies = np.split(in_frame, starts[1:])
        assert [int(b[0, 1]) for b in bodies] == list(range(len(bodies)))
        assert all(np.array_equal(b[:, 2], np.arange(1, len(b) + 1)) for b in bodies)
        printed[int(frame)] = ([b[:, 3:5].astype(np.float32) for b in bodies],
                               [b[:, 5:7].astype(np.float32) for b in bodies])
    return printed


@dataclass
class Drag:
    """A --drag: waypoints (frame, "x", "y"), the coordinates written as on the command line."""

    waypoints: list

    def text(self):
        return ";".join(f"{f}:{x},{y}" for f, x, y in self.waypoints)

    def mouse_before(self, frame):
        """(held, x, y) before FRAME while the drag lasts, or None outside it.

        --drag's interpolation: in double between the single-precision waypoints."""
        points = [(f, float(np.float32(x)), float(np.float32(y))) for f, x, y in self.waypoints]
        if not points[0][0] <= frame <= points[-1][0]:
            return None
        i = 0
        while points[i + 1][0] < frame:
            i += 1
        (f0, x0, y0), (f1, x1, y1) = points[i], points[i + 1]
        t = (frame - f0) / (f1 - f0)
        return x0 + t * (x1 - x0), y0 + t * (y1 - y0)


def mouse_like_sim(scene, drags, frame, held):
    """Before FRAME: press, move or release SCENE's button where the --drag paths DRAGS hold,
    move or let go of it; HELD says whether it is held now. Answers whether it is held then."""
    mouse = next((m for d in drags if (m := d.mouse_before(frame)) is not None), None)
    if mouse is not None and not held:
        scene.press(*mouse)
    elif mouse is not None:
        scene.move(*mouse)
    elif held:
        scene.release()
    return mouse is not None


def stepping_like_sim(scene, frames, every, drags=()):
    """step_like_sim a frame at a time: yields after each frame, returns what it would print."""
    printed = {}
    held = False
    for frame in range(1, frames + 1):
        held = mouse_like_sim(scene, drags, frame, held)
        scene.step()
        if frame % every == 0 or frame == frames:
            printed[frame] = ([np.array(b.positions) for b in scene.bodies],
                              [np.array(b.velocities) for b in scene.bodies])
        yield
    return printed


def step_like_sim(scene, frames, every, drags=()):
    """Steps SCENE as gelva2d-sim --frames --every --drag... would, with press, move and release
    where --drag holds, moves and lets go of the button; returns what it would print."""
    steps = stepping_like_sim(scene, frames, every, drags)
    try:
        while True:
            next(steps)
    except StopIteration as done:
        return done.value


def same_bits(a, b):
    return a.dtype == b.dtype and a.shape == b.shape and np.array_equal(
        a.view(np.uint32), b.view(np.uint32))
