"""Scenes from files, from scene text and from Python values: what they hold, and every kind of
mistake refused with its message and its place."""

import pathlib
import tomllib

import gelva2d
import numpy as np
import pytest

SCENES = pathlib.Path(gelva2d.SCENES_DIR)

WORLD = {"min": [-10, -12], "max": [10, 8], "gravity": -9.81}
BODY = {"centre": [0, 0], "radius": 0.5, "mass": 1, "pressure": 30, "points": 16}
GRID = {"origin": [-8, -4], "count": [3, 2], "spacing": [2.5, 2], "radius": 0.4, "mass": 1,
        "pressure": 30, "points": 12}


def without(table, key):
    return {k: v for k, v in table.items() if k != key}


def test_a_shipped_scene_loads_with_its_bodies_in_file_order():
    scene = gelva2d.load_scene(SCENES / "pile.toml")
    bodies = scene.bodies
    # Two [[body]] tables, then an 8 x 4 grid row by row, x fastest.
    assert len(bodies) == 34
    assert [b.index for b in bodies] == list(range(34))
    assert scene.dragged == 0 and bodies[0].dragged and not bodies[1].dragged
    assert bodies[0].ring_points == 16 and bodies[1].ring_points == 16
    assert bodies[1].colour == pytest.approx((0.0, 0.4, 0.0))
    centres = np.array([b["centre"] for b in scene.description["body"][2:]])
    assert centres[[0, 1, 8]] == pytest.approx(np.array([[-8.0, -4.0], [-5.8, -4.0], [-8.0, -1.6]]))
    assert scene.frame == 0 and not scene.replaced


def test_the_description_holds_every_key_as_single_precision_values():
    scene = gelva2d.load_scene(SCENES / "demo.toml")
    description = scene.description
    assert description["world"] == {
        "min": [-10.0, -12.0], "max": [10.0, 8.0], "gravity": float(np.float32(-9.81)),
        "time_step": float(np.float32(0.01111)), "collision": "horizontal",
        "grab": "dragged"}
    assert description["body"][0] == {
        "centre": [-4.0, 3.0], "radius": float(np.float32(0.52)), "mass": 1.0, "pressure": 85.0,
        "points": 32, "colour": [float(np.float32(0.8)), float(np.float32(0.8)), 0.0],
        "drag": True}
    # A copy each time: changing it changes nothing of the scene.
    description["body"].clear()
    assert len(scene.description["body"]) == 3


def test_values_take_numpy_numbers_and_pairs_and_the_defaults_of_a_file():
    values = {"world": {"min": np.array([-10.0, -12.0]), "max": (np.float32(10), np.int64(8)),
                        "gravity": np.float64(-9.81)},
              "body": [dict(BODY, drag=np.bool_(True))], "grid": [GRID]}
    scene = gelva2d.make_scene(values)
    assert len(scene.bodies) == 7 and scene.dragged == 0
    # As the file with the same values: the defaults of time_step, collision and the palette.
    assert scene.description == gelva2d.load_scene_text(
        "[world]\nmin = [-10.0, -12.0]\nmax = [10, 8]\ngravity = -9.81\n"
        "[[body]]\ncentre = [0, 0]\nradius = 0.5\nmass = 1\npressure = 30\npoints = 16\n"
        "drag = true\n"
        "[[grid]]\norigin = [-8, -4]\ncount = [3, 2]\nspacing = [2.5, 2]\nradius = 0.4\n"
        "mass = 1\npressure = 30\npoints = 12\n").description


@pytest.mark.parametrize("scene_file", sorted(SCENES.glob("*.toml")), ids=lambda p: p.stem)
def test_the_values_of_a_shipped_file_make_the_same_scene(scene_file):
    from_file = gelva2d.load_scene(scene_file).description
    assert gelva2d.make_scene(tomllib.loads(scene_file.read_text())).description == from_file


FILE_MISTAKES = [
    ("missing-key", "[world]\nmin = [0, 0]\n", 1, 1, "missing key 'max' in [world]"),
    ("syntax", "[world\n", 1, 7, None),
    ("out-of-range",
     "[world]\nmin = [0, 0]\nmax = [4, 4]\ngravity = 0\n[[body]]\ncentre = [1, 1]\n"
     "radius = 0.5\nmass = 1\npressure = 1\npoints = 200\n",
     10, 10, "'points' must be from 3 to 128 ring points"),
    ("outside-the-world",
     "[world]\nmin = [0, 0]\nmax = [4, 4]\ngravity = 0\n[[body]]\ncentre = [5, 1]\n"
     "radius = 0.5\nmass = 1\npressure = 1\npoints = 8\n",
     6, 10, "'centre' [5, 1] is outside the world"),
    ("beyond-ascii", "# ok: é\n[world]\nmin = [0, 0] # fine\nmax = 'é'\n", 4, 8,
     "the character 'é' may stand only in a comment"),
]


