#!/usr/bin/python3
"""Writes a corpus of small BMP files, one per variant the picture loader accepts, with the
pixels each one is meant to show.

For every NAME.bmp it writes NAME.expected: width and height as two little-endian 32-bit
numbers, then width * height pixels, top row first, each 0x00RRGGBB as a little-endian 32-bit
number. manifest.txt lists one file a line: NAME and "pillow" or "own" -- whether the picture is
to be checked against Pillow too. "own" pictures are checked against the intended pixels only:
Pillow 9.4 misreads run-length moves, odd 4-bit literal blocks and an end of line at the start of
a row, and knows only a few bit-field layouts.
"""

import random
import struct
import sys
from pathlib import Path

rng = random.Random(20261212)


def palette(count):
    return [(rng.randrange(256), rng.randrange(256), rng.randrange(256)) for _ in range(count)]


def random_indices(width, height, colors):
    return [[rng.randrange(colors) for _ in range(width)] for _ in range(height)]


def stride(width, bits):
    return (width * bits + 31) // 32 * 4


def pack_row(values, bits):
    """Packs one row of indices (bits <= 8) or of raw pixel values, padded to 4 bytes."""
    out = bytearray()
    if bits < 8:
        per = 8 // bits
        for i in range(0, len(values), per):
            byte = 0
            for j, v in enumerate(values[i:i + per]):
                byte |= v << (8 - bits * (j + 1))
            out.append(byte)
    elif bits == 8:
        out.extend(values)
    elif bits == 16:
        for v in values:
            out += struct.pack("<H", v)
    elif bits == 24:
        for v in values:
            out += bytes((v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF))
    elif bits == 32:
        for v in values:
            out += struct.pack("<I", v)
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def info_header(size, width, height, bits, compression=0, colors_used=0, masks=None,
                image_size=0):
    if size == 12:
        return struct.pack("<IHHHH", 12, width, height, 1, bits)
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression,
                         image_size, 2835, 2835, colors_used, 0)
    if size > 40:
        m = masks or (0, 0, 0)
        header += struct.pack("<IIII", m[0], m[1], m[2], 0)
        header += b"\0" * (size - len(header))
    return header


def bmp_file(header, extra, data):
    """File header + info header + masks or colour table + pixel data."""
    offset = 14 + len(header) + len(extra)
    return struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset) + header + extra + data


def table_bytes(colors, entry):
    if entry == 3:
        return b"".join(bytes((b, g, r)) for r, g, b in colors)
    return b"".join(bytes((b, g, r, 0)) for r, g, b in colors)


def rgb(c):
    return (c[0] << 16) | (c[1] << 8) | c[2]


def indexed(width, height, bits, header_size=40, top_down=False, colors_used=0):
    colors = palette(colors_used or (1 << bits))
    rows = random_indices(width, height, len(colors))
    stored = rows if top_down else rows[::-1]
    data = b"".join(pack_row(r, bits) for r in stored)
    header = info_header(header_size, width, -height if top_down else height, bits,
                         colors_used=colors_used)
    entry = 3 if header_size == 12 else 4
    expected = [[rgb(colors[i]) for i in r] for r in rows]
    return bmp_file(header, table_bytes(colors, entry), data), expected


