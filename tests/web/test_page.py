"""The demo's page in a real browser (headless Chromium): the start-up question both ways, the
same picture and the same numbers as the native programs, the testbed keys, dragging with a
mouse and with a finger, any body grabbed under a hand, scene files from the list, the file
picker and a bad file, and the frame rate in the title; no console errors on the way."""

import os
import re
import subprocess
import time
from pathlib import Path

import pytest
from PIL import Image, ImageChops
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By

from browser import (Site, canvas_picture, csv_rows, frame, open_page, open_paused_at,
                     page_message, severe_console_messages, start_chromium, stop_chromium,
                     wait_for)

SOURCE = Path(__file__).resolve().parents[2]
SCENES = SOURCE / "scenes"


@pytest.fixture(scope="module")
def site():
    served = Site()
    yield served
    served.close()


@pytest.fixture
def driver():
    chromium = start_chromium()
    yield chromium
    # Whatever a test did, the page said nothing on the console at the level of an error.
    assert severe_console_messages(chromium) == []
    stop_chromium(chromium)


def native_sim(*arguments):
    return subprocess.run([os.environ["GELVA2D_SIM"], *map(str, arguments)], check=True,
                          capture_output=True, text=True).stdout


def press(driver, keys):
    ActionChains(driver).send_keys(keys).perform()


def canvas_size(driver):
    return driver.execute_script(
        "const c = document.getElementById('canvas'); return [c.width, c.height];")


def stage_size(driver):
    return driver.execute_script(
        "const s = document.getElementById('stage'); return [s.clientWidth, s.clientHeight];")


def answer_question(driver, site, answer):
    driver.get(site.address)
    dialog = wait_for(lambda: driver.find_elements(By.CSS_SELECTOR, "dialog.message-box[open]"),
                      what="the start-up question")[0]
    assert dialog.find_element(By.TAG_NAME, "h2").text == "Video!"
    assert dialog.find_element(By.TAG_NAME, "p").text == "Settare lo schermo intero?"
    buttons = [b.text for b in dialog.find_elements(By.TAG_NAME, "button")]
    assert buttons == ["Yes", "No"]
    assert frame(driver) == 0, "the world must wait for the answer"
    if answer == "n key":
        press(driver, "n")
    else:
        dialog.find_element(By.XPATH, f".//button[text()='{answer}']").click()
    wait_for(lambda: frame(driver) >= 1, what="frames after the answer")


@pytest.mark.parametrize("answer", ["No", "n key"], ids=["no-button", "n-key"])
def test_no_keeps_the_window_size(driver, site, answer):
    answer_question(driver, site, answer)
    # The window the demo asks for, 800 x 600 outside and centred as on the desktop (the
    # centring makes it 799 wide), shown at its own size.
    assert canvas_size(driver) == [799, 600]
    rect = driver.execute_script("return document.getElementById('canvas')"
                                 ".getBoundingClientRect().toJSON()")
    assert (rect["width"], rect["height"]) == (799, 600)
    assert driver.title.startswith("Corvane Gelva 2D demo")


def test_yes_asks_for_full_screen(driver, site):
    answer_question(driver, site, "Yes")
    # The canvas is made the size of the screen and the browser is asked for full screen; the
    # canvas is shown as large as the stage (the full screen, once granted) lets it, whole.
    # (The centring makes it a pixel narrower than the screen, as on the desktop.)
    screen = driver.execute_script("return [screen.width, screen.height];")
    assert canvas_size(driver) == [screen[0] - 1, screen[1]]
    wait_for(lambda: driver.execute_script("return document.fullscreenElement !== null"),
             what="full screen")
    shown = driver.execute_script("return document.getElementById('canvas')"
                                  ".getBoundingClientRect().toJSON()")
    stage_width, stage_height = stage_size(driver)
    assert abs(shown["width"] - stage_width) <= 1 or abs(shown["height"] - stage_height) <= 1


