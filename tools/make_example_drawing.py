#!/usr/bin/python3
"""Writes examples/floorplan.dxf, the drawing the demo opens: a small floor
plan whose rooms are closed regions of lines, arcs and a bulged polyline,
with a column and a round table as islands."""
import os
import sys

import ezdxf


def main(path):
    doc = ezdxf.new("R2010")
    # The text height the plug-in's marks take by default: one that fits rooms
    # a few units wide.
    doc.header["$TEXTSIZE"] = 0.3
    doc.layers.add("WALLS", color=7)
    doc.layers.add("FURNITURE", color=3)
    msp = doc.modelspace()
    walls = {"layer": "WALLS"}

    # Outer walls, 12 x 8, drawn as separate lines that meet at their ends.
    corners = [(0, 0), (12, 0), (12, 8), (0, 8)]
    for a, b in zip(corners, corners[1:] + corners[:1]):
        msp.add_line(a, b, dxfattribs=walls)
    # Inner walls: they end on the outer walls (T-junctions).
    msp.add_line((5, 0), (5, 8), dxfattribs=walls)
    msp.add_line((5, 4.5), (12, 4.5), dxfattribs=walls)
    # A bay window: an arc bulging out of the left wall.
    msp.add_arc((0, 4), radius=1.5, start_angle=90, end_angle=270, dxfattribs=walls)
    # A rounded kitchen island as a closed polyline with bulges.
    msp.add_lwpolyline([(7, 1, 0, 0, 0), (10, 1, 0, 0, 1), (10, 3, 0, 0, 0), (7, 3, 0, 0, 1)],
                       format="xyseb", close=True, dxfattribs={"layer": "FURNITURE"})
    # A square column and a round table: islands of their rooms.
    msp.add_lwpolyline([(2, 5.5), (2.6, 5.5), (2.6, 6.1), (2, 6.1)], close=True, dxfattribs=walls)
    msp.add_circle((8.5, 6.25), radius=0.9, dxfattribs={"layer": "FURNITURE"})
    msp.add_text("FLOOR PLAN", height=0.4, dxfattribs={"insert": (0, -1), "layer": "WALLS"})
    doc.saveas(path)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "examples", "floorplan.dxf"))
