"""Scene values from Python, written as the scene file they stand for.

make_scene hands the text to the scene-file reader, so that values are checked exactly as a
file is: the same keys, limits, defaults and messages. Every key and every table header gets a
line of its own, and the reader's line numbers are turned back into key paths such as
"body[2].radius".
"""

import math
import numbers
import re
from collections.abc import Mapping

from ._errors import SceneTypeError

_NOT_A_VALUE = "is not a value a scene holds (numbers, strings, true or false, lists and dicts)"


def _key(key, path):
    if not isinstance(key, str):
        raise SceneTypeError(f"keys must be strings, not {key!r}", key=path or None)
    return _string(key)


def _string(text):
    out = ['"']
    for character in text:
        code = ord(character)
        if character in '"\\':
            out.append("\\" + character)
        elif 0x20 <= code < 0x7F:
            out.append(character)
        elif code <= 0xFFFF:
            out.append(f"\\u{code:04X}")
        else:
            out.append(f"\\U{code:08X}")
    out.append('"')
    return "".join(out)


def _plain(value):
    """NumPy scalars and arrays as Python numbers and lists."""
    if hasattr(value, "tolist") and not isinstance(value, (str, bytes)):
        return value.tolist()
    return value


def _value(value, path):
    value = _plain(value)
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, numbers.Real):
        number = float(value)
        if math.isnan(number):
            return "nan"
        if math.isinf(number):
            return "inf" if number > 0 else "-inf"
        return repr(number)
    if isinstance(value, str):
        return _string(value)
    if isinstance(value, Mapping):
        items = [f"{_key(k, path)} = {_value(v, f'{path}.{k}')}" for k, v in value.items()]
        return "{ " + ", ".join(items) + " }" if items else "{}"
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join(_value(v, f"{path}[{i}]") for i, v in enumerate(value)) + "]"
    raise SceneTypeError(f"{value!r} {_NOT_A_VALUE}", key=path)


def _tables(value):
    """The tables a top-level value stands for: [name] for a dict, [[name]] for a list of them."""
    value = _plain(value)
    if isinstance(value, Mapping):
        return [value], False
    if isinstance(value, (list, tuple)) and value and all(isinstance(v, Mapping) for v in value):
        return list(value), True
    return None, False


def scene_text(values):
    """The scene file VALUES stand for, and the key path of each of its lines.

    Answers (text, keys), keys[n - 1] being the key path of line n ("" for the scene as a
    whole). Raises TypeError when VALUES is not a dict, SceneTypeError for what no scene
    file can hold (None, objects, keys that are not strings).
    """
    if not isinstance(values, Mapping):
        raise TypeError(
            "make_scene takes a dict of a scene file's tables: "
            "{'world': {...}, 'body': [{...}, ...], 'grid': [{...}, ...]}, "
            f"not {type(values).__name__}"
        )
    lines, keys = ["# scene values"], [""]
    tables = []
    # Keys of the scene itself come first; TOML puts every table after them.
    for name, value in values.items():
        entries, is_array = _tables(value)
        if entries is None:
            lines.append(f"{_key(name, '')} = {_value(value, name)}")
            keys.append(name)
        else:
            tables.append((name, entries, is_array))
    for name, entries, is_array in tables:
        header = _key(name, "")
        for index, table in enumerate(entries):
            path = f"{name}[{index}]" if is_array else name
            lines.append(f"[[{header}]]" if is_array else f"[{header}]")
            keys.append(path)
            for key, value in table.items():
                lines.append(f"{_key(key, path)} = {_value(value, f'{path}.{key}')}")
                keys.append(f"{path}.{key}")
    return "\n".join(lines) + "\n", keys


def error_in_values(error, keys):
    """The reader's ERROR about the text of scene_text, placed by key path instead of line."""

    def key_of(line):
        return keys[line - 1] if 1 <= line <= len(keys) else None

    # "body 0 (line 11) is dragged already" names a line of the text: name its key instead.
    message = re.sub(r"\(line (\d+)\)", lambda m: f"({key_of(int(m.group(1)))})", error.message)
    # The same class: a value of the wrong kind stays a SceneTypeError.
    return type(error)(message, key=key_of(error.line) or None)