@pytest.mark.parametrize("text,line,column,message",
                         [case[1:] for case in FILE_MISTAKES], ids=[c[0] for c in FILE_MISTAKES])
def test_a_mistake_in_scene_text_is_refused_with_its_place(text, line, column, message):
    with pytest.raises(gelva2d.SceneError) as refused:
        gelva2d.load_scene_text(text, "bad.toml")
    error = refused.value
    assert (error.file, error.line, error.column, error.key) == ("bad.toml", line, column, None)
    if message is not None:
        assert error.message == message
    assert str(error) == f"bad.toml:{line}:{column}: {error.message}"
    assert isinstance(error, ValueError)


def test_a_file_that_cannot_be_read_is_refused_with_its_name(tmp_path):
    missing = tmp_path / "missing.toml"
    with pytest.raises(gelva2d.SceneError) as refused:
        gelva2d.load_scene(missing)
    assert (refused.value.line, refused.value.column) == (0, 0)
    assert str(refused.value) == f"{missing}: No such file or directory"


def test_a_file_with_a_mistake_is_refused_as_gelva2d_sim_reports_it(tmp_path):
    bad = tmp_path / "bad.toml"
    bad.write_text("[world]\nmin = [0, 0]\nmax = [4, 4]\ngravity = 0\ntime_step = 2\n")
    with pytest.raises(gelva2d.SceneError) as refused:
        gelva2d.load_scene(str(bad))
    assert str(refused.value) == f"{bad}:5:13: 'time_step' must be above 0 and at most 1 second"


VALUE_MISTAKES = [
    ("below-limit", {"world": WORLD, "body": [dict(BODY, radius=0)]},
     "body[0].radius", "'radius' must be above 0"),
    ("unknown-key", {"world": WORLD, "body": [dict(BODY, pressre=1)]}, "body[0].pressre",
     "unknown key 'pressre' in [[body]] (it may hold centre, radius, mass, pressure, points, "
     "colour, drag)"),
    ("missing-key", {"world": WORLD, "body": [without(BODY, "points")]}, "body[0]",
     "missing key 'points' in [[body]]"),
    ("missing-table", {"body": [BODY]}, None, "missing table [world]"),
    ("not-whole", {"world": WORLD, "body": [dict(BODY, points=3.5)]}, "body[0].points",
     "'points' must be a whole number"),
    ("not-finite", {"world": WORLD, "body": [dict(BODY, centre=[0, float("nan")])]},
     "body[0].centre", "'centre' must be a finite number"),
    ("beyond-single-precision", {"world": dict(WORLD, gravity=1e39)}, "world.gravity",
     "'gravity' must be a number of single precision (at most 3.4e38 in size)"),
    ("two-dragged", {"world": WORLD, "body": [dict(BODY, drag=True), dict(BODY, drag=True)]},
     "body[1].drag", "only one body may be dragged: body 0 (body[0].drag) is dragged already"),
    ("grid-outside", {"world": WORLD, "grid": [dict(GRID, origin=[7, 0])]}, "grid[0].origin",
     "body 2 of the grid (column 2, row 0): centre [12, 0] is outside the world"),
    ("unknown-collision", {"world": dict(WORLD, collision="diagonal")}, "world.collision",
     "'collision' must be \"quad\", \"vertical\" or \"horizontal\""),
    ("body-not-a-list", {"world": WORLD, "body": BODY}, "body",
     "'body' must be tables: [[body]]"),
    ("too-large-integer", {"world": WORLD, "body": [dict(BODY, points=2**70)]}, "body[0].points",
     "Error while parsing decimal integer: '1180591620717411303424' is not representable in 64 "
     "bits"),
    ("none", {"world": WORLD, "body": [dict(BODY, mass=None)]}, "body[0].mass",
     "None is not a value a scene holds (numbers, strings, true or false, lists and dicts)"),
    ("key-not-a-string", {"world": WORLD, "body": [{1: 2}]}, "body[0]",
     "keys must be strings, not 1"),
]


@pytest.mark.parametrize("values,key,message", [case[1:] for case in VALUE_MISTAKES],
                         ids=[case[0] for case in VALUE_MISTAKES])