def direct(width, height, bits, header_size=40, top_down=False, masks=None):
    """16, 24 or 32 bits per pixel; `masks` (red, green, blue) makes a bit-field picture."""
    rows = []
    expected = []
    for _ in range(height):
        row, shown = [], []
        for _ in range(width):
            if masks is None and bits == 16:
                masks_used = (0x7C00, 0x03E0, 0x001F)
            elif masks is None:
                masks_used = (0xFF0000, 0x00FF00, 0x0000FF)
            else:
                masks_used = masks
            value = rng.randrange(1 << bits)
            if bits == 24:
                masks_used = (0xFF0000, 0x00FF00, 0x0000FF)
            channels = []
            for mask in masks_used:
                shift = (mask & -mask).bit_length() - 1
                top = mask >> shift
                channels.append(((value & mask) >> shift) * 255 // top)
            row.append(value)
            shown.append((channels[0] << 16) | (channels[1] << 8) | channels[2])
        rows.append(row)
        expected.append(shown)
    stored = rows if top_down else rows[::-1]
    data = b"".join(pack_row(r, bits) for r in stored)
    compression = 3 if masks else 0
    header = info_header(header_size, width, -height if top_down else height, bits, compression,
                         masks=masks)
    extra = struct.pack("<III", *masks) if masks and header_size == 40 else b""
    return bmp_file(header, extra, data), expected


def run_length(width, height, four_bits, moves, odd_literals):
    """A run-length picture made of runs, literal blocks, line ends and (with `moves`) moves
    over pixels of index 0. The last line ends with an end-of-line code, then end-of-picture."""
    colors = palette(16 if four_bits else 40)
    rows = [[0] * width for _ in range(height)]
    out = bytearray()
    x = y = 0  # y counts from the bottom
    while y < height:
        left = width - x
        choice = rng.randrange(4 if moves else 3)
        if left == 0 or (choice == 3 and y == height - 1 and x > 0):
            out += b"\0\0"
            x, y = 0, y + 1
            continue
        if choice == 0:  # an encoded run
            n = rng.randrange(1, min(left, 255) + 1)
            if four_bits:
                a, b = rng.randrange(16), rng.randrange(16)
                out += bytes((n, (a << 4) | b))
                for i in range(n):
                    rows[y][x + i] = a if i % 2 == 0 else b
            else:
                v = rng.randrange(len(colors))
                out += bytes((n, v))
                for i in range(n):
                    rows[y][x + i] = v
            x += n
        elif choice == 1:  # a literal block of 3 or more pixels
            if left < 3:
                continue
            n = rng.randrange(3, min(left, 255) + 1)
            if four_bits and not odd_literals and n % 2:
                n -= 1
                if n < 3:
                    continue
            values = [rng.randrange(len(colors)) for _ in range(n)]
            out += bytes((0, n))
            if four_bits:
                packed = bytearray()
                for i in range(0, n, 2):
                    hi = values[i]
                    lo = values[i + 1] if i + 1 < n else 0
                    packed.append((hi << 4) | lo)
            else:
                packed = bytearray(values)
            if len(packed) % 2:
                packed.append(0)
            out += packed
            for i, v in enumerate(values):
                rows[y][x + i] = v
            x += n
        elif choice == 2:  # end of line: the rest of the row keeps index 0
            if x == 0 and not moves:
                continue  # Pillow 9.4 reads an end of line at a row's start as nothing
            out += b"\0\0"
            x, y = 0, y + 1
        else:  # a move right and up over index-0 pixels
            dx = rng.randrange(0, min(left, 255) + 1)
            dy = rng.randrange(0, min(2, height - 1 - y) + 1)
            if dy > 0 and x + dx == width:
                dx -= 1
            out += bytes((0, 2, dx, dy))
            x, y = x + dx, y + dy
    out += b"\0\1"
    header = info_header(40, width, height, 4 if four_bits else 8, 2 if four_bits else 1,
                         colors_used=len(colors), image_size=len(out))
    expected = [[rgb(colors[i]) for i in row] for row in rows[::-1]]
    return bmp_file(header, table_bytes(colors, 4), bytes(out)), expected


def variants():
    for bits in (1, 4, 8, 24):
        yield f"core_{bits}bpp", indexed(7, 5, bits, 12) if bits <= 8 else None, "pillow"
    for bits in (1, 4, 8):
        for width in (1, 5, 13, 33):
            yield f"info40_{bits}bpp_w{width}", indexed(width, 4, bits), "pillow"
        yield f"info40_{bits}bpp_topdown", indexed(9, 6, bits, top_down=True), "pillow"
    yield "info40_8bpp_short_table", indexed(11, 5, 8, colors_used=12), "pillow"
    yield "info40_4bpp_short_table", indexed(11, 5, 4, colors_used=5), "pillow"
    yield "info40_1bpp_one_color", indexed(10, 3, 1, colors_used=1), "pillow"
    for bits in (16, 24, 32):
        for width in (1, 3, 7):
            yield f"info40_{bits}bpp_w{width}", direct(width, 4, bits), "pillow"
        yield f"info40_{bits}bpp_topdown", direct(6, 5, bits, top_down=True), "pillow"
    yield "bitfields16_565", direct(9, 4, 16, masks=(0xF800, 0x07E0, 0x001F)), "pillow"
    yield "bitfields16_555", direct(9, 4, 16, masks=(0x7C00, 0x03E0, 0x001F)), "pillow"
    yield "bitfields16_565_topdown", direct(5, 3, 16, top_down=True,
                                            masks=(0xF800, 0x07E0, 0x001F)), "pillow"
    yield "bitfields32", direct(7, 4, 32, masks=(0xFF0000, 0x00FF00, 0x0000FF)), "pillow"
    yield "bitfields32_xbgr", direct(7, 4, 32, masks=(0xFF000000, 0xFF0000, 0xFF00)), "pillow"
    yield "bitfields32_rgb_order", direct(7, 4, 32, masks=(0x0000FF, 0x00FF00, 0xFF0000)), "own"
    yield "bitfields16_444", direct(6, 3, 16, masks=(0x0F00, 0x00F0, 0x000F)), "own"
    for size in (108, 124):
        yield f"info{size}_8bpp", indexed(9, 4, 8, size), "pillow"
        yield f"info{size}_24bpp", direct(9, 4, 24, size), "pillow"
        yield f"info{size}_24bpp_topdown", direct(9, 4, 24, size, top_down=True), "pillow"
        yield f"info{size}_bitfields32", direct(5, 4, 32, size,
                                                masks=(0xFF0000, 0x00FF00, 0x0000FF)), "pillow"
        yield f"info{size}_bitfields16", direct(5, 4, 16, size,
                                                masks=(0xF800, 0x07E0, 0x001F)), "pillow"
    for i, (w, h) in enumerate(((16, 8), (37, 5), (300, 3))):
        yield f"rle8_{i}", run_length(w, h, False, False, False), "pillow"
        yield f"rle4_{i}", run_length(w, h, True, False, False), "pillow"
        yield f"rle8_moves_{i}", run_length(w, h, False, True, False), "own"
        yield f"rle4_moves_odd_{i}", run_length(w, h, True, True, True), "own"


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    lines = []
    for name, made, checker in variants():
        if made is None:  # a core header picture with 24 bits per pixel
            made = direct(7, 5, 24, 12)
        data, expected = made
        (out / f"{name}.bmp").write_bytes(data)
        h, w = len(expected), len(expected[0])
        raw = struct.pack("<ii", w, h) + b"".join(
            struct.pack("<I", p) for row in expected for p in row)
        (out / f"{name}.expected").write_bytes(raw)
        lines.append(f"{name} {checker}")
    (out / "manifest.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
