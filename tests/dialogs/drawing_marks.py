#!/usr/bin/python3
"""The Mark menu of the result window on a small floor plan, as a user runs it.

Three rooms side by side: room 1 a plain rectangle, room 2 round a square
column (an island holding the centroid of its outer ring), room 3 with a
curved outer wall (a bulge).  A host script runs ZONIMAX, picks the three
rooms and runs the Mark menu's commands through the real result window:
every mark mode twice, the boundaries twice, the table placed at a point,
"Delete all inserted objects" while the document refuses its lock and
again once it allows it, and finally marks, boundaries and a table that
stay when the pick mode ends.  The host saves the drawing after each step;
ezdxf reads the files back:

  marks-N.dxf       one set of marks of mode N (the second run erased the
                    first), with the texts and multi-line contents the mode
                    gives, each mark in its room and off the column;
  boundaries.dxf    two closed polylines per ring, each with the area (arcs
                    included) of the ring it follows;
  table.dxf         the table at the picked point with its cell texts;
  refused.dxf       everything still there: no erase without the lock;
  deleted.dxf       the entities of the original drawing, nothing else;
  grouped.dxf       one anonymous group per room with its mark and its
                    boundaries, after the window closed.

A picture of the marked floor plan with its table (marked.png) stays in the
work folder and is checked by pixel rules.

    drawing_marks.py --runner WINE-RUN --host PROGRAM --plugin FILE --work DIR
"""
import argparse
import math
import os
import re
import subprocess
import sys

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host", "program"))
from window_look import read_png  # noqa: E402

# The column of room 2 and the bulge of room 3's outer wall.
COLUMN = (55.0, 10.0, 65.0, 20.0)
BULGE = 0.5
TABLE_AT = (0.0, -5.0)
MODES = [32788, 32782, 32797, 32790, 32799, 32801]
BOUNDARIES, TABLE, DELETE_ALL = 32793, 32784, 32802


def segment_area(chord, bulge):
    """The signed area between a bulged segment and its chord."""
    theta = 4.0 * math.atan(abs(bulge))
    if theta == 0.0:
        return 0.0
    r = chord / (2.0 * math.sin(theta / 2.0))
    return math.copysign(r * r / 2.0 * (theta - math.sin(theta)), bulge)


def arc_length(chord, bulge):
    theta = 4.0 * math.atan(abs(bulge))
    return chord if theta == 0.0 else chord / (2.0 * math.sin(theta / 2.0)) * theta


ROOM3_AREA = 900.0 + segment_area(30.0, BULGE)
# Room, net area, outer perimeter, a test whether a point lies in its net
# area.
ROOMS = [
    ("Area_1", 1200.0, 140.0, lambda x, y: 0 < x < 40 and 0 < y < 30),
    ("Area_2", 1100.0, 140.0, lambda x, y: 40 < x < 80 and 0 < y < 30 and
     not (COLUMN[0] <= x <= COLUMN[2] and COLUMN[1] <= y <= COLUMN[3])),
    ("Area_3", ROOM3_AREA, 90.0 + arc_length(30.0, BULGE), lambda x, y: 80 < x < 118 and 0 < y < 30),
]
RING_AREAS = sorted([1200.0, 1200.0, 100.0, ROOM3_AREA])


def make_drawing(path):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0, 0, 0, 0), (110, 0, 0, 0, BULGE), (110, 30, 0, 0, 0), (0, 30, 0, 0, 0)],
                       format="xyseb", close=True)
    msp.add_line((40, 0), (40, 30))
    msp.add_line((80, 0), (80, 30))
    x1, y1, x2, y2 = COLUMN
    msp.add_lwpolyline([(x1, y1), (x2, y1), (x2, y2), (x1, y2)], close=True)
    doc.saveas(path)


def polyline_area(p):
    points = list(p.get_points("xyb"))
    area = 0.0
    for i, (x, y, b) in enumerate(points):
        nx, ny, _ = points[(i + 1) % len(points)]
        area += (x * ny - nx * y) / 2.0 + segment_area(math.hypot(nx - x, ny - y), b)
    return abs(area)