def test_a_mistake_in_values_is_refused_with_its_key(values, key, message):
    with pytest.raises(gelva2d.SceneError) as refused:
        gelva2d.make_scene(values)
    error = refused.value
    assert (error.key, error.message, error.file, error.line) == (key, message, None, 0)
    assert str(error) == (f"{key}: {message}" if key else message)


@pytest.mark.parametrize("values,kind", [(None, "NoneType"), ([WORLD], "list"), ("[world]", "str")],
                         ids=["none", "list", "text"])
def test_values_that_are_not_a_dict_are_a_type_error(values, kind):
    with pytest.raises(TypeError) as refused:
        gelva2d.make_scene(values)
    assert str(refused.value).startswith("make_scene takes a dict of a scene file's tables")
    assert str(refused.value).endswith(f"not {kind}")
    assert not isinstance(refused.value, gelva2d.SceneError)


WRONG_KINDS = [
    ("number-as-text", {"world": WORLD, "body": [dict(BODY, radius="0.5")]}, "body[0].radius",
     "'radius' must be a number"),
    ("none", {"world": WORLD, "body": [dict(BODY, mass=None)]}, "body[0].mass",
     "None is not a value a scene holds (numbers, strings, true or false, lists and dicts)"),
    ("object", {"world": dict(WORLD, gravity=object)}, "world.gravity", None),
    ("fraction-for-a-whole-number", {"world": WORLD, "body": [dict(BODY, points=3.5)]},
     "body[0].points", "'points' must be a whole number"),
    ("text-for-a-pair", {"world": WORLD, "body": [dict(BODY, centre="here")]}, "body[0].centre",
     "'centre' must be an array of two numbers"),
    ("number-for-a-flag", {"world": WORLD, "body": [dict(BODY, drag=1)]}, "body[0].drag",
     "'drag' must be true or false"),
    ("number-for-a-name", {"world": dict(WORLD, collision=2)}, "world.collision",
     "'collision' must be \"quad\", \"vertical\" or \"horizontal\""),
    ("table-for-tables", {"world": WORLD, "body": BODY}, "body",
     "'body' must be tables: [[body]]"),
    ("number-for-a-colour", {"world": WORLD, "body": [dict(BODY, colour=3)]}, "body[0].colour",
     "'colour' must be \"#RRGGBB\" or an array of three numbers from 0 to 1"),
    ("key-not-a-string", {"world": WORLD, "body": [{1: 2}]}, "body[0]",
     "keys must be strings, not 1"),
]


@pytest.mark.parametrize("values,key,message", [case[1:] for case in WRONG_KINDS],
                         ids=[case[0] for case in WRONG_KINDS])
def test_a_value_of_the_wrong_kind_is_a_type_error_with_its_key(values, key, message):
    with pytest.raises(TypeError) as refused:
        gelva2d.make_scene(values)
    error = refused.value
    # Still a SceneError, with the key that says where.
    assert isinstance(error, gelva2d.SceneTypeError) and isinstance(error, gelva2d.SceneError)
    assert error.key == key
    if message is not None:
        assert error.message == message


@pytest.mark.parametrize("values", [
    {"world": WORLD, "body": [dict(BODY, radius=0)]},
    {"world": WORLD, "body": [dict(BODY, points=200)]},
    {"world": WORLD, "body": [dict(BODY, centre=[0, 0, 0])]},
    {"world": dict(WORLD, collision="diagonal")},
], ids=["below-limit", "out-of-range", "three-numbers-for-a-pair", "unknown-name"])
def test_a_value_of_the_right_kind_out_of_its_range_is_no_type_error(values):
    with pytest.raises(gelva2d.SceneError) as refused:
        gelva2d.make_scene(values)
    assert not isinstance(refused.value, TypeError)


def test_a_wrong_kind_in_a_file_is_a_type_error_with_its_place():
    with pytest.raises(gelva2d.SceneTypeError) as refused:
        gelva2d.load_scene_text("[world]\nmin = [0, 0]\nmax = [4, 4]\ngravity = 'down'\n",
                                "bad.toml")
    assert str(refused.value) == "bad.toml:4:11: 'gravity' must be a number"


def test_scenes_and_bodies_are_made_by_the_functions_only():
    with pytest.raises(TypeError) as refused:
        gelva2d.Scene()
    for name in ("load_scene", "load_scene_text", "make_scene"):
        assert f"gelva2d.{name}(" in str(refused.value)
    with pytest.raises(TypeError, match="load_scene"):
        gelva2d.Scene("scenes/demo.toml")
    with pytest.raises(TypeError, match="scene.bodies"):
        gelva2d.Body()
