"""gelva2d-sim built for WebAssembly and run by Node.js prints what the native one prints, byte for
byte: every shipped scene with and without drags, random scenes of every ring size and collision
mode (some of which blow up into infinities and NaNs), and the same messages and exit status for
bad arguments and bad files."""

import itertools
import os
import random
import subprocess
from pathlib import Path

import pytest

SOURCE = Path(__file__).resolve().parents[2]
SCENES = SOURCE / "scenes"


def native():
    return [os.environ["GELVA2D_SIM"]]


def web():
    return ["node", str(Path(os.environ["GELVA2D_WEB_BUILD"]) / "bin" / "gelva2d-sim.js")]


def run(program, arguments, **kwargs):
    return subprocess.run(program + [str(a) for a in arguments], capture_output=True,
                          timeout=600, **kwargs)


def assert_same(arguments, env=None):
    expected = run(native(), arguments, env=env)
    got = run(web(), arguments, env=env)
    assert got.returncode == expected.returncode, got.stderr.decode()
    assert got.stdout == expected.stdout
    assert got.stderr == expected.stderr
    return expected


# Shipped scenes: frames enough to settle and collide; the large piles fewer, for time.
SHIPPED = [(name, 20 if name.startswith("pile-") else 300)
           for name in sorted(p.stem for p in SCENES.glob("*.toml"))]

# A drag of each scene's dragged body across its world, from the first frames into the middle.
DRAGS = {
    "demo": ["20:-4,3;120:6,6;200:0,-8", "260:0,-8;320:-8,4"],
    "pile": ["30:0,0;150:8,6"],
    "soft-stack": ["10:0,0;90:-5,5;150:5,0"],
    "ring-sizes": ["15:-14,6;200:10,-6"],
    "wide-world": ["25:0,0;125:40,-5"],
    "pile-1000": ["5:0,0;30:10,10"],
    "pile-10000": ["5:0,0;30:10,10"],
}


@pytest.mark.parametrize("name,frames", SHIPPED, ids=[name for name, _ in SHIPPED])
def test_shipped_scene(name, frames):
    scene = SCENES / f"{name}.toml"
    every = frames if name.startswith("pile-") else frames // 12
    assert_same(["--scene", scene, "--frames", frames, "--every", every])


@pytest.mark.parametrize("name,frames", SHIPPED, ids=[name for name, _ in SHIPPED])
def test_shipped_scene_with_drags(name, frames):
    scene = SCENES / f"{name}.toml"
    drags = []
    for path in DRAGS[name]:
        drags += ["--drag", path]
    every = frames if name.startswith("pile-") else frames // 12
    result = assert_same(["--scene", scene, "--frames", frames, "--every", every] + drags)
    assert result.returncode == 0


def test_the_demos_own_world():
    assert_same(["--frames", 900, "--every", 30, "--drag", "30:-4,3;200:5,5"])


COLLISIONS = ["quad", "vertical", "horizontal"]


def random_scene(seed, sizes):
    """A world of a few bodies whose ring sizes are taken in turn from SIZES (which cycles through
    3 to 128), with random sizes, masses (some 0), pressures and a random collision mode and time
    step (large ones blow up, which the outputs must then agree on too)."""
    rng = random.Random(seed)
    lines = ["[world]", "min = [-20.0, -15.0]", "max = [20.0, 15.0]",
             f"gravity = {rng.uniform(-15, 2):.6f}",
             f"time_step = {rng.choice([0.005, 0.01111, 0.012, 0.02, 0.04]):.5f}",
             f'collision = "{COLLISIONS[seed % 3]}"', ""]
    count = rng.randint(2, 5)
    dragged = rng.randrange(count)
    for b in range(count):
        points = next(sizes)
        lines += ["[[body]]",
                  f"centre = [{rng.uniform(-14, 14):.5f}, {rng.uniform(-10, 10):.5f}]",
                  f"radius = {rng.uniform(0.2, 3.0):.6f}",
                  f"mass = {0.0 if rng.random() < 0.15 else rng.uniform(0.1, 5.0):.6f}",
                  f"pressure = {rng.uniform(0.0, 60.0):.5f}",
                  f"points = {points}",
                  f'colour = "#{rng.randrange(1 << 24):06X}"']
        if b == dragged:
            lines.append("drag = true")
        lines.append("")
    return "\n".join(lines)