def number(text):
    return float(re.sub(r"[^0-9.\-]", "", text))


def check(name, condition, failures, detail=""):
    print(("ok   " if condition else "FAIL ") + name + (": " + str(detail) if detail and not condition else ""))
    if not condition:
        failures.append(name)


def room_of(x, y):
    for i, room in enumerate(ROOMS):
        if room[3](x, y):
            return i
    return None


def own(doc):
    """The entities the window wrote: those on its layer."""
    return [e for e in doc.modelspace() if e.dxftype() != "ACAD_TABLE" and e.dxf.layer.lower() == "zonimax"]


def inserted(doc):
    """The window's marks and boundaries, and its tables (which ezdxf reads
    without their layer)."""
    return len(own(doc)) + len(doc.modelspace().query("ACAD_TABLE"))


def mtext_contents(index, value, third=""):
    if len(index) < len(value):
        text = "\\pxqc;%s\\P{\\O%s}" % (index, value)
    else:
        text = "\\pxqc;{\\L%s}\\P%s" % (index, value)
    return text + ("\\P" + third if third else "")


def check_marks(path, mode, failures):
    doc = ezdxf.readfile(path)
    marks = own(doc)
    kind = "TEXT" if mode < 3 else "MTEXT"
    check("mode %d: one set of three marks" % mode, len(marks) == 3 and all(m.dxftype() == kind for m in marks),
          failures, [m.dxftype() for m in marks])
    seen = set()
    for mark in marks:
        if mark.dxftype() == "TEXT":
            # The text is centred on its anchor: its middle lies in the room.
            x, y = mark.dxf.insert.x, mark.dxf.insert.y
            text = mark.dxf.text
            x += len(text) * mark.dxf.height * 0.3
            y += mark.dxf.height * 0.5
        else:
            x, y = mark.dxf.insert.x, mark.dxf.insert.y
            text = mark.text
        room = room_of(x, y)
        check("mode %d: %r stands in a room, off the column" % (mode, text), room is not None, failures, (x, y))
        if room is None:
            continue
        seen.add(room)
        index, area, perimeter = ROOMS[room][0], ROOMS[room][1], ROOMS[room][2]
        if mode == 0:
            check("mode 0: the index", text == index, failures, text)
        elif mode in (1, 2):
            expected = area if mode == 1 else perimeter
            check("mode %d: the value of %s" % (mode, index), abs(number(text) - expected) < 6e-4, failures,
                  "%s for %.4f" % (text, expected))
        else:
            values = text.split("\\P")
            area_text = re.search(r"\\P\{?(?:\\O)?([0-9.]+)", text)
            check("mode %d: %s in its lines" % (mode, index), index in values[0] and area_text is not None,
                  failures, text)
            if area_text is None:
                continue
            first = area_text.group(1)
            expected = area if mode in (3, 5) else perimeter
            check("mode %d: the value of %s" % (mode, index), abs(float(first) - expected) < 6e-4, failures,
                  "%s for %.4f" % (first, expected))
            third = values[2] if mode == 5 and len(values) > 2 else ""
            if mode == 5:
                check("mode 5: the perimeter of %s last" % index, abs(float(third) - perimeter) < 6e-4, failures,
                      text)
            check("mode %d: the contents of %s as formatted" % (mode, index),
                  text == mtext_contents(index, first, third), failures, text)
    check("mode %d: a mark in every room" % mode, seen == {0, 1, 2}, failures, seen)


