#!/usr/bin/env python3
"""Writes the game's cursor files into data/WinCursors/.

Each cursor is drawn here as 32 x 32 pixels and stored as a Windows cursor
file holding one 32-bit bitmap with alpha and its mask. Run from the top of
the tree after changing a design:
    scripts/make-cursors.py
"""
import math
import os
import struct

SIZE = 32
CLEAR, BLACK, WHITE = (0, 0, 0, 0), (0, 0, 0, 255), (255, 255, 255, 255)


def arrow():
    """A pointer arrow: white, outlined in black, its tip at (1, 1)."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    for y in range(20):
        for x in range(y // 2 + y // 4 + 1):
            pixels[y + 1][x + 1] = WHITE
    for y in range(12, 22):
        for x in range(5 + (y - 12) // 3, 9 + (y - 12) // 3):
            pixels[y + 1][x + 1] = WHITE
    return outline(pixels), (1, 1)


def crosshair():
    """Four black-edged white strokes around an open centre."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    c = 15
    for d in range(4, 13):
        for p in (c - d, c + d):
            pixels[c][p] = WHITE
            pixels[p][c] = WHITE
    pixels[c][c] = WHITE
    return outline(pixels), (c, c)


def ring():
    """A ring with a centre dot, for looking through the kill camera."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    c = 15
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - c, y - c)
            if 9.5 <= r <= 11.5 or r <= 1.0:
                pixels[y][x] = WHITE
    return outline(pixels), (c, c)


def slider():
    """A double arrow pointing left and right."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    c = 15
    for x in range(4, 27):
        for y in range(c - 1, c + 2):
            pixels[y][x] = WHITE
    for d in range(6):
        for y in range(c - d, c + d + 1):
            pixels[y][2 + d] = WHITE
            pixels[y][28 - d] = WHITE
    return outline(pixels), (c, c)


def aim():
    """A crosshair inside a ring, for aiming."""
    pixels, hotspot = crosshair()
    pixels = [[CLEAR if p == BLACK else p for p in row] for row in pixels]
    c = 15
    for y in range(SIZE):
        for x in range(SIZE):
            if 7.5 <= math.hypot(x - c, y - c) <= 8.5:
                pixels[y][x] = WHITE
    return outline(pixels), hotspot


def check():
    """A tick mark, for checking a line of sight."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    for d in range(7):
        for w in range(3):
            pixels[15 + d + w - 1][6 + d] = WHITE
    for d in range(14):
        for w in range(3):
            pixels[21 - d + w - 1][12 + d] = WHITE
    return outline(pixels), (15, 15)


def sweep():
    """An open arc with a centre dot, for sweeping a sector."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    c = 15
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - c, y - c)
            a = math.degrees(math.atan2(c - y, x - c))
            if (10.0 <= r <= 12.0 and 30 <= a <= 150) or r <= 1.5:
                pixels[y][x] = WHITE
    return outline(pixels), (c, c)


def focus():
    """Four corner brackets around the centre, for focusing the view."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    lo, hi = 5, 25
    for d in range(6):
        for (x, y) in ((lo + d, lo), (lo, lo + d), (hi - d, lo), (hi, lo + d),
                       (lo + d, hi), (lo, hi - d), (hi - d, hi), (hi, hi - d)):
            pixels[y][x] = WHITE
    pixels[15][15] = WHITE
    return outline(pixels), (15, 15)


def outline(pixels):
    """Puts a black pixel next to every white one that borders a clear one."""
    out = [row[:] for row in pixels]
    for y in range(SIZE):
        for x in range(SIZE):
            if pixels[y][x] != CLEAR:
                continue
            near = [pixels[j][i] for j in range(y - 1, y + 2) for i in range(x - 1, x + 2)
                    if 0 <= j < SIZE and 0 <= i < SIZE]
            if WHITE in near:
                out[y][x] = BLACK
    return out


def cursor_file(pixels, hotspot):
    """The cursor file of one 32-bit bitmap with its mask."""
    colours = b"".join(struct.pack("<BBBB", b, g, r, a)
                       for row in reversed(pixels) for (r, g, b, a) in row)
    mask = b"".join(
        struct.pack(">I", sum(1 << (31 - x) for x in range(SIZE) if row[x][3] == 0))
        for row in reversed(pixels))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0,
                         len(colours) + len(mask), 0, 0, 0, 0)
    image = header + colours + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(image),
                        len(directory) + 16)
    return directory + entry + image


def main():
    folder = os.path.join("data", "WinCursors")
    os.makedirs(folder, exist_ok=True)
    for name, draw in (("MousePointer", arrow), ("CrossHair", crosshair), ("KillCam", ring),
                       ("SlideCursor", slider), ("Aim", aim), ("Check", check),
                       ("Sweep", sweep), ("Focus", focus)):
        pixels, hotspot = draw()
        with open(os.path.join(folder, name + ".cur"), "wb") as f:
            f.write(cursor_file(pixels, hotspot))


if __name__ == "__main__":
    main()
