"""Drawing figures that can be written to a DXF file and, the same figures,
turned into plain linework for shapely.

Curves are sampled finely for shapely (at most ANGLE_STEP per sample), and a
curve that ends on another figure ends there exactly: its first and last
samples are the end points the figure was built with, not the values that
cos and sin give back, so that the noding joins them as the drawing does.
"""
import math
from dataclasses import dataclass, field
from typing import List, Optional, Tuple

Point = Tuple[float, float]

# A full circle becomes 7200 chords: the area of the sampled ring is short
# by about (2 pi / 7200)^2 / 6 = 1.3e-7 of the circle's, its length by a
# quarter of that.  The comparisons allow 1e-5 where curves are involved.
ANGLE_STEP = 2.0 * math.pi / 7200


def _arc_samples(centre: Point, radius: float, start: float, sweep: float,
                 first: Optional[Point] = None, last: Optional[Point] = None) -> List[Point]:
    """Points on a circular arc from angle start through the signed sweep."""
    count = max(8, int(math.ceil(abs(sweep) / ANGLE_STEP)))
    points = [(centre[0] + radius * math.cos(start + sweep * i / count),
               centre[1] + radius * math.sin(start + sweep * i / count)) for i in range(count + 1)]
    if first is not None:
        points[0] = first
    if last is not None:
        points[-1] = last
    return points


def bulge_arc(p: Point, q: Point, bulge: float):
    """Centre, radius, start angle and signed sweep of the arc of a polyline
    segment from p to q (bulge = tan(sweep / 4), positive counter-clockwise)."""
    sweep = 4.0 * math.atan(bulge)
    dx, dy = q[0] - p[0], q[1] - p[1]
    chord = math.hypot(dx, dy)
    # The centre lies on the chord's perpendicular bisector, on the left of
    # p -> q for a counter-clockwise arc shorter than a half circle.
    offset = chord * (1.0 - bulge * bulge) / (4.0 * bulge)
    centre = ((p[0] + q[0]) / 2.0 - dy / chord * offset, (p[1] + q[1]) / 2.0 + dx / chord * offset)
    radius = chord * (1.0 + bulge * bulge) / (4.0 * abs(bulge))
    start = math.atan2(p[1] - centre[1], p[0] - centre[0])
    return centre, radius, start, sweep


def bulge_segment_area(p: Point, q: Point, bulge: float) -> float:
    """Area between the chord p-q and its arc: r^2 / 2 (theta - sin theta)."""
    _, radius, _, sweep = bulge_arc(p, q, bulge)
    theta = abs(sweep)
    return radius * radius / 2.0 * (theta - math.sin(theta))


def bulge_arc_length(p: Point, q: Point, bulge: float) -> float:
    _, radius, _, sweep = bulge_arc(p, q, bulge)
    return radius * abs(sweep)


def ellipse_perimeter(a: float, b: float) -> float:
    """The trapezoid rule on a smooth periodic integrand converges faster
    than any power of the step; 4096 steps leave only rounding."""
    n = 4096
    return sum(math.hypot(a * math.sin(2 * math.pi * i / n), b * math.cos(2 * math.pi * i / n))
               for i in range(n)) * 2 * math.pi / n


class Figure:
    """What every figure answers besides its DXF record and its linework."""

    def allowance(self, fuzz: float):
        """The area and length (absolute) by which the run may measure a
        region bounded by this figure differently from its true shape, with
        the run's base tolerance fuzz.  Lines and circular arcs are exact."""
        return 0.0, 0.0


@dataclass
class Line(Figure):
    a: Point
    b: Point
    # Written as a two-vertex polyline instead, which the run explodes.
    as_polyline: bool = False

    def write(self, msp):
        if self.as_polyline:
            msp.add_lwpolyline([self.a, self.b])
        else:
            msp.add_line(self.a, self.b)

    def linework(self) -> List[List[Point]]:
        return [[self.a, self.b]]

    def length(self) -> float:
        return math.dist(self.a, self.b)


@dataclass
class Arc(Figure):
    """Counter-clockwise from start to end (degrees), as DXF stores it; the
    exact end points, when the arc ends on other figures, go with it."""
    centre: Point
    radius: float
    start: float
    end: float
    first: Optional[Point] = None
    last: Optional[Point] = None

    def sweep(self) -> float:
        return math.radians((self.end - self.start) % 360.0 or 360.0)

    def write(self, msp):
        msp.add_arc(self.centre, self.radius, self.start, self.end)

    def linework(self):
        return [_arc_samples(self.centre, self.radius, math.radians(self.start), self.sweep(),
                             self.first, self.last)]

    def length(self) -> float:
        return self.radius * self.sweep()