@pytest.mark.parametrize("scene,frames", [("", 150), ("pile", 200)], ids=["demo", "pile"])
def test_the_page_draws_what_gelva2d_sim_draws(driver, site, tmp_path, scene, frames):
    query = "?windowed" + (f"&scene={scene}" if scene else "")
    open_paused_at(driver, site, query, frames)
    time.sleep(0.3)  # a paused frame drawn whole
    page = canvas_picture(driver)
    # The demo draws into 800 x 600 whatever its window's width: the page's canvas, like the
    # desktop's window, is the centring routine's 799 pixels wide and shows all but the last
    # column.
    arguments = ["--frames", frames, "--every", frames, "--png", tmp_path]
    if scene:
        arguments += ["--scene", SCENES / f"{scene}.toml"]
    native_sim(*arguments)
    native = Image.open(tmp_path / f"frame-{frames:06d}.png").convert("RGB")
    assert page.size == (799, 600)
    native = native.crop((0, 0, 799, 600))
    # The same bodies in the same colours at the same places: only a few pixels on edges (and
    # the lit outline of the world) may differ.
    difference = ImageChops.difference(page, native).convert("L").point(lambda v: v > 24)
    differing = sum(difference.getdata())
    assert differing <= 0.002 * page.width * page.height, differing

    def coloured(picture):
        return sum(1 for pixel in picture.getdata() if max(pixel) > 60)

    assert coloured(page) > 0.01 * page.width * page.height
    assert abs(coloured(page) - coloured(native)) <= 0.005 * coloured(native)


@pytest.mark.parametrize("scene,frames", [("", 300), ("pile", 240)], ids=["demo", "pile"])
def test_csv_is_the_native_csv_of_the_frame(driver, site, scene, frames):
    query = "?windowed" + (f"&scene={scene}" if scene else "")
    open_paused_at(driver, site, query, frames)
    arguments = ["--frames", frames, "--every", frames]
    if scene:
        arguments += ["--scene", SCENES / f"{scene}.toml"]
    assert driver.execute_script("return gelva2d.csv()") == native_sim(*arguments)


def test_pause_single_step_and_resume(driver, site):
    open_page(driver, site, "?windowed")
    press(driver, "p")
    wait_for(lambda: driver.execute_script("return gelva2d.paused"), what="the pause")
    assert "(paused)" in driver.title
    held = frame(driver)
    time.sleep(0.5)
    assert frame(driver) == held
    press(driver, "n")
    wait_for(lambda: frame(driver) == held + 1, what="one step")
    time.sleep(0.3)
    assert frame(driver) == held + 1
    press(driver, " ")
    wait_for(lambda: frame(driver) > held + 10, what="running again")
    assert "(paused)" not in driver.title


def test_reload_key_starts_the_world_anew(driver, site):
    open_page(driver, site, "?windowed")
    wait_for(lambda: frame(driver) > 120, what="some frames")
    press(driver, "r")
    wait_for(lambda: frame(driver) < 60, what="the world started anew")


def body_centre(driver, body=0):
    ring = csv_rows(driver.execute_script("return gelva2d.csv()"))[body][:-1]
    return (sum(x for x, _ in ring) / len(ring), sum(y for _, y in ring) / len(ring))


def canvas_offset(driver, world_x, world_y):
    """Where a world point of the demo's world is shown, as an offset from the canvas's centre in
    CSS pixels (the view is 36 units wide and as high as the canvas's proportions make it)."""
    width, height = canvas_size(driver)
    half_width = max(18.0, 13.5 * width / height)
    half_height = half_width * height / width
    return (round(world_x / (2 * half_width) * width),
            round(-world_y / (2 * half_height) * height))


