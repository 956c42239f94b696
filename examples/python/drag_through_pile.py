#!/usr/bin/python3
"""Drags the yellow ball of the shipped pile aside while it falls and plots where every ball's
centre went, beside a picture of the last frame drawn off screen.

    PYTHONPATH=build/python python3 examples/python/drag_through_pile.py [OUTPUT.png]

Writes drag-through-pile.png unless given another name. Needs the gelva2d module (built with
the project, or installed: see the README's "From Python") and matplotlib.
"""

import os
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import gelva2d  # noqa: E402

GRAB, LET_GO, FRAMES = 60, 200, 600  # frames at which the drag starts and ends, and in all
TARGET = (-8.0, 4.0)  # where the mouse pulls the falling yellow ball: up and to the left


def mouse_path(start):
    """The mouse before each frame of the drag: a straight line from START to TARGET."""
    (x0, y0), (x1, y1) = start, TARGET
    return {f: (x0 + (f - GRAB) / (LET_GO - GRAB) * (x1 - x0),
                y0 + (f - GRAB) / (LET_GO - GRAB) * (y1 - y0)) for f in range(GRAB, LET_GO + 1)}


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "drag-through-pile.png"
    scene = gelva2d.load_scene(os.path.join(gelva2d.SCENES_DIR, "pile.toml"))
    bodies = scene.bodies
    yellow = bodies[scene.dragged]

    centres = np.empty((FRAMES + 1, len(bodies), 2))
    centres[0] = [b.centre for b in bodies]
    path = {}
    for frame in range(1, FRAMES + 1):
        if frame == GRAB:
            path = mouse_path(yellow.centre)
            scene.press(*path[frame])
        elif GRAB < frame <= LET_GO:
            scene.move(*path[frame])
        elif frame == LET_GO + 1:
            scene.release()
        scene.step()
        centres[frame] = [b.centre for b in bodies]

    world = scene.description["world"]
    figure, (tracks, last) = plt.subplots(1, 2, figsize=(12, 5.2), dpi=100)
    for b, body in enumerate(bodies):
        tracks.plot(centres[:, b, 0], centres[:, b, 1], color=body.colour,
                    linewidth=2.0 if body.dragged else 0.8)
        outline = body.positions[:-1]  # the ring; the last point hangs off it
        tracks.fill(outline[:, 0], outline[:, 1], color=body.colour, alpha=0.35, linewidth=0)
    mouse = np.array([path[f] for f in sorted(path)])
    tracks.plot(mouse[:, 0], mouse[:, 1], "k--", linewidth=1, label="mouse")
    (x0, y0), (x1, y1) = world["min"], world["max"]
    tracks.plot([x0, x1, x1, x0, x0], [y0, y0, y1, y1, y0], color="grey", linewidth=1)
    tracks.set_aspect("equal")
    tracks.set_title(f"Centres over {FRAMES} frames, yellow dragged in frames {GRAB} to {LET_GO}")
    tracks.legend(loc="upper left")

    last.imshow(scene.picture(480, 360))
    last.set_title(f"gelva2d Scene.picture() at frame {scene.frame}")
    last.axis("off")
    figure.tight_layout()
    figure.savefig(output)
    print(f"{output}: {len(bodies)} bodies, {scene.frame} frames")


if __name__ == "__main__":
    main()
