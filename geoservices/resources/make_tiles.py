#!/usr/bin/env python3
"""Writes NullTile.png and ErrorTile.png beside this script: 256 x 256 RGBA tiles, transparent
with a one-pixel grey border at half opacity; the error tile adds a red question mark outlined
in white. Run it again after changing the artwork and commit both images."""
import os
import struct
import zlib

SIZE = 256
BORDER = (99, 99, 99, 128)
RED = (220, 20, 20, 255)
WHITE = (255, 255, 255, 255)
GLYPH = [
    "..#####..",
    ".##...##.",
    "##.....##",
    "......##.",
    ".....##..",
    "....##...",
    "...##....",
    "...##....",
    ".........",
    "...##....",
    "...##....",
]
SCALE = 10
OUTLINE = 3


def blank():
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        pixels[0][i] = pixels[SIZE - 1][i] = pixels[i][0] = pixels[i][SIZE - 1] = BORDER
    return pixels


def question_mark(pixels):
    width, height = len(GLYPH[0]) * SCALE, len(GLYPH) * SCALE
    left, top = (SIZE - width) // 2, (SIZE - height) // 2
    mark = set()
    for gy, line in enumerate(GLYPH):
        for gx, cell in enumerate(line):
            if cell == "#":
                for y in range(SCALE):
                    for x in range(SCALE):
                        mark.add((left + gx * SCALE + x, top + gy * SCALE + y))
    for x, y in mark:
        for dy in range(-OUTLINE, OUTLINE + 1):
            for dx in range(-OUTLINE, OUTLINE + 1):
                pixels[y + dy][x + dx] = WHITE
    for x, y in mark:
        pixels[y][x] = RED


def write_png(path, pixels):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "NullTile.png"), blank())
    error = blank()
    question_mark(error)
    write_png(os.path.join(here, "ErrorTile.png"), error)


if __name__ == "__main__":
    main()
