#!/usr/bin/python3
"""Decodes the cursor corpus files that manifest.txt marks for Pillow, an independent decoder,
and writes NAME.pillow: for each picture Pillow reads, its index in the file's directory, 1 if
Pillow applied the mask or alpha (0 if it read the colour image alone), width and height, then
width * height pixels top row first, each 0xAARRGGBB (alpha 255 without a mask); all numbers
little-endian 32-bit.

Pillow 9.4 reads a .cur's largest picture (by the directory's bytes) as a bitmap, without its
mask and without PNG; an .ico's every picture with its mask or alpha applied. It cannot show
pixels that invert the screen, and it takes a 32-bit icon picture's alpha bytes even when all of
them are 0 (the mask then decides): such samples are marked "none".
"""

import io
import struct
import sys
from pathlib import Path

from PIL import CurImagePlugin, IcoImagePlugin


def record(index, masked, picture):
    width, height = picture.size
    raw = bytearray(struct.pack("<IIii", index, masked, width, height))
    for r, g, b, a in picture.getdata():
        raw += struct.pack("<I", (a << 24) | (r << 16) | (g << 8) | b)
    return bytes(raw)


def directory_offsets(data):
    count = struct.unpack_from("<H", data, 4)[0]
    return [struct.unpack_from("<I", data, 6 + 16 * i + 12)[0] for i in range(count)]


def pillow_largest_cursor(data):
    """The entry Pillow's cursor reader picks, by the same rule."""
    count = struct.unpack_from("<H", data, 4)[0]
    best = 0
    for i in range(1, count):
        entry = data[6 + 16 * i:6 + 16 * i + 2]
        chosen = data[6 + 16 * best:6 + 16 * best + 2]
        if entry[0] > chosen[0] and entry[1] > chosen[1]:
            best = i
    return best


corpus = Path(sys.argv[1])
for line in (corpus / "manifest.txt").read_text().splitlines():
    if not line.strip():
        continue
    name, extension, check = line.split()
    if check == "none":
        continue
    data = (corpus / f"{name}{extension}").read_bytes()
    out = b""
    if check == "colour":
        with CurImagePlugin.CurImageFile(io.BytesIO(data)) as image:
            out += record(pillow_largest_cursor(data), 0, image.convert("RGBA"))
    else:
        icon = IcoImagePlugin.IcoFile(io.BytesIO(data))
        offsets = directory_offsets(data)
        for i, entry in enumerate(icon.entry):
            out += record(offsets.index(entry["offset"]), 1, icon.frame(i).convert("RGBA"))
    (corpus / f"{name}.pillow").write_bytes(out)
