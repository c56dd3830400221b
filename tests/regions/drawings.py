"""The drawings of the differential test, each made from one seed.

- grid: random segments and small closed rings between points of an
  integer grid.  A segment or ring is kept only if, with it, every two
  nodes of the arrangement (end points and crossings, computed exactly) and
  every node and segment that does not pass through it stay several
  tolerances apart: features either meet exactly or clearly do not, so the
  run's closing of small gaps has nothing to close and shapely, which
  closes none, sees the same faces.
- plan: floor plans with double walls, doors (an opening, its leaf and its
  swing arc, sometimes a threshold line that closes the swing), round and
  square columns, and rooms nested in rooms.
- curves: figures whose areas have closed forms: ellipses, bulged polyline
  sides, lenses of two arcs, circles drawn as two bulges.
"""
import math
import random
from fractions import Fraction

from shapely.geometry import Polygon, box
from shapely.ops import unary_union

from figures import Arc, Circle, Drawing, Ellipse, KnownRegion, Line, Polyline, bulge_arc_length, bulge_segment_area

# The run's base tolerance is the longest curve over 1800 (the trimmed
# longest, at most the longest); features are kept this many tolerances
# apart.
TOLERANCES_APART = 10.0


def _tolerance(longest):
    return longest / 1800.0


# --- grid segments -----------------------------------------------------------

def _cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def _on_segment(p, a, b):
    return (_cross(a, b, p) == 0 and min(a[0], b[0]) <= p[0] <= max(a[0], b[0])
            and min(a[1], b[1]) <= p[1] <= max(a[1], b[1]))


def _crossing(s, t):
    """The single point where two segments meet, exactly, or None (apart,
    or collinear: collinear overlaps meet at end points already listed)."""
    (a, b), (c, d) = s, t
    r = (b[0] - a[0], b[1] - a[1])
    q = (d[0] - c[0], d[1] - c[1])
    denominator = r[0] * q[1] - r[1] * q[0]
    if denominator == 0:
        return None
    u = Fraction((c[0] - a[0]) * q[1] - (c[1] - a[1]) * q[0], denominator)
    v = Fraction((c[0] - a[0]) * r[1] - (c[1] - a[1]) * r[0], denominator)
    if not (0 <= u <= 1 and 0 <= v <= 1):
        return None
    return (a[0] + u * r[0], a[1] + u * r[1])


def _distance_to_segment(p, a, b):
    px, py = float(p[0]), float(p[1])
    ax, ay, bx, by = float(a[0]), float(a[1]), float(b[0]), float(b[1])
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def _well_separated(segments):
    longest = max(math.dist(a, b) for a, b in segments)
    apart = TOLERANCES_APART * _tolerance(longest)
    nodes = {p for s in segments for p in s}
    for i, s in enumerate(segments):
        for t in segments[i + 1:]:
            p = _crossing(s, t)
            if p is not None:
                nodes.add(p)
    nodes = list(nodes)
    for i, p in enumerate(nodes):
        for q in nodes[i + 1:]:
            if math.hypot(float(p[0] - q[0]), float(p[1] - q[1])) < apart:
                return False
        for a, b in segments:
            if not _on_segment(p, a, b) and _distance_to_segment(p, a, b) < apart:
                return False
    return True


def _grid_ring(rng, size):
    """A small closed grid polygon: three or four points of a little box,
    in angular order about their mean."""
    side = rng.randint(2, 4)
    x, y = rng.randint(0, size - side), rng.randint(0, size - side)
    points = list({(x + rng.randint(0, side), y + rng.randint(0, side)) for _ in range(rng.randint(3, 4))})
    if len(points) < 3 or all(_cross(points[0], points[1], p) == 0 for p in points[2:]):
        return []
    mx, my = sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points)
    points.sort(key=lambda p: math.atan2(p[1] - my, p[0] - mx))
    return [(points[i], points[(i + 1) % len(points)]) for i in range(len(points))]


