"""The errors of a scene that cannot be made, and of a state file that cannot be loaded."""


class SceneError(ValueError):
    """A scene file or scene values that cannot be made into a world.

    Attributes:
        message: what is wrong, in words for the user.
        file: the file (or the name given to load_scene_text); None for values given to
            make_scene.
        line, column: where in the file, from 1; 0 when the error has no place in the text
            (the file cannot be read).
        key: for make_scene, where in the values, as "body[2].radius"; otherwise None.

    str(error) is "FILE:LINE:COLUMN: message" (as gelva2d-sim prints it), "FILE: message"
    without a place, or "KEY: message" for values.
    """

    # Shown as gelva2d.SceneError, where the package exports it.
    __module__ = "gelva2d"

    def __init__(self, message, file=None, line=0, column=0, key=None):
        super().__init__(message)
        self.message = message
        self.file = file
        self.line = line
        self.column = column
        self.key = key

    def __str__(self):
        if self.file is None:
            return f"{self.key}: {self.message}" if self.key else self.message
        if self.line <= 0:
            return f"{self.file}: {self.message}"
        return f"{self.file}:{self.line}:{self.column}: {self.message}"


class SceneTypeError(SceneError, TypeError):
    """A SceneError for a value of the wrong kind: text where a number belongs, None, a number
    where a table belongs. It is a TypeError too, as Python's own functions raise for a value of
    the wrong type, and keeps the place or key of a SceneError.
    """

    __module__ = "gelva2d"


class StateError(ValueError):
    """A state file (Scene.save_state, gelva2d-sim --save-state, the demo's S key) refused by
    load_state: truncated, of another version, damaged (its checksum) or crafted.
    str(error) is "FILE: what is wrong", as gelva2d-sim prints it.
    """

    __module__ = "gelva2d"