def check_boundaries(path, failures):
    doc = ezdxf.readfile(path)
    polylines = [e for e in own(doc) if e.dxftype() == "LWPOLYLINE"]
    check("two boundaries per ring", len(polylines) == 8, failures, len(polylines))
    check("every boundary closed", all(p.closed for p in polylines), failures)
    areas = sorted(polyline_area(p) for p in polylines)
    expected = sorted(RING_AREAS + RING_AREAS)
    check("each boundary's area is its ring's", len(areas) == len(expected) and
          all(abs(a - e) < 1e-6 * e for a, e in zip(areas, expected)), failures, (areas, expected))
    red = [p for p in polylines if p.dxf.get("true_color") == 0xFF0000 or p.dxf.color == 1]
    check("in the favourite colour", len(red) == len(polylines), failures)
    check("of constant width", all(abs(p.dxf.const_width - 0.1) < 1e-9 for p in polylines), failures)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    for old in os.listdir(work):
        os.remove(os.path.join(work, old))
    drawing = os.path.join(work, "plan.dxf")
    make_drawing(drawing)
    out = lambda name: os.path.join(work, name)  # noqa: E731

    def command(id_, times=1):
        return [".command ZONIMAX %d\n.pause 0.6" % id_] * times

    lines = ['.open "%s"' % drawing, ".answer-boxes on", '.save "%s"' % out("original.dxf"),
             "ZONIMAX", "ALL", "", ".wait-window ZONIMAX 60",
             ".pick 20,15", ".pick 50,5", ".pick 95,15", ".pause 0.6"]
    for mode, id_ in enumerate(MODES):
        lines += command(id_, 2) + ['.save "%s"' % out("marks-%d.dxf" % mode)]
    lines += command(BOUNDARIES, 2) + ['.save "%s"' % out("boundaries.dxf")]
    lines += command(TABLE) + [".pick %g,%g" % TABLE_AT, ".pause 0.6", '.save "%s"' % out("table.dxf")]
    lines += [".document-lock refuse"] + command(DELETE_ALL) + ['.save "%s"' % out("refused.dxf")]
    lines += [".document-lock allow"] + command(DELETE_ALL) + ['.save "%s"' % out("deleted.dxf")]
    lines += command(MODES[5]) + command(BOUNDARIES) + command(TABLE) + [".pick %g,%g" % TABLE_AT, ".pause 0.6"]
    # The picture once the pick mode has ended: the previews no longer
    # cover the marks.
    lines += ["", ".pause 0.6", ".zoom -5,-40 125,35", '.screenshot Drawing "%s"' % out("marked.png"),
              '.save "%s"' % out("grouped.dxf"), '.dump "%s"' % out("dump.json")]
    script = out("marks.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    done = subprocess.run([args.runner, os.path.basename(args.host), "--load", args.plugin, "--script", script],
                          cwd=os.path.dirname(args.host), capture_output=True, text=True, timeout=280)
    print(done.stdout + done.stderr)
    failures = []
    check("the host script ran to its end", done.returncode == 0, failures, done.returncode)
    check("the table's point was asked for", "Specify insertion point of the table:" in done.stdout, failures)
    if done.returncode != 0:
        return 1

    for mode in range(6):
        check_marks(out("marks-%d.dxf" % mode), mode, failures)
    check_boundaries(out("boundaries.dxf"), failures)
    check_table(out("table.dxf"), failures)
    placed = inserted(ezdxf.readfile(out("table.dxf")))
    check("a refused lock erases nothing", inserted(ezdxf.readfile(out("refused.dxf"))) == placed, failures,
          placed)
    original, deleted = ezdxf.readfile(out("original.dxf")), ezdxf.readfile(out("deleted.dxf"))
    check("Delete all leaves the original entities", signature(deleted) == signature(original), failures,
          (signature(deleted), signature(original)))
    check_groups(out("grouped.dxf"), failures)
    check_picture(out("marked.png"), failures)
    print("work folder: %s" % work)
    return 1 if failures else 0


def signature(doc):
    """The entities of model space as their types and properties, without
    handles."""
    items = []
    for e in doc.modelspace():
        attribs = {k: v for k, v in e.dxf.all_existing_dxf_attribs().items() if k not in ("handle", "owner")}
        points = list(e.get_points("xyb")) if e.dxftype() == "LWPOLYLINE" else []
        items.append(repr((e.dxftype(), sorted(attribs.items()), points)))
    return sorted(items)


