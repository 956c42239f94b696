"""When and where a scene's world blew up."""

from typing import NamedTuple


class BlowUp(NamedTuple):
    """A world that blew up: Scene.blow_up once its numbers are no longer finite.

    body: the lowest-numbered body whose points stopped being finite in that frame.
    frame: the first frame at which that happened (Scene.frame counts from 1).
    message: what happened and its likely cause, as gelva2d-sim says it.
    """

    body: int
    frame: int
    message: str


# Shown as gelva2d.BlowUp, where the package exports it.
BlowUp.__module__ = "gelva2d"
