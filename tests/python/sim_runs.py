"""gelva2d-sim runs and what they print, and the same runs driven from Python."""

import csv
import os
import subprocess
from dataclasses import dataclass

import numpy as np


def sim_binary():
    path = os.environ.get("GELVA2D_SIM")
    if not path:
        raise RuntimeError("GELVA2D_SIM must name build/bin/gelva2d-sim (CTest sets it)")
    return path


def run_sim(scene_file, frames, every, drags=()):
    """The CSV of gelva2d-sim --scene, as {frame: (positions, velocities)}.

    Each is a list, one float32 array of shape (NUMPOINTS, 2) per body; %.9g gives each float
    back exactly.
    """
    command = [sim_binary(), "--scene", str(scene_file), "--frames", str(frames),
               "--every", str(every)]
    for drag in drags:
        command += ["--drag", drag.text()]
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    rows = {}
    for row in csv.DictReader(output.splitlines()):
        body_rows = rows.setdefault(int(row["frame"]), {}).setdefault(int(row["body"]), [])
        assert int(row["point"]) == len(body_rows) + 1
        body_rows.append([row["x"], row["y"], row["vx"], row["vy"]])
    printed = {}
    for frame, bodies in rows.items():
        points = [np.array([[float(v) for v in p] for p in bodies[b]]) for b in sorted(bodies)]
        printed[frame] = ([p[:, :2].astype(np.float32) for p in points],
                          [p[:, 2:].astype(np.float32) for p in points])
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


def step_like_sim(scene, frames, every, drags=()):
    """Steps SCENE as gelva2d-sim --frames --every --drag... would, with press, move and release
    where --drag holds, moves and lets go of the button; returns what it would print."""
    printed = {}
    held = False
    for frame in range(1, frames + 1):
        mouse = next((m for d in drags if (m := d.mouse_before(frame)) is not None), None)
        if mouse is not None and not held:
            scene.press(*mouse)
        elif mouse is not None:
            scene.move(*mouse)
        elif held:
            scene.release()
        held = mouse is not None
        scene.step()
        if frame % every == 0 or frame == frames:
            printed[frame] = ([np.array(b.positions) for b in scene.bodies],
                              [np.array(b.velocities) for b in scene.bodies])
    return printed


def same_bits(a, b):
    return a.dtype == b.dtype and a.shape == b.shape and np.array_equal(
        a.view(np.uint32), b.view(np.uint32))