def check_table(path, failures):
    tables = ezdxf.readfile(path).modelspace().query("ACAD_TABLE")
    check("one table", len(tables) == 1, failures, len(tables))
    if len(tables) != 1:
        return
    parts = list(tables[0].__virtual_entities__())
    # Its grid hangs from the top-left corner, where the point was picked.
    ends = [p for e in parts if e.dxftype() == "LINE" for p in (e.dxf.start, e.dxf.end)]
    corner = (min(p.x for p in ends), max(p.y for p in ends)) if ends else None
    check("the table stands at the picked point", corner is not None and
          abs(corner[0] - TABLE_AT[0]) < 1e-9 and abs(corner[1] - TABLE_AT[1]) < 1e-9, failures, corner)
    texts = [e.text for e in parts if e.dxftype() == "MTEXT"]
    shown = lambda v: ("%.3f" % v).rstrip("0").rstrip(".")  # noqa: E731  three decimals, zeros suppressed
    expected = ["TABLE"]
    for index, area, perimeter, _ in ROOMS:
        expected += [index, shown(area), shown(perimeter)]
    expected += ["TOTAL:", shown(sum(r[1] for r in ROOMS)), shown(sum(r[2] for r in ROOMS))]
    check("the table's cells: title, one row per room, totals", texts == expected, failures, (texts, expected))


def group_members(path):
    """The member handles of each GROUP in the order the file gives them
    (ezdxf does not keep that order)."""
    lines = open(path, encoding="utf-8").read().splitlines()
    tags = [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    groups, current = [], None
    for code, value in tags:
        if code == "0":
            current = [] if value == "GROUP" else None
            if current is not None:
                groups.append(current)
        elif code == "340" and current is not None:
            current.append(value)
    return groups


def check_groups(path, failures):
    doc = ezdxf.readfile(path)
    groups = list(doc.groups)
    check("one group per room", len(groups) == 3, failures, [name for name, _ in groups])
    ordered = {tuple(sorted(handles)): handles for handles in group_members(path)}
    rooms = set()
    for name, group in groups:
        handles = ordered.get(tuple(sorted(e.dxf.handle for e in group)), [])
        members = [doc.entitydb[h] for h in handles]
        kinds = [e.dxftype() for e in members]
        check("group %s is anonymous" % name, name.startswith("*A"), failures)
        mark = [e for e in members if e.dxftype() == "MTEXT"]
        check("group %s: the mark first, then its boundaries" % name,
              members and members[0].dxftype() == "MTEXT" and len(mark) == 1 and
              kinds.count("LWPOLYLINE") == len(members) - 1, failures, kinds)
        if mark:
            rooms.add(room_of(mark[0].dxf.insert.x, mark[0].dxf.insert.y))
    check("the groups are the three rooms'", rooms == {0, 1, 2}, failures, rooms)


def is_red(p):
    return p[0] > 180 and p[1] < 80 and p[2] < 80


def is_light(p):
    return min(p) > 150


def check_picture(path, failures):
    width, height, rows = read_png(path)
    red = [(x, y) for y in range(height) for x in range(width) if is_red(rows[y][x])]
    check("the boundaries show red", len(red) > 500, failures, len(red))
    if not red:
        return
    # The outer boundaries span the plan from x 0 to about 118 and y 0 to
    # 30: that places the drawing on the picture.
    x1, x2 = min(p[0] for p in red), max(p[0] for p in red)
    y1, y2 = min(p[1] for p in red), max(p[1] for p in red)
    scale = (x2 - x1) / (80.0 + 30.0 + 30.0 * BULGE * 0.5 + 0.5)
    to_px = lambda x, y: (int(x1 + x * scale), int(y2 - y * scale))  # noqa: E731

    def light_in(box):
        (a, b), (c, d) = to_px(box[0], box[3]), to_px(box[2], box[1])
        pixels = [rows[y][x] for y in range(max(b, 0), min(d, height)) for x in range(max(a, 0), min(c, width))]
        return sum(1 for p in pixels if is_light(p)), len(pixels)

    for name, box in (("room 1", (10, 8, 30, 22)), ("room 2", (42, 8, 53, 22)), ("room 3", (85, 8, 105, 22))):
        light, total = light_in(box)
        check("the mark of %s is written in it" % name, light > 20 and light < total / 2, failures, (light, total))
    light, total = light_in((0, -30, 60, -6))
    check("the table below the plan has its grid and texts", light > 200, failures, (light, total))


if __name__ == "__main__":
    sys.exit(main())