@dataclass
class Circle(Figure):
    centre: Point
    radius: float

    def write(self, msp):
        msp.add_circle(self.centre, self.radius)

    def linework(self):
        points = _arc_samples(self.centre, self.radius, 0.0, 2 * math.pi)
        points[-1] = points[0]
        return [points]

    def length(self) -> float:
        return 2 * math.pi * self.radius


@dataclass
class Ellipse(Figure):
    centre: Point
    major: Point  # the major axis from the centre
    ratio: float

    def semi_axes(self):
        a = math.hypot(*self.major)
        return a, a * self.ratio

    def write(self, msp):
        msp.add_ellipse(self.centre, self.major, self.ratio, 0.0, 2 * math.pi)

    def linework(self):
        mx, my = self.major
        nx, ny = -my * self.ratio, mx * self.ratio
        count = int(2 * math.pi / ANGLE_STEP)
        points = [(self.centre[0] + math.cos(t) * mx + math.sin(t) * nx,
                   self.centre[1] + math.cos(t) * my + math.sin(t) * ny)
                  for t in (2 * math.pi * i / count for i in range(count))]
        return [points + [points[0]]]

    def area(self) -> float:
        a, b = self.semi_axes()
        return math.pi * a * b

    def length(self) -> float:
        return ellipse_perimeter(*self.semi_axes())

    def allowance(self, fuzz):
        # The run keeps an ellipse as samples thinned until each dropped one
        # lay within fuzz of the chord that replaced it: the ring lies
        # inside the curve by at most fuzz all round.  A chord of sagitta
        # s on a radius of curvature R is short by about s / (3 R) of its
        # length, and R is smallest, b^2 / a, at the ends of the major axis.
        a, b = self.semi_axes()
        perimeter = self.length()
        return perimeter * fuzz, perimeter * fuzz * a / (3.0 * b * b)


@dataclass
class Polyline(Figure):
    """A lightweight polyline: (x, y, bulge) per vertex, the bulge belonging
    to the segment that starts there."""
    vertices: List[Tuple[float, float, float]]
    closed: bool = False

    def segments(self):
        count = len(self.vertices) if self.closed else len(self.vertices) - 1
        for i in range(count):
            x0, y0, bulge = self.vertices[i]
            x1, y1, _ = self.vertices[(i + 1) % len(self.vertices)]
            yield (x0, y0), (x1, y1), bulge

    def write(self, msp):
        msp.add_lwpolyline(self.vertices, format="xyb", close=self.closed)

    def linework(self):
        chains = []
        for p, q, bulge in self.segments():
            if bulge == 0.0:
                chains.append([p, q])
            else:
                centre, radius, start, sweep = bulge_arc(p, q, bulge)
                chains.append(_arc_samples(centre, radius, start, sweep, p, q))
        return chains

    def length(self) -> float:
        return max((math.dist(p, q) if b == 0.0 else bulge_arc_length(p, q, b))
                   for p, q, b in self.segments())


@dataclass
class KnownRegion:
    """A region the drawing must give, with measures from a closed form and
    what its curves allow on top of the drawing's relative error."""
    what: str
    area: float
    perimeter: float
    area_allowance: float = 0.0
    perimeter_allowance: float = 0.0


@dataclass
class Drawing:
    name: str
    figures: list = field(default_factory=list)
    known: List[KnownRegion] = field(default_factory=list)
    # Relative error allowed between the run and shapely, and against the
    # closed forms: what the run's own sampling of the curves may cost.
    tolerance: float = 1e-7
    _fuzz: Optional[float] = field(default=None, repr=False)

    def write_dxf(self, path):
        import ezdxf
        doc = ezdxf.new("R2010")
        msp = doc.modelspace()
        for figure in self.figures:
            figure.write(msp)
        doc.saveas(path)

    def linework(self):
        chains = []
        for figure in self.figures:
            chains.extend(figure.linework())
        return chains

    def fuzz(self) -> float:
        """The run's base tolerance, at most: the longest curve over 1800
        (the run trims the extremes of the lengths, which can only make it
        smaller)."""
        if self._fuzz is None:
            self._fuzz = max(figure.length() for figure in self.figures) / 1800.0
        return self._fuzz

    def allowance(self, boundary):
        """What the figures on a region's boundary allow its area and
        perimeter to differ by.  The noding keeps every input vertex as it
        was, so a figure lies on the boundary when its points are among the
        boundary's points."""
        on_boundary = {point for line in getattr(boundary, "geoms", [boundary]) for point in line.coords}
        area, perimeter = 0.0, 0.0
        fuzz = self.fuzz()
        for figure in self.figures:
            a, p = figure.allowance(fuzz)
            if (a or p) and any(point in on_boundary for chain in figure.linework() for point in chain):
                area += a
                perimeter += p
        return area, perimeter
