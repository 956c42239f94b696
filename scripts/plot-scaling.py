#!/usr/bin/env python3
"""Draws time per frame against body count, log-log, from one `make bench` run.

    scripts/plot-scaling.py BENCH_DIR OUTPUT.png

BENCH_DIR holds bench-scale.json (and bench-frame.json, when the demo frame was measured), as
scripts/run-benchmarks.sh writes them. One line per thread count for the whole frame, dashed ones
for the collision pass and the steps apart, the real-time line at 90 frames a second (a frame of
0.01111 s of world time each 0.01111 s), and the demo's drawn frame of 1,000 bodies as a point.
"""

import json
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def runs(path):
    """(name, bodies, threads, milliseconds per iteration) of each benchmark in PATH."""
    data = json.loads(Path(path).read_text())
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        parts = b["name"].split("/")
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        bodies = b.get("bodies")
        threads = b.get("scene threads")
        yield parts[0], bodies, threads, b["real_time"] * unit


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    bench_dir, output = Path(sys.argv[1]), Path(sys.argv[2])
    series = {}
    for name, bodies, threads, ms in runs(bench_dir / "bench-scale.json"):
        if bodies is None:
            continue
        series.setdefault((name, int(threads)), []).append((bodies, ms))

    fig, ax = plt.subplots(figsize=(8, 5.5), dpi=100)
    styles = {"BM_PileFrame": ("-", "o", "frame"),
              "BM_PileCollisionPass": ("--", "s", "collision pass"),
              "BM_PileSteps": (":", "^", "steps")}
    colours = {}
    for (name, threads), points in sorted(series.items()):
        if name not in styles:
            continue
        line, marker, what = styles[name]
        points.sort()
        colour = colours.setdefault(threads, f"C{len(colours)}")
        label = f"{what}, {threads} thread{'s' if threads != 1 else ''}"
        ax.plot([p[0] for p in points], [p[1] for p in points], line, marker=marker,
                color=colour, label=label)
    ax.axhline(11.11, color="grey", linewidth=1)
    ax.text(2000, 11.11 * 1.1, "real time: 90 frames a second", color="grey", ha="center")

    frame_json = bench_dir / "bench-frame.json"
    if frame_json.exists():
        for name, bodies, threads, ms in runs(frame_json):
            if name == "BM_DemoFramePile1000" and bodies:
                ax.plot([bodies], [ms], "*", markersize=12, color="black",
                        label="demo frame drawn on a virtual X server")

    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xlabel("bodies of 32 ring points in a settled pile")
    ax.set_ylabel("milliseconds per frame")
    ax.set_title("Time per frame against bodies")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend(fontsize=8, loc="lower right")
    fig.tight_layout()
    fig.savefig(output)
    print(f"plot-scaling: {output}")


if __name__ == "__main__":
    main()
