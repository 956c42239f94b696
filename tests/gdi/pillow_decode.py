#!/usr/bin/python3
"""Decodes the corpus files marked "pillow" in manifest.txt with Pillow, an independent BMP
decoder, and writes NAME.pillow in the format of NAME.expected."""

import struct
import sys
from pathlib import Path

from PIL import Image

corpus = Path(sys.argv[1])
for line in (corpus / "manifest.txt").read_text().split("\n"):
    if not line.strip():
        continue
    name, checker = line.split()
    if checker != "pillow":
        continue
    with Image.open(corpus / f"{name}.bmp") as image:
        picture = image.convert("RGB")
        width, height = picture.size
        raw = bytearray(struct.pack("<ii", width, height))
        for r, g, b in picture.getdata():
            raw += struct.pack("<I", (r << 16) | (g << 8) | b)
    (corpus / f"{name}.pillow").write_bytes(bytes(raw))
