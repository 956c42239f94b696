"""Soft-body worlds from Python: load a scene, drag its body, step it, read and draw its points.

    import gelva2d
    scene = gelva2d.load_scene(gelva2d.SCENES_DIR + "/demo.toml")  # SceneError on a bad file
    scene.press(-4.0, 5.0)            # the left button, at a position in world units
    scene.step(frames=100)            # exactly the numbers gelva2d-sim prints
    scene.move(2.0, 0.0)              # the button held; the body follows
    scene.step(100)
    scene.release()
    scene.frame                       # 200
    body = scene.bodies[0]            # scene order, as in the file and the CSV
    body.positions, body.velocities   # float32 views of shape (NUMPOINTS, 2), points 1 to N
    rgb = scene.picture(800, 600)     # uint8 array (600, 800, 3), drawn off screen

Scenes come from a scene file (load_scene), its text (load_scene_text) or Python values in the
same form (make_scene); docs/scenes.md describes the keys and their limits. SCENES_DIR is the
folder of the shipped scenes, wherever the module is run from. A mistake raises SceneError with
its place (SceneTypeError, also a TypeError, for a value of the wrong kind).

A world whose time step is too long, or whose pressures are more than its rings hold, blows up:
its numbers end as infinities and NaN. The step in which that happens warns once
(RuntimeWarning), and Scene.blow_up says when and where.

Each scene holds its whole world: any number of scenes live side by side in a process, and
each, stepped in any interleaving with the others, gives the numbers it gives alone. A scene is
a value that can be held: scene.copy() (and copy.deepcopy) is a snapshot, pickle carries it to
another process, and scene.save_state(path) writes it to a state file that load_state(path),
gelva2d-sim --load-state and the demo go on from, to the same numbers (docs/state-files.md).

The mouse drives the scene's dragged body as gelva2d-sim --drag does: press before a frame is
--drag's first waypoint, move its following ones, release what comes after its last. The
arrays are views of the simulation's own records, without copies: read-only, showing the body
as it stands, and keeping the records alive as long as they live.

Steps run without the GIL, so other Python threads go on meanwhile; calls on the world from
several threads wait for each other. picture() loads the GL libraries on first use
(gelva2d._pictures), so that importing gelva2d needs none.
"""

import os

from . import _core, _values
from ._blow_up import BlowUp
from ._core import Body, Scene, __version__, load_scene, load_scene_text
from ._errors import SceneError, SceneTypeError, StateError
from ._paths import SCENES_DIR

__all__ = [
    "BlowUp",
    "Body",
    "Scene",
    "SceneError",
    "SceneTypeError",
    "SCENES_DIR",
    "StateError",
    "load_scene",
    "load_scene_text",
    "load_state",
    "make_scene",
]


def load_state(path):
    """Makes the scene saved in the state file PATH (Scene.save_state, gelva2d-sim --save-state,
    the demo's S key), as it stood: it steps on to the numbers the saved scene steps to.

    A file that cannot be read raises OSError; one that is truncated, of another version,
    damaged or crafted raises StateError, "PATH: what is wrong".
    """
    name = os.fspath(path)
    with open(name, "rb") as file:
        state = file.read()
    return _core._scene_from_state(state, os.fsdecode(name))


def make_scene(values):
    """Makes the world of scene VALUES, a dict that holds what a scene file holds.

    The keys and tables of docs/scenes.md, as tomllib.load gives them for a scene file:

        gelva2d.make_scene({
            "world": {"min": [-10, -12], "max": [10, 8], "gravity": -9.81},
            "body": [{"centre": [0, 0], "radius": 0.5, "mass": 1, "pressure": 60,
                      "points": 24, "drag": True}],
            "grid": [{"origin": [-8, -4], "count": [8, 4], "spacing": [2.2, 2.4],
                      "radius": 0.4, "mass": 1, "pressure": 30, "points": 16}],
        })

    Numbers may be Python or NumPy numbers, pairs any sequence. The values are read by the
    scene-file reader itself: the same defaults, limits and messages, and the same numbers to
    the bit as the file with these values. A mistake raises SceneError whose key says where,
    as in "body[0].radius: 'radius' must be above 0"; a value of the wrong kind (text for a
    number, None) raises SceneTypeError, which is also a TypeError, and VALUES that are not a
    dict a plain TypeError. Scene.description gives a scene's values in this form.
    """
    text, keys = _values.scene_text(values)
    try:
        return load_scene_text(text, "<values>")
    except SceneError as error:
        raise _values.error_in_values(error, keys) from None
