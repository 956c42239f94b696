"""The browser build's figures, from one run (make bench-web):

- gelva2d-sim.js under Node.js against the native gelva2d-sim on one thread, stepping the shipped
  1,000-body pile: time per frame (frames 101 to 600: the difference of a 600-frame and a
  100-frame run, so that starting either program does not count);
- the site's size;
- the page in headless Chromium: how soon the first frame is drawn after the page is asked for,
  and frames a second of the demo's world and of the 1,000-body pile, with real-time pacing (the
  page's default) and without (T), beside the browser's own display rate.

Results are printed and written as JSON to BUILD/bench/web.json.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))


def timed(command, env=None):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, env=env)
    return time.perf_counter() - start


def per_frame(program, scene, env=None, rounds=3):
    """Median seconds a frame over frames 101 to 600 of SCENE."""
    results = []
    for _ in range(rounds):
        long = timed(program + ["--scene", str(scene), "--frames", "600", "--every", "600"], env)
        short = timed(program + ["--scene", str(scene), "--frames", "100", "--every", "100"], env)
        results.append((long - short) / 500)
    return statistics.median(results)


def page_figures(site_address):
    from browser import frame, start_chromium, stop_chromium, wait_for
    from selenium.webdriver.common.action_chains import ActionChains

    figures = {}
    driver = start_chromium()
    try:
        driver.get(site_address + "?windowed")
        wait_for(lambda: driver.execute_script("return gelva2d.firstFrameTime"), timeout=30)
        figures["first_frame_ms"] = driver.execute_script("return gelva2d.firstFrameTime")
        # How often the browser shows a frame: requestAnimationFrame's rate.
        figures["display_rate"] = driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            let count = 0; const start = performance.now();
            const tick = () => { ++count;
              if (performance.now() - start < 3000) requestAnimationFrame(tick);
              else done(count * 1000 / (performance.now() - start)); };
            requestAnimationFrame(tick);""")

        def rate(seconds=5.0):
            time.sleep(1.0)
            first, start = frame(driver), time.perf_counter()
            time.sleep(seconds)
            return (frame(driver) - first) / (time.perf_counter() - start)

        for name, query in (("demo", "?windowed"), ("pile-1000", "?windowed&scene=pile-1000")):
            driver.get(site_address + query)
            wait_for(lambda: frame(driver) >= 1, timeout=60)
            figures[f"{name}_paced_fps"] = rate()
            ActionChains(driver).send_keys("t").perform()  # pacing off: as fast as it draws
            figures[f"{name}_unpaced_fps"] = rate()
    finally:
        stop_chromium(driver)
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--web-build", default="build-web")
    args = parser.parse_args()
    build, web_build = Path(args.build).resolve(), Path(args.web_build).resolve()
    os.environ["GELVA2D_WEB_BUILD"] = str(web_build)
    pile = ROOT / "scenes" / "pile-1000.toml"

    results = {}
    one_thread = dict(os.environ, GELVA2D_THREADS="1")
    results["native_ms_per_frame"] = 1000 * per_frame([str(build / "bin" / "gelva2d-sim")], pile,
                                                      one_thread)
    results["node_ms_per_frame"] = 1000 * per_frame(
        ["node", str(web_build / "bin" / "gelva2d-sim.js")], pile)
    results["node_over_native"] = results["node_ms_per_frame"] / results["native_ms_per_frame"]
    site = web_build / "site"
    results["site_bytes"] = sum(f.stat().st_size for f in site.rglob("*") if f.is_file())

    from browser import Site
    served = Site()
    try:
        results.update(page_figures(served.address))
    finally:
        served.close()

    for key, value in results.items():
        print(f"{key:24} {value:.3f}" if isinstance(value, float) else f"{key:24} {value}")
    out = build / "bench"
    out.mkdir(parents=True, exist_ok=True)
    (out / "web.json").write_text(json.dumps(results, indent=2) + "\n")


if __name__ == "__main__":
    main()
