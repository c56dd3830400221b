"""The regions that a drawing's linework bounds, found by shapely (GEOS
polygonize) on the same linework, with the measures the boundary run gives
a region.

Polygonize returns every bounded face as a polygon whose holes are the
rings inside it, so a face's area is already the net area of the region
with its islands taken out, and the length of its outer ring is the
region's outer perimeter.

The islands need more than the polygon.  The run walks a region's boundary
as one closed path, so a hole that touches the outer ring, or that hangs on
it by a line (an edge with the same face on both sides, which polygonize
reports as a cut edge and leaves out), lies on that walk and is no island:
the regions inside it are outside the walk.  The islands are the regions
inside the walk, at any depth: every face inside a hole that nothing joins
to the outer ring.
"""
from dataclasses import dataclass
from typing import List

from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize_full, unary_union

# The run drops regions smaller than this (square drawing units).
SMALLEST_REGION = 1e-5


@dataclass
class Face:
    polygon: Polygon
    area: float
    perimeter: float
    islands: int
    # The outer ring as a polygon: the run's label point lies inside it.
    outline: Polygon
    # What the island holes cover, and whether this face lies in another
    # face's island hole: with island detection off the run keeps only the
    # outermost regions, and keeps them whole.
    island_area: float = 0.0
    is_island: bool = False

    def describe(self) -> str:
        x0, y0, x1, y1 = self.polygon.bounds
        return "face area %.12g perimeter %.12g islands %d, box (%.6g %.6g, %.6g %.6g)" % (
            self.area, self.perimeter, self.islands, x0, y0, x1, y1)


def _island_holes(polygon: Polygon, cuts: List[LineString]):
    """The holes that the walk around the outer ring does not reach through
    touching rings and cut edges."""
    inside = [cut for cut in cuts if polygon.contains(cut.interpolate(0.5, normalized=True))]
    parts = [("hole", ring) for ring in polygon.interiors] + [("cut", cut) for cut in inside]
    reached = [polygon.exterior]
    waiting = list(parts)
    grew = True
    while grew:
        grew = False
        for part in list(waiting):
            if any(part[1].intersects(other) for other in reached):
                reached.append(part[1])
                waiting.remove(part)
                grew = True
    return [ring for kind, ring in waiting if kind == "hole"]


def expected_faces(chains) -> List[Face]:
    lines = [LineString(chain) for chain in chains if len(chain) >= 2]
    polygons, cuts, _, _ = polygonize_full(unary_union(lines))
    cut_lines = list(cuts.geoms)
    faces = [p for p in polygons.geoms if p.area >= SMALLEST_REGION]
    points = [face.representative_point() for face in faces]
    result = []
    inside_some_hole = set()
    for index, polygon in enumerate(faces):
        hole_polygons = [Polygon(ring) for ring in _island_holes(polygon, cut_lines)]
        inside = {other for other, point in enumerate(points)
                  if other != index and any(hole.contains(point) for hole in hole_polygons)}
        inside_some_hole |= inside
        result.append(Face(polygon, polygon.area, polygon.exterior.length, len(inside), Polygon(polygon.exterior),
                           sum(hole.area for hole in hole_polygons)))
    for index in inside_some_hole:
        result[index].is_island = True
    return result


def faces_without_islands(faces: List[Face]) -> List[Face]:
    """The regions the run keeps with island detection off."""
    return [Face(f.polygon, f.area + f.island_area, f.perimeter, 0, f.outline) for f in faces if not f.is_island]
