"""Round trips of the DXF reader and writer through the peer library.

ezdxf writes a drawing with every entity type the reader knows (and two it
does not); the tool reads it and dumps what it found.  The tool then writes
what the plug-in adds to drawings, and ezdxf reads it back.  Finally the
tool copies the peer's drawing, and both the peer and the tool's own reader
must find the same contents in the copy.

usage: dxf_roundtrip.py PATH/TO/DxfTool
"""
import json
import math
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import ezdxf
from ezdxf.math import Vec3

TOOL = None


def run_tool(*args):
    result = subprocess.run([TOOL, *map(str, args)], capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"DxfTool {' '.join(map(str, args))} failed: {result.stderr}")
    return result.stderr


def near(a, b, tol=1e-9):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def build_peer_drawing(path):
    doc = ezdxf.new("R2010")
    doc.layers.add("Walls", color=3)
    doc.layers.add("Locked").lock()
    doc.layers.add("Frozen").freeze()
    doc.layers.add("Off").off()
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Walls"})
    msp.add_arc((5, 5), 2, 30, 120, dxfattribs={"layer": "Locked"})
    msp.add_arc((1, 2), 1, 10, 80, dxfattribs={"extrusion": (0, 0, -1)})
    circle = msp.add_circle((0, 0), 3, dxfattribs={"color": 5})
    msp.add_ellipse((1, 1), major_axis=(4, 1), ratio=0.5, start_param=0.3, end_param=2.0)
    msp.add_lwpolyline([(0, 0, 0, 0, 0), (40, 0, 0, 0, 1), (40, 20, 0, 0, 0), (0, 20, 0, 0, 1)],
                       format="xyseb", close=True, dxfattribs={"layer": "Walls"})
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], close=True)
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    msp.add_open_spline([(0, 0), (1, 2), (3, 3), (4, 0), (6, 1)], degree=3)
    msp.add_point((3, 3))
    inner = doc.blocks.new("Inner")
    inner.add_circle((1, 0), 0.5)
    outer = doc.blocks.new("Outer")
    outer.add_circle((0, 0), 1)
    outer.add_blockref("Inner", (10, 0), dxfattribs={"xscale": 2, "yscale": 2, "zscale": 2})
    msp.add_blockref("Outer", (0, 100), dxfattribs={"rotation": 90})
    msp.add_blockref("Inner", (50, 50), dxfattribs={"xscale": -1})
    msp.add_text("Hello", dxfattribs={"height": 2.5, "insert": (1, 2)})
    msp.add_mtext("Line1\\PLine2", dxfattribs={"char_height": 2, "insert": (5, 5), "attachment_point": 5})
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0, 0), (10, 0, 0.5), (10, 10, 0), (0, 10, 0)], is_closed=True)
    hatch.paths.add_polyline_path([(2, 2), (4, 2), (4, 4)], is_closed=True)
    edges = msp.add_hatch()
    edge_path = edges.paths.add_edge_path()
    edge_path.add_line((0, 0), (10, 0))
    edge_path.add_arc((10, 5), 5, -90, 90, ccw=True)
    edge_path.add_line((10, 10), (0, 10))
    edge_path.add_line((0, 10), (0, 0))
    msp.add_solid([(0, 0), (1, 0), (1, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    group = doc.groups.new("MyGroup")
    group.extend([line, circle])
    doc.saveas(path)
    return doc


def load_dump(drawing, folder):
    out = Path(folder) / (Path(drawing).stem + ".json")
    stderr = run_tool("dump", drawing, out)
    return json.loads(out.read_text(encoding="utf-8")), stderr


def model_space(dump):
    return next(b for b in dump["blocks"] if b["name"] == "*Model_Space")["entities"]


def strip_handles(dump):
    text = json.dumps(dump)
    copy = json.loads(text)
    for block in copy["blocks"]:
        for entity in block["entities"]:
            entity.pop("handle")
    for group in copy["groups"]:
        group.pop("entities")
    return copy


class PeerWritesWeRead(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.path = Path(self.folder) / "peer.dxf"
        self.doc = build_peer_drawing(self.path)
        self.dump, self.stderr = load_dump(self.path, self.folder)
        self.entities = model_space(self.dump)

    def test_every_entity_type_is_read_and_unknown_ones_counted(self):
        counts = {}
        for entity in self.entities:
            counts[entity["type"]] = counts.get(entity["type"], 0) + 1
        self.assertEqual(counts, {
            "AcDbLine": 1, "AcDbArc": 2, "AcDbCircle": 1, "AcDbEllipse": 1, "AcDbPolyline": 1,
            "AcDb2dPolyline": 1, "AcDb3dPolyline": 1, "AcDbSpline": 1, "AcDbPoint": 1,
            "AcDbBlockReference": 2, "AcDbText": 1, "AcDbMText": 1, "AcDbHatch": 2})
        self.assertIn("skipped SOLID: 1", self.stderr)
        self.assertIn("skipped 3DFACE: 1", self.stderr)

    def test_layers_keep_their_flags(self):
        layers = {layer["name"]: layer for layer in self.dump["layers"]}
        self.assertEqual(layers["Walls"]["color"], 3)
        self.assertTrue(layers["Locked"]["locked"])
        self.assertTrue(layers["Frozen"]["frozen"])
        self.assertTrue(layers["Off"]["off"])
        self.assertFalse(layers["Walls"]["locked"] or layers["Walls"]["off"] or layers["Walls"]["frozen"])

    def test_curve_end_points_match_the_peer(self):
        peer = [e for e in self.doc.modelspace() if e.dxftype() in ("ARC", "ELLIPSE", "LINE")]
        ours = [e for e in self.entities if e["type"] in ("AcDbArc", "AcDbEllipse", "AcDbLine")]
        self.assertEqual(len(peer), len(ours))
        for theirs, mine in zip(peer, ours):
            if theirs.dxftype() in ("ARC", "ELLIPSE"):
                start, end = theirs.start_point, theirs.end_point
            else:
                start, end = theirs.dxf.start, theirs.dxf.end
            self.assertTrue(near(mine["start"], Vec3(start)), (theirs.dxftype(), mine["start"], start))
            self.assertTrue(near(mine["end"], Vec3(end)), (theirs.dxftype(), mine["end"], end))

    def test_stadium_polyline_area_and_hatch_loops(self):
        poly = next(e for e in self.entities if e["type"] == "AcDbPolyline")
        self.assertAlmostEqual(poly["area"], 800 + 100 * math.pi, places=6)
        self.assertAlmostEqual(poly["length"], 80 + 20 * math.pi, places=7)
        hatches = [e for e in self.entities if e["type"] == "AcDbHatch"]
        self.assertEqual(hatches[0]["loops"], [4, 3])
        # The edge loop: four edges, one vertex each.
        self.assertEqual(hatches[1]["loops"], [4])

    def test_blocks_and_groups(self):
        blocks = {b["name"]: b for b in self.dump["blocks"]}
        self.assertEqual([e["type"] for e in blocks["Outer"]["entities"]], ["AcDbCircle", "AcDbBlockReference"])
        nested = blocks["Outer"]["entities"][1]
        self.assertEqual(nested["block"], "Inner")
        self.assertEqual(nested["scale"], [2, 2, 2])
        mirrored = [e for e in self.entities if e["type"] == "AcDbBlockReference" and e["block"] == "Inner"][0]
        self.assertEqual(mirrored["scale"][0], -1)
        groups = self.dump["groups"]
        self.assertEqual([g["key"] for g in groups], ["MyGroup"])
        handles = {e["type"]: e["handle"] for e in self.entities if e["type"] in ("AcDbLine", "AcDbCircle")}
        self.assertEqual(sorted(groups[0]["entities"]), sorted(handles.values()))


class WeWritePeerReads(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.path = Path(self.folder) / "marks.dxf"
        run_tool("marks", self.path)
        self.doc = ezdxf.readfile(self.path)

    def test_the_file_passes_the_peers_audit(self):
        auditor = self.doc.audit()
        self.assertEqual(auditor.has_errors, False, [str(e) for e in auditor.errors])

    def test_marks_and_boundaries(self):
        msp = self.doc.modelspace()
        polylines = msp.query("LWPOLYLINE")
        self.assertEqual(len(polylines), 2)
        for poly in polylines:
            self.assertTrue(poly.closed)
            self.assertEqual([round(p[0], 12) for p in poly.get_points("b")], [0, 1, 0, 1])
            self.assertAlmostEqual(poly.dxf.const_width, 0.5)
        self.assertEqual(sorted(t.dxf.text for t in msp.query("TEXT")), ["Area_1", "Зона 2"])
        self.assertEqual([m.text for m in msp.query("MTEXT")], ["\\pxqc;{\\LArea_1}\\P1115.93"] * 2)

    def test_groups_hold_each_regions_marks(self):
        groups = list(self.doc.groups)
        self.assertEqual(len(groups), 2)
        for name, group in groups:
            self.assertTrue(name.startswith("*A"), name)
            self.assertEqual(sorted(e.dxftype() for e in group), ["LWPOLYLINE", "MTEXT", "TEXT"])

    def test_table_cell_texts_are_found(self):
        tables = self.doc.modelspace().query("ACAD_TABLE")
        self.assertEqual(len(tables), 1)
        texts = {e.text for e in tables[0].__virtual_entities__() if e.dxftype() == "MTEXT"}
        self.assertTrue({"TABLE", "#", "Area", "Perimeter", "1114.16", "Total:"} <= texts, texts)

    def test_the_merged_title_spans_the_table_and_its_style_is_written(self):
        table = self.doc.modelspace().query("ACAD_TABLE")[0]
        parts = list(table.__virtual_entities__())
        title = next(e for e in parts if e.dxftype() == "MTEXT" and e.text == "TABLE")
        # Three columns of 25: the title sits in the middle of all three.
        self.assertAlmostEqual(title.dxf.insert.x, 37.5)
        lines = [e for e in parts if e.dxftype() == "LINE"]
        inside_title_row = [l for l in lines if l.dxf.start.x == l.dxf.end.x and 0 < l.dxf.start.x < 75
                            and max(l.dxf.start.y, l.dxf.end.y) > -26]
        self.assertEqual(inside_title_row, [])
        styles = self.doc.rootdict["ACAD_TABLESTYLE"]
        self.assertIn("Standard", styles)
        self.assertEqual(styles["Standard"].dxftype(), "TABLESTYLE")


class CopyKeepsTheDrawing(unittest.TestCase):
    def test_copy_reads_the_same_for_both_readers(self):
        folder = tempfile.mkdtemp()
        source = Path(folder) / "peer.dxf"
        copy = Path(folder) / "copy.dxf"
        original = build_peer_drawing(source)
        run_tool("copy", source, copy)
        peer = ezdxf.readfile(copy)
        known = ("LINE", "ARC", "CIRCLE", "ELLIPSE", "LWPOLYLINE", "POLYLINE", "SPLINE", "POINT", "INSERT",
                 "TEXT", "MTEXT", "HATCH")
        types = sorted(e.dxftype() for e in original.modelspace() if e.dxftype() in known)
        self.assertEqual(sorted(e.dxftype() for e in peer.modelspace()), types)
        self.assertTrue(peer.layers.get("Locked").is_locked())
        self.assertEqual(len(peer.groups), 1)
        first, _ = load_dump(source, folder)
        second, _ = load_dump(copy, folder)
        self.assertEqual(strip_handles(first), strip_handles(second))


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main(verbosity=2)