def test_random_scenes_of_every_ring_size_and_collision_mode(tmp_path):
    built = []
    cycle = itertools.cycle(range(3, 129))
    sizes = (built.append(size) or size for size in cycle)
    for seed in range(48):
        text = random_scene(seed, sizes)
        scene = tmp_path / f"random-{seed}.toml"
        scene.write_text(text)
        rng = random.Random(seed)
        drag = f"{rng.randint(1, 40)}:{rng.uniform(-10, 10):.3f},{rng.uniform(-8, 8):.3f};" \
               f"{rng.randint(60, 140)}:{rng.uniform(-10, 10):.3f},{rng.uniform(-8, 8):.3f}"
        assert_same(["--scene", scene, "--frames", 160, "--every", 8, "--drag", drag])
    assert set(built) == set(range(3, 129)), "some ring sizes were never built"


BAD_SCENE = """[world]
min = [-10.0, -12.0]
max = [10.0, 8.0]
gravity = -9.81

[[body]]
centre = [0.0, 0.0]
radius = 1.0
mass = 1.0
pressure = "high"
points = 16
"""


@pytest.mark.parametrize("arguments", [
    ["--frames"],
    ["--frames", "-3"],
    ["--frames", "10", "--every", "0"],
    ["--frames", "10", "--bogus"],
    ["--frames", "10", "--drag", "1:0,0"],
    ["--frames", "10", "--scene", "no-such-file.toml"],
    ["--frames", "10", "--threads", "two"],
    ["--version"],
], ids=["frames-missing", "frames-negative", "every-zero", "unknown-option", "drag-too-short",
        "missing-scene", "threads-not-a-number", "version"])
def test_arguments_and_missing_files_answer_alike(arguments):
    assert_same(arguments)


def test_bad_scene_file_is_reported_alike(tmp_path):
    scene = tmp_path / "bad.toml"
    scene.write_text(BAD_SCENE)
    result = assert_same(["--scene", scene, "--frames", 5])
    assert result.returncode == 2
    assert b"bad.toml:10:" in result.stderr


def test_threads_are_taken_and_change_nothing():
    scene = SCENES / "pile.toml"
    expected = run(native(), ["--scene", scene, "--frames", 200, "--every", 50])
    for threads in ("1", "2", "0"):
        got = run(web(), ["--scene", scene, "--frames", 200, "--every", 50, "--threads", threads])
        assert got.returncode == 0 and got.stdout == expected.stdout
    # The environment is read as on the desktop: a bad value is refused the same way.
    env = dict(os.environ, GELVA2D_THREADS="many")
    assert_same(["--frames", 3], env=env)


def test_help_says_the_build_runs_on_one_thread():
    native_help = run(native(), ["--help"]).stdout.decode()
    web_help = run(web(), ["--help"]).stdout.decode()
    assert web_help.startswith(native_help)
    assert "one thread" in web_help[len(native_help):]


@pytest.mark.parametrize("name", ["demo", "pile", "ring-sizes"])
def test_state_files_are_the_same_bytes_and_go_on_alike(name, tmp_path):
    # Each program saves the same state file, and goes on from the other's to the same bytes.
    scene, drag = SCENES / f"{name}.toml", DRAGS[name][0]
    states = {}
    for who, program in (("native", native()), ("web", web())):
        states[who] = tmp_path / f"{who}.state"
        saved = run(program, ["--scene", scene, "--frames", 100, "--drag", drag,
                              "--save-state", states[who]])
        assert saved.returncode == 0, saved.stderr.decode()
    assert states["native"].read_bytes() == states["web"].read_bytes()
    for state in states.values():
        assert_same(["--load-state", state, "--frames", 150, "--every", 50, "--drag", drag])