def grid_drawing(seed, size=12, count=20, attempts=400):
    rng = random.Random(seed)
    # Long segments cross a lot; small closed rings among them end up
    # inside faces (islands), touching them at a node, or crossed.
    segments = []
    for _ in range(attempts):
        if len(segments) >= count:
            break
        if rng.random() < 0.3:
            added = _grid_ring(rng, size)
        else:
            a = (rng.randint(0, size), rng.randint(0, size))
            b = (rng.randint(0, size), rng.randint(0, size))
            added = [(a, b)] if a != b else []
        if not added or any(s in segments or s[::-1] in segments for s in added):
            continue
        if _well_separated(segments + added):
            segments += added
    # A few segments go in as polylines, which the run explodes first.
    figures = [Line((float(a[0]), float(a[1])), (float(b[0]), float(b[1])), rng.random() < 0.2)
               for a, b in segments]
    return Drawing("grid-%d" % seed, figures, tolerance=1e-9)


# --- floor plans -------------------------------------------------------------

WALL = 0.2
OUTER_WALL = 0.3
DOOR = 0.9


def _tenths(rng, low, high):
    """A multiple of 0.1 in [low, high]."""
    return round(rng.randint(int(round(low * 10)), int(round(high * 10))) / 10.0, 1)


def _split_rooms(rng, room, depth):
    """Guillotine cuts: the room's box and the walls between the parts."""
    x0, y0, x1, y1 = room
    width, height = x1 - x0, y1 - y0
    vertical = width >= height
    span = width if vertical else height
    if depth == 0 or span < 2 * 2.6 + WALL:
        return [room], []
    at = _tenths(rng, (x0 if vertical else y0) + 2.6, (x1 if vertical else y1) - 2.6 - WALL)
    # Rounded to tenths so that every figure built on the same place gets
    # the same double.
    beyond = round(at + WALL, 1)
    if vertical:
        wall = (at, y0, beyond, y1)
        parts = [(x0, y0, at, y1), (beyond, y0, x1, y1)]
    else:
        wall = (x0, at, x1, beyond)
        parts = [(x0, y0, x1, at), (x0, beyond, x1, y1)]
    rooms, walls = [], [wall]
    for part in parts:
        r, w = _split_rooms(rng, part, depth - 1)
        rooms += r
        walls += w
    return rooms, walls


def _door(rng, wall, rooms, figures, known, keep_out):
    """An opening in an inner wall where a room lies on one side; the leaf
    and its swing go into that room.  Returns the opening, or None."""
    x0, y0, x1, y1 = wall
    vertical = (x1 - x0) < (y1 - y0)
    length = (y1 - y0) if vertical else (x1 - x0)
    if length < DOOR + 1.0:
        return None
    side = rng.choice((-1, 1))
    # The room on the chosen side must run along the whole opening.
    start = _tenths(rng, (y0 if vertical else x0) + 0.4, (y1 if vertical else x1) - 0.4 - DOOR)
    if vertical:
        face = x0 if side < 0 else x1
        probe = (face + side * 0.05, start + DOOR / 2)
    else:
        face = y0 if side < 0 else y1
        probe = (start + DOOR / 2, face + side * 0.05)
    room = next((r for r in rooms if r[0] < probe[0] < r[2] and r[1] < probe[1] < r[3]), None)
    if room is None:
        return None
    lo, hi = (room[1], room[3]) if vertical else (room[0], room[2])
    if start < lo + 0.3 or start + DOOR > hi - 0.3:
        return None
    end = round(start + DOOR, 1)
    reach = round(face + side * DOOR, 1)
    if vertical:
        opening = (x0, start, x1, end)
        hinge, jamb, tip = (face, start), (face, end), (reach, start)
    else:
        opening = (start, y0, end, y1)
        hinge, jamb, tip = (start, face), (end, face), (start, reach)
    # The square the swing sweeps through, kept clear of other swings.
    corner = (round(tip[0] + jamb[0] - hinge[0], 1), round(tip[1] + jamb[1] - hinge[1], 1))
    swept = Polygon([hinge, tip, corner, jamb])
    if any(swept.buffer(0.3).intersects(area) for area in keep_out):
        return None
    # The swing is a quarter circle about the hinge from the tip to the
    # far jamb; the arc runs counter-clockwise in the drawing.
    a_tip = math.degrees(math.atan2(tip[1] - hinge[1], tip[0] - hinge[0]))
    a_jamb = math.degrees(math.atan2(jamb[1] - hinge[1], jamb[0] - hinge[0]))
    if (a_jamb - a_tip) % 360.0 < 180.0:
        arc = Arc(hinge, DOOR, a_tip % 360.0, a_jamb % 360.0, tip, jamb)
    else:
        arc = Arc(hinge, DOOR, a_jamb % 360.0, a_tip % 360.0, jamb, tip)
    figures += [Line(hinge, tip), arc]
    if rng.random() < 0.5:
        figures.append(Line(hinge, jamb))
        known.append(KnownRegion("door swing", math.pi * DOOR * DOOR / 4, 2 * DOOR + math.pi * DOOR / 2))
    keep_out.append(swept)
    return box(*opening)


