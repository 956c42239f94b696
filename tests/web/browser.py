"""The page in a real browser for the web tests: the site served on this machine, headless Chromium
(with its software WebGL) driven through chromedriver, and what the tests ask of the page."""

import functools
import http.server
import io
import os
import shutil
import tempfile
import threading
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

SITE = Path(os.environ["GELVA2D_WEB_BUILD"]) / "site"
# Large enough that the 800 x 600 canvas shows at its own size below the page's bar.
WINDOW = (1100, 900)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Site:
    """The site folder served on 127.0.0.1 from a thread, on a free port."""

    def __init__(self):
        if not (SITE / "index.html").is_file():
            raise RuntimeError(f"no site in {SITE}: make web builds it")
        handler = functools.partial(QuietHandler, directory=str(SITE))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def start_chromium(window=WINDOW):
    options = Options()
    profile = tempfile.mkdtemp(prefix="gelva2d-chromium-")
    # Software WebGL (SwiftShader), and none of the background connections a closed network
    # refuses.
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     f"--window-size={window[0]},{window[1]}", f"--user-data-dir={profile}"]:
        options.add_argument(argument)
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or
                                              "/usr/bin/chromedriver"), options=options)
    driver.profile_folder = profile
    return driver


def stop_chromium(driver):
    driver.quit()
    shutil.rmtree(driver.profile_folder, ignore_errors=True)


def wait_for(condition, timeout=30.0, what="the page"):
    """Polls CONDITION until it gives something true; that value."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"{what}: not so after {timeout} s")
        time.sleep(0.05)


def frame(driver):
    return driver.execute_script("return window.gelva2d ? gelva2d.frame : 0")


def open_page(driver, site, query=""):
    """Loads the page with QUERY and waits until the demo draws (the question answered by the
    query)."""
    driver.get(site.address + query)
    wait_for(lambda: frame(driver) >= 1, what=f"frames of {query}")


def open_paused_at(driver, site, query, frames):
    """Loads the page to run exactly FRAMES frames and waits until it has paused there."""
    driver.get(f"{site.address}{query}&frames={frames}")
    wait_for(lambda: driver.execute_script("return gelva2d.paused") and frame(driver) == frames,
             timeout=60, what=f"the pause at frame {frames}")


def severe_console_messages(driver):
    return [entry["message"] for entry in driver.get_log("browser")
            if entry["level"] == "SEVERE"]


def canvas_picture(driver):
    """What the page shows of the canvas, as a Pillow image."""
    from PIL import Image
    canvas = driver.find_element(By.ID, "canvas")
    return Image.open(io.BytesIO(canvas.screenshot_as_png)).convert("RGB")


def page_message(driver):
    return driver.find_element(By.ID, "message").text


def csv_rows(csv):
    """{body: [(x, y), ...]} of a CSV of one frame."""
    bodies = {}
    for line in csv.splitlines()[1:]:
        _, body, _, x, y, _, _ = line.split(",")
        bodies.setdefault(int(body), []).append((float(x), float(y)))
    return bodies
