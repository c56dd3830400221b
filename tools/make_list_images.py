#!/usr/bin/env python3
"""Draws the list control's resources: the strip of twelve 16 x 16 header and
cell images on magenta (transparent), and the two cursors, one over a header
divider and one over a link cell.

Images, left to right: 0 an upward grey triangle, 1 a downward grey triangle,
2 an empty check box, 3 a box with a blue tick, 4 one with a green tick, 5 one
with a red cross, 6 a padlock, 7 a paper clip, 8 and 9 a ticked and a crossed
black square, 10 a hatched square, 11 a shaded square.  Written with the
standard library alone.

    tools/make_list_images.py resources
"""
import struct
import sys
from pathlib import Path

SIZE = 16
COUNT = 12
MAGENTA = (255, 0, 255)
GREY = (128, 128, 128)
DARK = (64, 64, 64)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BLUE = (0, 64, 220)
GREEN = (0, 150, 40)
RED = (210, 20, 20)
GOLD = (200, 160, 40)


def box(put, x0, y0, x1, y1, frame, fill):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge or fill is not None:
                put(x, y, frame if edge else fill)


def tick(put, colour):
    for x, y in [(4, 8), (5, 9), (6, 10), (7, 9), (8, 8), (9, 7), (10, 6), (11, 5)]:
        put(x, y, colour)
        put(x, y - 1, colour)


def cross(put, colour):
    for i in range(4, 12):
        put(i, i, colour)
        put(15 - i, i, colour)
        put(i + 1, i, colour)
        put(14 - i, i, colour)


def image(n):
    pixels = [[MAGENTA] * SIZE for _ in range(SIZE)]

    def put(x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            pixels[y][x] = colour

    if n in (0, 1):
        for row in range(5):
            y = 5 + row if n == 0 else 10 - row
            for x in range(8 - row, 8 + row + 1):
                put(x, y, GREY)
    elif n in (2, 3, 4, 5):
        box(put, 2, 2, 13, 13, DARK, WHITE)
        if n == 3:
            tick(put, BLUE)
        elif n == 4:
            tick(put, GREEN)
        elif n == 5:
            cross(put, RED)
    elif n == 6:
        box(put, 3, 7, 12, 14, DARK, GOLD)
        for y in range(2, 7):
            put(5, y, DARK)
            put(10, y, DARK)
        for x in range(5, 11):
            put(x, 2, DARK)
        put(7, 10, DARK)
        put(8, 10, DARK)
        put(7, 11, DARK)
        put(8, 11, DARK)
    elif n == 7:
        for y in range(3, 14):
            put(5, y, GREY)
            put(10, y, GREY)
        for y in range(5, 12):
            put(8, y, GREY)
        for x in range(5, 11):
            put(x, 2, GREY)
            put(x, 14, GREY)
        put(7, 12, GREY)
    elif n in (8, 9):
        box(put, 2, 2, 13, 13, BLACK, BLACK)
        if n == 8:
            tick(put, WHITE)
        else:
            cross(put, WHITE)
    elif n == 10:
        box(put, 2, 2, 13, 13, DARK, WHITE)
        for y in range(3, 13):
            for x in range(3, 13):
                if (x + y) % 4 == 0:
                    put(x, y, DARK)
    elif n == 11:
        for y in range(2, 14):
            for x in range(2, 14):
                shade = 70 + (x + y) * 6
                put(x, y, (shade, shade, min(255, shade + 30)))
        box(put, 2, 2, 13, 13, DARK, None)
    return pixels


def strip_bmp():
    width = SIZE * COUNT
    images = [image(n) for n in range(COUNT)]
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(SIZE)):
        row = bytearray()
        for n in range(COUNT):
            for x in range(SIZE):
                r, g, b = images[n][y][x]
                row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    return file_header + header + bytes(data)


def cursor(shape, hotspot):
    """A 32 x 32 monochrome cursor; shape maps (x, y) to 'b', 'w' or None."""
    xor_rows, and_rows = [], []
    for y in reversed(range(32)):
        xor_bits = and_bits = 0
        for x in range(32):
            pixel = shape(x, y)
            xor_bits = (xor_bits << 1) | (1 if pixel == "w" else 0)
            and_bits = (and_bits << 1) | (1 if pixel is None else 0)
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    body = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, hotspot[0], hotspot[1], len(body), 6 + 16)
    return directory + entry + body


def divider(x, y):
    # Two bars with arrows out to the left and the right.
    if 8 <= y <= 23 and x in (14, 17):
        return "b"
    if 8 <= y <= 23 and x in (13, 15, 16, 18):
        return "w"
    for tip, direction in ((4, 1), (27, -1)):
        d = (x - tip) * direction
        if 0 <= d <= 5 and abs(y - 15.5) <= d + 0.5:
            return "b" if abs(y - 15.5) < d or d == 5 else "w"
        if 5 < d < 9 and 14 <= y <= 17:
            return "b" if y in (15, 16) else "w"
    return None


def hand(x, y):
    # A pointing finger over a palm.
    if 9 <= x <= 12 and 2 <= y <= 14:
        return "w" if 10 <= x <= 11 and y >= 3 else "b"
    if 6 <= x <= 21 and 13 <= y <= 26:
        inside = 7 <= x <= 20 and 14 <= y <= 25
        knuckle = y == 13 and x in (13, 16, 19)
        return "b" if not inside or knuckle else "w"
    return None


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "resources")
    (out / "ListImages.bmp").write_bytes(strip_bmp())
    (out / "DividerCursor.cur").write_bytes(cursor(divider, (15, 15)))
    (out / "LinkCursor.cur").write_bytes(cursor(hand, (10, 2)))


if __name__ == "__main__":
    main()
