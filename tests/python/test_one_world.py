"""One world per process: a scene made later replaces the one before it, which can still be read
but no longer run."""

import gc
import pathlib

import gelva2d
import numpy as np
import pytest

DEMO = pathlib.Path(gelva2d.SCENES_DIR) / "demo.toml"
PILE = pathlib.Path(gelva2d.SCENES_DIR) / "pile.toml"

RUNNING_CALLS = [
    ("step", lambda s: s.step()),
    ("press", lambda s: s.press(0.0, 0.0)),
    ("move", lambda s: s.move(0.0, 0.0)),
    ("release", lambda s: s.release()),
    ("picture", lambda s: s.picture(8, 6)),
]


@pytest.mark.parametrize("what,call", RUNNING_CALLS, ids=[c[0] for c in RUNNING_CALLS])
def test_a_replaced_scene_refuses_to_run(what, call):
    old = gelva2d.load_scene(DEMO)
    old.press(-4.0, 5.0)  # so that move and release would be allowed on a running scene
    new = gelva2d.load_scene(PILE)
    assert old.replaced and not new.replaced
    with pytest.raises(RuntimeError) as refused:
        call(old)
    assert str(refused.value) == (
        f"{what}: this scene was replaced by one made after it; a process runs one scene at a "
        "time (its bodies can still be read)")
    # Refused without a trace: the new scene runs as if the old one had never been there.
    new.step(3)
    assert new.frame == 3 and old.frame == 0


def test_a_replaced_scene_keeps_its_bodies_as_they_were():
    old = gelva2d.load_scene(PILE)
    old.step(40)
    kept = [np.array(b.positions) for b in old.bodies]
    new = gelva2d.load_scene(PILE)
    new.step(80)
    assert old.frame == 40 and repr(old) == "<gelva2d.Scene: 34 bodies, frame 40, replaced>"
    for body, positions in zip(old.bodies, kept):
        assert np.array_equal(body.positions, positions)
    assert not np.array_equal(new.bodies[5].positions, kept[5])


def test_a_scene_made_after_the_current_one_is_gone_runs():
    scene = gelva2d.load_scene(DEMO)
    scene.step()
    del scene
    gc.collect()
    again = gelva2d.load_scene(DEMO)
    again.step(2)
    assert again.frame == 2 and not again.replaced
