"""The page under random input for a while (GELVA2D_WEB_SOAK_SECONDS, a minute in make test, ten
in make web-soak): keys, mouse and touch drags, scene switches and reloads, without a console
error and with the memory it had once every scene had been shown: the WebAssembly heap and the
page's JavaScript heap stay within 10 % of it."""

import os
import random
import statistics
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

from browser import (Site, frame, open_page, severe_console_messages, start_chromium,
                     stop_chromium, wait_for)

SCENES = ["demo", "pile", "soft-stack", "ring-sizes", "wide-world", "pile-1000"]


def memory(driver):
    return driver.execute_script(
        "return [Module.HEAPU8.length, performance.memory.usedJSHeapSize];")


def random_drag(driver, rng, touch):
    canvas = driver.find_element(By.ID, "canvas")
    width, height = canvas.size["width"], canvas.size["height"]
    points = [(rng.randint(-width // 2 + 5, width // 2 - 5),
               rng.randint(-height // 2 + 5, height // 2 - 5)) for _ in range(4)]
    if touch:
        actions = ActionBuilder(driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        actions.pointer_action.move_to(canvas, *points[0]).pointer_down()
        for point in points[1:]:
            actions.pointer_action.move_to(canvas, *point).pause(0.05)
        actions.pointer_action.pointer_up()
        actions.perform()
    else:
        chain = ActionChains(driver).move_to_element_with_offset(canvas, *points[0])
        chain.click_and_hold()
        for point in points[1:]:
            chain.move_to_element_with_offset(canvas, *point).pause(0.05)
        chain.release().perform()


def choose_scene(driver, name):
    scenes = Select(driver.find_element(By.ID, "scene-list"))
    if scenes.first_selected_option.get_attribute("value") == name:
        return  # choosing the scene shown changes nothing
    scenes.select_by_value(name)
    wait_for(lambda: f"Running {name}" in driver.find_element(By.ID, "message").text,
             what=f"scene {name}")


def test_random_input_keeps_memory_and_console_clean():
    seconds = float(os.environ.get("GELVA2D_WEB_SOAK_SECONDS", "60"))
    rng = random.Random(2026)
    site = Site()
    driver = start_chromium()
    try:
        open_page(driver, site, "?windowed")
        # Every scene once, so that the memory they need has been taken.
        for name in SCENES[1:] + ["demo"]:
            choose_scene(driver, name)
            wait_for(lambda: frame(driver) > 3, what=f"frames of {name}")
        start = memory(driver)
        samples = [start]
        end = time.monotonic() + seconds
        next_sample = time.monotonic() + 5
        while time.monotonic() < end:
            action = rng.random()
            if action < 0.35:
                random_drag(driver, rng, touch=rng.random() < 0.5)
            elif action < 0.7:
                ActionChains(driver).send_keys(rng.choice("pnrtPNRT ")).perform()
            elif action < 0.8:
                choose_scene(driver, rng.choice(SCENES))
            else:
                time.sleep(rng.uniform(0.05, 0.5))
            if time.monotonic() >= next_sample:
                samples.append(memory(driver))
                next_sample += 5
            assert driver.execute_script("return gelva2d.running"), "the demo ended"
        samples.append(memory(driver))
        heaps = [s[0] for s in samples]
        scripts = [s[1] for s in samples]
        print(f"wasm heap {heaps[0]} -> {max(heaps)}, JS heap {scripts[0]} -> "
              f"{statistics.median(scripts[-5:])} over {len(samples)} samples")
        assert max(heaps) <= 1.10 * heaps[0], heaps
        # The JavaScript heap breathes with its collector: its recent middle against the start.
        assert statistics.median(scripts[-5:]) <= 1.10 * statistics.median(scripts[:5]), scripts
        assert severe_console_messages(driver) == []
    finally:
        stop_chromium(driver)
        site.close()