def drag_right(driver, pointer_kind):
    """Pulls with POINTER_KIND from the left of the world to its right, near the floor, and holds
    there for a few seconds."""
    canvas = driver.find_element(By.ID, "canvas")
    start = canvas_offset(driver, -6, -8)
    end = canvas_offset(driver, 8, -8)
    if pointer_kind == "mouse":
        actions = ActionChains(driver)
        actions.move_to_element_with_offset(canvas, *start).click_and_hold()
        for step in range(1, 11):
            actions.move_to_element_with_offset(
                canvas, start[0] + (end[0] - start[0]) * step // 10, start[1]).pause(0.1)
        actions.pause(4.0).release().perform()
    else:
        finger = PointerInput(interaction.POINTER_TOUCH, "finger")
        actions = ActionBuilder(driver, mouse=finger)
        actions.pointer_action.move_to(canvas, *start).pointer_down()
        for step in range(1, 11):
            actions.pointer_action.move_to(
                canvas, start[0] + (end[0] - start[0]) * step // 10, start[1]).pause(0.1)
        actions.pointer_action.pause(4.0).pointer_up()
        actions.perform()


@pytest.mark.parametrize("pointer_kind", ["mouse", "touch"])
def test_a_real_drag_pulls_the_dragged_body(driver, site, pointer_kind):
    # The world runs 600 frames and pauses; the drag falls within them (90 frames a second),
    # once the yellow body has landed.
    driver.get(site.address + "?windowed&frames=600")
    wait_for(lambda: frame(driver) >= 90, what="the first frames")
    drag_right(driver, pointer_kind)
    wait_for(lambda: driver.execute_script("return gelva2d.paused") and frame(driver) == 600,
             what="the pause at frame 600")
    dragged_x, _ = body_centre(driver)
    # Left alone, the yellow body is at this x at frame 600; pulled, it is well to the right.
    alone = csv_rows(native_sim("--frames", 600, "--every", 600))[0][:-1]
    alone_x = sum(x for x, _ in alone) / len(alone)
    assert dragged_x - alone_x > 1.0, (alone_x, dragged_x)


def write_scene(folder, name, text):
    path = folder / name
    path.write_text(text)
    return path


def pick_file(driver, path):
    picker = driver.find_element(By.ID, "scene-file")
    driver.execute_script("arguments[0].style.display = 'block';", picker)
    picker.send_keys(str(path))


TWO_BALLS = """[world]
min = [-10.0, -8.0]
max = [10.0, 8.0]
gravity = -9.81

[[body]]
centre = [-3.0, 2.0]
radius = 1.5
mass = 1.0
pressure = 40.0
points = 20
colour = "#40A0FF"
drag = true

[[body]]
centre = [3.0, 2.0]
radius = 1.5
mass = 1.0
pressure = 40.0
points = 20
colour = "#FF6080"
"""


def test_scene_files_from_the_picker_and_a_bad_one(driver, site, tmp_path):
    open_page(driver, site, "?windowed")
    pick_file(driver, write_scene(tmp_path, "two-balls.toml", TWO_BALLS))
    wait_for(lambda: "Running two-balls.toml" in page_message(driver), what="the picked scene")
    wait_for(lambda: frame(driver) > 30, what="the picked scene running")
    assert len(csv_rows(driver.execute_script("return gelva2d.csv()"))) == 2

    bad = TWO_BALLS.replace("pressure = 40.0\npoints = 20\ncolour = \"#FF6080\"",
                            "pressure = 40.0\npoints = 200\ncolour = \"#FF6080\"")
    pick_file(driver, write_scene(tmp_path, "bad.toml", bad))
    message = wait_for(lambda: re.search(r"bad\.toml:\d+:\d+: .+", page_message(driver)),
                       what="the bad file's error")
    assert "points" in message.group(0)
    assert driver.find_element(By.ID, "message").get_attribute("class") == "error"
    # The running scene goes on.
    running = frame(driver)
    wait_for(lambda: frame(driver) > running + 30, what="the scene still running")
    assert len(csv_rows(driver.execute_script("return gelva2d.csv()"))) == 2


# Two balls that stay where they are built, without gravity, either of them grabbed by a press.
GRAB_ANY = """[world]
min = [-10.0, -12.0]
max = [10.0, 8.0]
gravity = 0.0
grab = "any"

[[body]]
centre = [-4.0, 0.0]
radius = 1.0
mass = 1.0
pressure = 20.0
points = 24
colour = "#FF0000"

[[body]]
centre = [4.0, 0.0]
radius = 1.0
mass = 1.0
pressure = 20.0
points = 24
colour = "#00FF00"
"""


def canvas_cursor(driver):
    return driver.execute_script("return document.getElementById('canvas').style.cursor")


def test_any_body_is_grabbed_under_a_hand(driver, site, tmp_path):
    open_page(driver, site, "?windowed")
    pick_file(driver, write_scene(tmp_path, "grab-any.toml", GRAB_ANY))
    wait_for(lambda: "Running grab-any.toml" in page_message(driver), what="the picked scene")
    wait_for(lambda: frame(driver) > 60, what="the balls at rest")
    canvas = driver.find_element(By.ID, "canvas")
    empty = canvas_offset(driver, 0, 5)
    ActionChains(driver).move_to_element_with_offset(canvas, *empty).perform()
    wait_for(lambda: canvas_cursor(driver) not in ("pointer", "grab"), what="the arrow")
    second_x, second_y = body_centre(driver, 1)
    first_before = body_centre(driver, 0)
    start = canvas_offset(driver, second_x, second_y)
    ActionChains(driver).move_to_element_with_offset(canvas, *start).perform()
    wait_for(lambda: canvas_cursor(driver) == "pointer", what="the hand over the second ball")
    # Pulled up by 4 units, the second ball follows (the spring holds its point some 2 units
    # behind the pointer); the first stays where it is.
    actions = ActionChains(driver).click_and_hold()
    for step in range(1, 11):
        actions.move_to_element_with_offset(
            canvas, *canvas_offset(driver, second_x, second_y + 0.4 * step)).pause(0.1)
    actions.pause(2.0).release().perform()
    assert body_centre(driver, 1)[1] - second_y > 1.0
    first_after = body_centre(driver, 0)
    assert abs(first_after[0] - first_before[0]) < 0.1
    assert abs(first_after[1] - first_before[1]) < 0.1


def test_shipped_scenes_from_the_list(driver, site):
    open_page(driver, site, "?windowed")
    from selenium.webdriver.support.ui import Select
    Select(driver.find_element(By.ID, "scene-list")).select_by_value("pile")
    wait_for(lambda: "Running pile" in page_message(driver), what="the pile")
    wait_for(lambda: frame(driver) > 5, what="the pile running")
    assert len(csv_rows(driver.execute_script("return gelva2d.csv()"))) == 34
    assert "scene=pile" in driver.current_url


def test_the_title_shows_the_frame_rate(driver, site):
    open_page(driver, site, "?windowed")
    title = wait_for(lambda: re.fullmatch(r"Corvane Gelva 2D demo - FPS \[(\d+)\]", driver.title),
                     timeout=15, what="the frame rate in the title")
    assert int(title.group(1)) > 0


def test_a_screenshot_of_the_page(driver, site):
    # The picture the README shows: the pile, a few seconds in.
    open_paused_at(driver, site, "?windowed&scene=pile", 400)
    time.sleep(0.3)
    target = Path(os.environ["GELVA2D_WEB_BUILD"]) / "page-screenshot.png"
    assert driver.save_screenshot(str(target))
    assert Image.open(target).size[0] > 800


def test_a_scene_file_dropped_on_the_page(driver, site):
    open_page(driver, site, "?windowed")
    # What the browser hands the page when a file is dropped on it: a drop event holding the file.
    driver.execute_script("""
        const data = new DataTransfer();
        data.items.add(new File([arguments[0]], 'dropped.toml', {type: 'text/plain'}));
        document.getElementById('stage').dispatchEvent(
            new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));""",
                          TWO_BALLS)
    wait_for(lambda: "Running dropped.toml" in page_message(driver), what="the dropped scene")
    wait_for(lambda: frame(driver) > 5, what="the dropped scene running")
    assert len(csv_rows(driver.execute_script("return gelva2d.csv()"))) == 2


def test_escape_ends_the_demo(driver, site):
    open_page(driver, site, "?windowed")
    press(driver, "\ue00c")  # Escape
    wait_for(lambda: not driver.execute_script("return gelva2d.running"), what="the end")
    assert driver.find_element(By.ID, "ended").is_displayed()
    assert not driver.find_element(By.ID, "canvas").is_displayed()
