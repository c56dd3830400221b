#!/usr/bin/env python3
"""Draws the plug-in's images: the ten animation frames of the progress
dialog and the program icon of the About dialog.

A ring of ten dots on a transparent 2:1 canvas (the dialog scales the
picture to the width of its frame rectangle, which is about twice as wide as
it is high); in frame n the dot at position n is the brightest and the three
before it fade out behind it, so that the frames played in order turn the
ring clockwise.  Written with zlib alone, since the build machines carry no
imaging library.

The icon is two overlapping regions, the second holding an island: what the
program measures.

    tools/make_resource_images.py resources
"""
import math
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT = 100, 50
DOTS = 10
RING_RADIUS = 17.0
DOT_RADIUS = 3.6
SAMPLES = 4
HEAD = (0x1E, 0x6F, 0xD9)
TAIL = (0x9C, 0xB8, 0xE0)
FADE = 4


def dot_colour(offset):
    """Colour and opacity of a dot `offset` places behind the head."""
    if offset == 0:
        return HEAD, 1.0
    if offset < FADE:
        t = offset / FADE
        return tuple(round(h + (l - h) * t) for h, l in zip(HEAD, TAIL)), 1.0 - 0.45 * t
    return TAIL, 0.4


def frame_pixels(frame):
    centres = []
    for i in range(DOTS):
        angle = -math.pi / 2 + 2 * math.pi * i / DOTS
        centres.append((WIDTH / 2 + RING_RADIUS * math.cos(angle), HEIGHT / 2 + RING_RADIUS * math.sin(angle),
                        dot_colour((frame - i) % DOTS)))
    rows = []
    for y in range(HEIGHT):
        row = bytearray([0])
        for x in range(WIDTH):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    for cx, cy, (colour, alpha) in centres:
                        if (px - cx) ** 2 + (py - cy) ** 2 <= DOT_RADIUS ** 2:
                            r += colour[0] * alpha
                            g += colour[1] * alpha
                            b += colour[2] * alpha
                            a += alpha
                            break
            n = SAMPLES * SAMPLES
            if a > 0:
                row += bytes([round(r / a), round(g / a), round(b / a), round(255 * a / n)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(pixels):
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9))
            + chunk(b"IEND", b""))


def icon_colour(x, y):
    """BGRA of the icon pixel whose centre is at (x, y) in a unit square."""
    if 0.08 <= x <= 0.62 and 0.08 <= y <= 0.62:
        return (0xD9, 0x6F, 0x1E, 0xFF)
    if 0.38 <= x <= 0.92 and 0.38 <= y <= 0.92:
        if 0.56 <= x <= 0.76 and 0.56 <= y <= 0.76:
            return (0, 0, 0, 0)
        return (0x3C, 0xB4, 0x4A, 0xFF)
    return (0, 0, 0, 0)


def icon_image(size):
    """One icon image: a 32-bit bottom-up DIB with its (all clear) AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in range(size - 1, -1, -1):
        for col in range(size):
            pixels += bytes(icon_colour((col + 0.5) / size, (row + 0.5) / size))
    mask_row = ((size + 31) // 32) * 4
    return header + bytes(pixels) + bytes(mask_row * size)


def icon(sizes=(16, 32, 48)):
    images = [icon_image(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "resources")
    (out / "progress").mkdir(parents=True, exist_ok=True)
    for frame in range(DOTS):
        (out / "progress" / f"frame{frame}.png").write_bytes(png(frame_pixels(frame)))
    (out / "Zonimax.ico").write_bytes(icon())


if __name__ == "__main__":
    main()