def _place(rng, room, radius, keep_out, clearance=0.3):
    """A centre in the room at least clearance from its walls and from every
    kept-out area, or None."""
    x0, y0, x1, y1 = room
    if min(x1 - x0, y1 - y0) <= 2 * (radius + clearance):
        return None
    for _ in range(40):
        cx = rng.uniform(x0 + radius + clearance, x1 - radius - clearance)
        cy = rng.uniform(y0 + radius + clearance, y1 - radius - clearance)
        spot = Polygon([(cx - radius, cy - radius), (cx + radius, cy - radius), (cx + radius, cy + radius),
                        (cx - radius, cy + radius)]).buffer(clearance)
        if not any(spot.intersects(area) for area in keep_out):
            keep_out.append(spot)
            return round(cx, 3), round(cy, 3)
    return None


def _column(rng, room, figures, known, keep_out):
    radius = _tenths(rng, 0.1, 0.3)
    centre = _place(rng, room, radius, keep_out)
    if centre is None:
        return
    cx, cy = centre
    kind = rng.random()
    if kind < 0.4:
        figures.append(Circle(centre, radius))
        known.append(KnownRegion("round column", math.pi * radius * radius, 2 * math.pi * radius))
    elif kind < 0.7:
        # A circle drawn as two half-circle bulges.
        figures.append(Polyline([(cx - radius, cy, 1.0), (cx + radius, cy, 1.0)], closed=True))
        known.append(KnownRegion("bulged column", math.pi * radius * radius, 2 * math.pi * radius))
    else:
        s = radius
        figures.append(Polyline([(cx - s, cy - s, 0.0), (cx + s, cy - s, 0.0), (cx + s, cy + s, 0.0),
                                 (cx - s, cy + s, 0.0)], closed=True))


def _nested_room(rng, room, figures, known, keep_out):
    """A room inside the room (a shaft, a closet), sometimes with a column."""
    x0, y0, x1, y1 = room
    if x1 - x0 < 3.0 or y1 - y0 < 3.0:
        return
    w, h = _tenths(rng, 0.8, (x1 - x0) / 2), _tenths(rng, 0.8, (y1 - y0) / 2)
    centre = _place(rng, room, max(w, h) / 2, keep_out)
    if centre is None:
        return
    cx, cy = centre
    inner = (round(cx - w / 2, 3), round(cy - h / 2, 3), round(cx + w / 2, 3), round(cy + h / 2, 3))
    figures.append(Polyline([(inner[0], inner[1], 0.0), (inner[2], inner[1], 0.0), (inner[2], inner[3], 0.0),
                             (inner[0], inner[3], 0.0)], closed=True))
    if rng.random() < 0.6:
        _column(rng, inner, figures, known, [])


def _ring_figures(rng, coords):
    """A wall outline as one closed polyline or as its separate lines."""
    points = coords[:-1]
    if rng.random() < 0.5:
        return [Polyline([(x, y, 0.0) for x, y in points], closed=True)]
    return [Line(points[i], points[(i + 1) % len(points)]) for i in range(len(points))]


def plan_drawing(seed):
    rng = random.Random(seed)
    width, height = _tenths(rng, 8, 16), _tenths(rng, 6, 12)
    inside = (OUTER_WALL, OUTER_WALL, round(width - OUTER_WALL, 1), round(height - OUTER_WALL, 1))
    rooms, walls = _split_rooms(rng, inside, rng.randint(1, 3))
    figures, known, keep_out = [], [], []
    shell = box(0, 0, width, height).difference(box(*inside))
    wall_area = unary_union([shell] + [box(*w) for w in walls])
    openings = [o for o in (_door(rng, w, rooms, figures, known, keep_out) for w in walls if rng.random() < 0.8)
                if o is not None]
    wall_area = wall_area.difference(unary_union(openings)) if openings else wall_area
    for polygon in getattr(wall_area, "geoms", [wall_area]):
        for ring in [polygon.exterior] + list(polygon.interiors):
            figures += _ring_figures(rng, list(ring.coords))
    for room in rooms:
        for _ in range(rng.randint(0, 2)):
            _column(rng, room, figures, known, keep_out)
        if rng.random() < 0.4:
            _nested_room(rng, room, figures, known, keep_out)
    return Drawing("plan-%d" % seed, figures, known, tolerance=1e-5)


