#!/usr/bin/python3
"""The host window with the plug-in at work, as the user sees it.

A drawing with a fine grid (ten thousand regions, so that the progress
dialog stays up a moment) and a large empty room is opened in the host
program; a script runs ZONIMAX on everything and takes two pictures of the
screen where the main window is: one while the progress dialog is up, one
in the pick mode with the mouse resting in the room.  The pictures stay in
the work folder; pixel rules check what a user must see in them:

  progress.png  the progress dialog centred on the window (its face, with
                text), the drawing view around it (dark), the command line
                at the bottom (light, with text);
  pick.png      the room under the cursor highlighted (tinted yellow), the
                info window up-left of the cursor with its labels and values
                (face and text), the progress dialog gone.

The mouse really moves: the test must run alone on its display.

    window_look.py --runner WINE-RUN --host PROGRAM --plugin FILE --work DIR
"""
import argparse
import os
import struct
import subprocess
import sys
import zlib

import ezdxf

# The room lies at the right end, clear of the result window, which opens
# centred over the host window.
ROOM = (232.0, 10.0, 292.0, 90.0)
CURSOR = (262.0, 50.0)


def make_drawing(path):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (300, 0), (300, 100), (0, 100)], close=True)
    x1, y1, x2, y2 = ROOM
    msp.add_lwpolyline([(x1, y1), (x2, y1), (x2, y2), (x1, y2)], close=True)
    # 100 x 100 cells: ten thousand regions to compute.
    for i in range(101):
        msp.add_line((10 + 0.8 * i, 10), (10 + 0.8 * i, 90))
        msp.add_line((10, 10 + 0.8 * i), (90, 10 + 0.8 * i))
    doc.saveas(path)


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is no PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("unexpected PNG format %r" % (header,))
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def is_face(p):
    """A dialog's face: light and grey."""
    return min(p) > 180 and max(p) - min(p) < 24


def is_dark(p):
    return sum(p) < 240


def is_yellow(p):
    return p[0] > p[2] + 40 and p[1] > p[2] + 40


def share(rows, box, test):
    x1, y1, x2, y2 = box
    pixels = [rows[y][x] for y in range(y1, y2) for x in range(x1, x2)]
    return sum(1 for p in pixels if test(p)) / float(len(pixels))


def dialog_box(rows, cx, cy):
    """The box of dialog face around the centre of the picture, if it holds
    one at least 200 by 40 pixels large; else None."""
    if not is_face(rows[cy][cx]):
        return None
    x1 = x2 = cx
    while x1 > 0 and is_face(rows[cy][x1 - 1]):
        x1 -= 1
    while x2 + 1 < len(rows[cy]) and is_face(rows[cy][x2 + 1]):
        x2 += 1
    y1 = y2 = cy
    while y1 > 0 and is_face(rows[y1 - 1][cx]):
        y1 -= 1
    while y2 + 1 < len(rows) and is_face(rows[y2 + 1][cx]):
        y2 += 1
    if x2 - x1 < 200 or y2 - y1 < 40:
        return None
    return (x1, y1, x2 + 1, y2 + 1)


def check(name, condition, failures, detail=""):
    print(("ok   " if condition else "FAIL ") + name + (": " + detail if detail and not condition else ""))
    if not condition:
        failures.append(name)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    drawing = os.path.join(work, "look.dxf")
    make_drawing(drawing)
    progress, pick = os.path.join(work, "progress.png"), os.path.join(work, "pick.png")
    for old in (progress, pick):
        if os.path.exists(old):
            os.remove(old)
    title = "Zonimax stand-in host - " + drawing
    script = os.path.join(work, "look.script")
    with open(script, "w", encoding="utf-8") as out:
        out.write("\n".join([
            '.open "%s"' % drawing,
            "ZONIMAX",
            "ALL",
            "",
            ".wait-window ZONIMAX 60",
            ".pause 0.1",
            '.screenshot "%s" "%s" screen' % (title, progress),
            # The .move waits for the pick prompt, once the run is over (the
            # result window that comes then has the progress dialog's title).
            ".move %g,%g" % CURSOR,
            ".cursor %g,%g" % CURSOR,
            ".move %g,%g" % CURSOR,
            ".pause 1.5",
            '.screenshot "%s" "%s" screen' % (title, pick),
            "",
            ""]))
    done = subprocess.run([args.runner, os.path.basename(args.host), "--load", args.plugin, "--script", script],
                          cwd=os.path.dirname(args.host), capture_output=True, text=True, timeout=280)
    print(done.stdout + done.stderr)
    if done.returncode != 0:
        print("FAIL the host script ended with status %d" % done.returncode)
        return 1

    failures = []
    width, height, rows = read_png(progress)
    check("the picture is the whole main window", width >= 1000 and height >= 740, failures, "%dx%d" % (width, height))
    check("the drawing view is dark", share(rows, (20, 40, 120, 120), is_dark) > 0.9, failures)
    command_line = (10, height - 140, width - 40, height - 40)
    check("the command line is light", share(rows, command_line, is_face) > 0.6, failures)
    check("the command line has text", share(rows, command_line, is_dark) > 0.005, failures)
    centre = dialog_box(rows, width // 2, height // 2)
    check("the progress dialog is up, centred on the window", centre is not None, failures)
    if centre is not None:
        check("the progress dialog shows its status and time", share(rows, centre, is_dark) > 0.008, failures)

    width, height, rows = read_png(pick)
    check("the progress dialog is gone", dialog_box(rows, width // 2, height // 2) is None, failures)

    # The room's place on the screen, from its highlight in the right half.
    tinted = [(x, y) for y in range(0, height - 160, 2) for x in range(width // 2, width, 2) if is_yellow(rows[y][x])]
    check("the room under the cursor is highlighted", len(tinted) > 8000, failures, "%d tinted" % len(tinted))
    if not tinted:
        return 1
    rx1, rx2 = min(p[0] for p in tinted), max(p[0] for p in tinted)
    ry1, ry2 = min(p[1] for p in tinted), max(p[1] for p in tinted)
    x1, y1, x2, y2 = ROOM
    cursor_x = rx1 + (CURSOR[0] - x1) / (x2 - x1) * (rx2 - rx1)
    cursor_y = ry1 + (y2 - CURSOR[1]) / (y2 - y1) * (ry2 - ry1)
    face = [(x, y) for y in range(ry1, ry2) for x in range(rx1, rx2) if is_face(rows[y][x])]
    check("the info window is up in the room", len(face) > 2000, failures, "%d face pixels" % len(face))
    if face:
        fx1, fx2 = min(p[0] for p in face), max(p[0] for p in face)
        fy1, fy2 = min(p[1] for p in face), max(p[1] for p in face)
        check("the info window sits up-left of the cursor",
              abs(fx2 - (cursor_x - 6)) <= 6 and abs(fy2 - (cursor_y - 7)) <= 6, failures,
              "face to %d,%d, cursor at %.0f,%.0f" % (fx2, fy2, cursor_x, cursor_y))
        check("the info window shows its labels and values", share(rows, (fx1, fy1, fx2, fy2), is_dark) > 0.03,
              failures)
    print("pictures: %s, %s" % (progress, pick))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
