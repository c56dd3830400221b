"""Splines defined by fit points alone, against the peer library.

ezdxf writes splines with fit points only (its ordinary add_spline), with
and without end tangents.  The tool reads the drawing and writes it again;
the copy holds the control points and knots the reader computed, which
must be the peer's own for the same fit data.  A room bounded by such a
spline and a line must be one region whose area is the peer's.

usage: fit_spline.py PATH/TO/DxfTool PATH/TO/zonimax_regions
"""
import math
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import ezdxf
from ezdxf.math import Vec3
from shapely.geometry import Polygon

TOOL = None
REGIONS = None

# name, fit points, (start tangent, end tangent) or None
CASES = [
    ("three points", [(0, 0), (4, 3), (9, 1)], None),
    ("wave", [(0, 0), (2, 3), (5, -1), (7, 2), (10, 0)], None),
    ("uneven spacing", [(0, 0), (0.2, 0.1), (5, 4), (5.5, 4.1), (12, 0), (12.1, -3)], None),
    ("end tangents", [(0, 0), (3, 2), (6, 1), (8, 4), (11, 3), (14, 5)], ((0, 1, 0), (1, -1, 0))),
    ("in space", [(math.cos(a), math.sin(a), 0.2 * a) for a in (0.0, 0.9, 1.7, 2.8, 3.6, 4.5, 5.5)], None),
    ("straight inside", [(0, 0), (1, 2), (3, 2), (5, 2), (6, 0)], None),
]


def run(*args):
    result = subprocess.run([*map(str, args)], capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, args))} failed: {result.stderr}")
    return result


def close(a, b, tol=1e-9):
    scale = max(1.0, *(abs(x) for x in b))
    return all(abs(x - y) <= tol * scale for x, y in zip(a, b))


class FitSplinesReadAsThePeerComputesThem(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        doc = ezdxf.new("R2010")
        msp = doc.modelspace()
        self.peer = []
        for _, fit, tangents in CASES:
            spline = msp.add_spline(fit)
            if tangents is not None:
                spline.dxf.start_tangent, spline.dxf.end_tangent = tangents
            self.peer.append(spline.construction_tool())
        self.path = self.folder / "fit.dxf"
        doc.saveas(self.path)

    def test_control_points_and_knots_are_the_peers(self):
        copy = self.folder / "copy.dxf"
        stderr = run(TOOL, "copy", self.path, copy).stderr
        self.assertNotIn("skipped", stderr)
        splines = [e for e in ezdxf.readfile(copy).modelspace() if e.dxftype() == "SPLINE"]
        self.assertEqual(len(splines), len(CASES))
        for (name, _, _), theirs, ours in zip(CASES, self.peer, splines):
            with self.subTest(name):
                self.assertEqual(ours.dxf.degree, 3)
                mine = [Vec3(p) for p in ours.control_points]
                expected = list(theirs.control_points)
                self.assertEqual(len(mine), len(expected))
                for p, q in zip(mine, expected):
                    self.assertTrue(close(p, q), (p, q))
                self.assertTrue(close(list(ours.knots), list(theirs.knots())), (list(ours.knots), theirs.knots()))

    def test_a_spline_through_two_points_is_their_segment(self):
        doc = ezdxf.new("R2010")
        doc.modelspace().add_spline([(1, 1), (4, 5)])
        path = self.folder / "two.dxf"
        doc.saveas(path)
        copy = self.folder / "two-copy.dxf"
        run(TOOL, "copy", path, copy)
        spline = next(e for e in ezdxf.readfile(copy).modelspace() if e.dxftype() == "SPLINE")
        points = [Vec3(p) for p in spline.control_points]
        self.assertTrue(close(points[0], (1, 1, 0)) and close(points[-1], (4, 5, 0)), points)
        for p in points:
            # On the segment: no bend.
            self.assertAlmostEqual((p - Vec3(1, 1)).cross(Vec3(3, 4)).magnitude, 0.0, places=9)


class ARoomBoundedByAFitSpline(unittest.TestCase):
    def test_is_one_region_with_the_peers_area(self):
        folder = Path(tempfile.mkdtemp())
        fit = [(0, 0), (3, 4), (7, 5), (11, 3), (14, 0)]
        doc = ezdxf.new("R2010")
        msp = doc.modelspace()
        spline = msp.add_spline(fit)
        msp.add_line((14, 0), (0, 0))
        path = folder / "room.dxf"
        doc.saveas(path)
        outline = [(p.x, p.y) for p in spline.construction_tool().flattening(1e-6)]
        expected = Polygon(outline).area
        lines = run(REGIONS, path).stdout.splitlines()
        regions = [line for line in lines if not line.startswith("warning: ")]
        self.assertEqual(len(regions), 1, lines)
        self.assertAlmostEqual(float(regions[0].split(",")[0]), expected, delta=expected * 1e-4)


if __name__ == "__main__":
    TOOL, REGIONS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