# --- figures with closed forms -----------------------------------------------

def curves_drawing(seed):
    """Separate figures, each one region or two, with their exact measures."""
    rng = random.Random(seed)
    figures, known = [], []
    x = 0.0

    # A lone ellipse, turned.
    a, b = _tenths(rng, 2, 5), _tenths(rng, 0.5, 1.9)
    turn = rng.uniform(0, math.pi)
    lone = Ellipse((x + a, 0.0), (a * math.cos(turn), a * math.sin(turn)), b / a)
    figures.append(lone)
    x += 2 * a + 2

    # An ellipse inside a rectangle: the rectangle's net area loses it.
    a, b = _tenths(rng, 1, 2), _tenths(rng, 0.3, 0.9)
    w, h = 2 * a + 2, 2 * b + 2
    island = Ellipse((x + w / 2, h / 2), (a, 0.0), b / a)
    figures += [Polyline([(x, 0, 0.0), (x + w, 0, 0.0), (x + w, h, 0.0), (x, h, 0.0)], closed=True), island]
    round_island = (w * h, 2 * (w + h))
    x += w + 2

    # A rectangle with one side bulged out and one bulged in.
    w, h = _tenths(rng, 2, 5), _tenths(rng, 2, 4)
    out, inward = rng.uniform(0.1, 0.9), -rng.uniform(0.1, 0.5)
    corners = [(x, 0.0), (x + w, 0.0), (x + w, h), (x, h)]
    figures.append(Polyline([(x, 0.0, out), (x + w, 0.0, 0.0), (x + w, h, inward), (x, h, 0.0)], closed=True))
    area = (w * h + bulge_segment_area(corners[0], corners[1], out)
            - bulge_segment_area(corners[2], corners[3], inward))
    perimeter = 2 * h + bulge_arc_length(corners[0], corners[1], out) + bulge_arc_length(corners[2], corners[3], inward)
    known.append(KnownRegion("bulged rectangle", area, perimeter))
    x += w + 2

    # A lens: two arcs through the same two points.
    r = _tenths(rng, 1, 3)
    half = _tenths(rng, 0.3, r - 0.2)
    c = x + r
    top, bottom = (c, half), (c, -half)
    alpha = math.degrees(math.asin(half / r))
    offset = math.sqrt(r * r - half * half)
    figures.append(Arc((c - offset, 0.0), r, 360 - alpha, alpha, bottom, top))
    figures.append(Arc((c + offset, 0.0), r, 180 - alpha, 180 + alpha, top, bottom))
    theta = 2 * math.radians(alpha)
    known.append(KnownRegion("lens", r * r * (theta - math.sin(theta)), 2 * r * theta))
    x += 2 * r + 2

    # A circle in two bulges beside a circle.
    r = _tenths(rng, 0.5, 2)
    figures.append(Polyline([(x, 0.0, 1.0), (x + 2 * r, 0.0, 1.0)], closed=True))
    figures.append(Circle((x + 3 * r + 1, 0.0), r))
    known += [KnownRegion("bulged circle", math.pi * r * r, 2 * math.pi * r),
              KnownRegion("circle", math.pi * r * r, 2 * math.pi * r)]

    drawing = Drawing("curves-%d" % seed, figures, known, tolerance=1e-5)
    # What the run's sampling of an ellipse may cost follows from the
    # tolerance of the whole drawing, known once every figure is in.
    fuzz = drawing.fuzz()
    for what, ellipse in (("ellipse", lone), ("ellipse island", island)):
        known.append(KnownRegion(what, ellipse.area(), ellipse.length(), *ellipse.allowance(fuzz)))
    # The rectangle's sides are exact; only its hole is sampled.
    known.append(KnownRegion("rectangle round an ellipse", round_island[0] - island.area(), round_island[1],
                             island.allowance(fuzz)[0]))
    return drawing


FAMILIES = {"grid": grid_drawing, "plan": plan_drawing, "curves": curves_drawing}
