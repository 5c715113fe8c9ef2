#!/usr/bin/env python3
"""Draws the splash picture, the about picture and the missing-cover picture (PNG) to resources/pictures/."""
import math
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "pictures"


def write_png(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b) with channels in 0..1."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(max(0, min(255, int(c * 255 + 0.5))) for c in pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                     + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# Book spines standing on a shelf: (left, width, height, colour).
SPINES = [(400, 26, 150, (0.80, 0.36, 0.22)), (428, 20, 132, (0.93, 0.70, 0.27)), (450, 30, 162, (0.25, 0.55, 0.45)),
          (482, 22, 120, (0.86, 0.86, 0.80)), (506, 28, 156, (0.55, 0.25, 0.35)), (536, 18, 140, (0.30, 0.42, 0.70)),
          (556, 32, 170, (0.90, 0.50, 0.20))]
SHELF = 250


def splash(x, y):
    top, bottom = (0.07, 0.17, 0.33), (0.09, 0.42, 0.50)
    colour = mix(top, bottom, y / 287)
    # Two soft lights behind the title.
    for cx, cy, r, strength in ((140, 60, 260, 0.18), (330, 200, 200, 0.10)):
        d = math.hypot(x - cx, y - cy) / r
        if d < 1:
            colour = mix(colour, (1, 1, 1), strength * (1 - d) ** 2)
    for left, width, height, spine in SPINES:
        if left <= x < left + width and SHELF - height <= y < SHELF:
            shade = 0.75 + 0.25 * math.sin(math.pi * (x - left + 0.5) / width)
            band = SHELF - height + 14 <= y < SHELF - height + 20 or SHELF - 26 <= y < SHELF - 22
            colour = mix(tuple(c * shade for c in spine), (1, 1, 1), 0.35 if band else 0)
    if SHELF <= y < SHELF + 8 and 380 <= x < 610:
        colour = mix((0.35, 0.24, 0.15), (0.20, 0.13, 0.08), (y - SHELF) / 8)
    return colour


def about(x, y):
    size = 96
    background = mix((0.93, 0.95, 0.98), (0.80, 0.87, 0.95), y / (size - 1))
    # Three books lying on each other, each a rounded slab with a light page edge on the right.
    books = [(10, 62, 76, 18, (0.25, 0.42, 0.72)), (16, 44, 66, 18, (0.80, 0.36, 0.22)), (12, 26, 70, 18, (0.25, 0.55, 0.45))]
    colour = background
    for left, top, width, height, cover in books:
        if left <= x < left + width and top <= y < top + height:
            if x >= left + width - 8 and top + 3 <= y < top + height - 3:
                colour = (0.97, 0.95, 0.88) if (y - top) % 3 else (0.85, 0.82, 0.74)
            else:
                colour = mix(cover, (1, 1, 1), 0.25 if y < top + 4 else 0)
    return colour


def nocover(x, y):
    """A pale book cover with a darker spine and a frame, shown where a record has no cover picture."""
    paper, spine, line = (0.90, 0.90, 0.88), (0.62, 0.64, 0.68), (0.55, 0.56, 0.60)
    if x < 14:
        return spine
    if 24 <= x <= 165 and (y in (20, 21, 218, 219) or x in (24, 25, 164, 165)) and 20 <= y <= 219:
        return line
    if 44 <= x <= 145 and y in (60, 61, 76, 77, 92, 93):
        return line
    return mix(paper, (0.80, 0.80, 0.78), y / 240)


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    write_png(OUT / "splash.png", 641, 288, splash)
    write_png(OUT / "about.png", 96, 96, about)
    write_png(OUT / "nocover.png", 180, 240, nocover)
