#!/usr/bin/python3
"""The regions program against shapely (GEOS) on generated drawings.

Each drawing is written as DXF, run through the regions program, and its
regions are compared with the faces that polygonize finds in the same
linework: the same number of regions; a one-to-one match in which each
region's net area equals its face's and its label point lies inside the
face's outer ring; per matched pair the outer perimeter and the number of
islands; and every region with a closed form (a circle, a door swing, an
ellipse, a bulged side) is among the regions.  The allowed relative error
is the drawing's own: what sampling the curves may cost.

    differential.py --regions PROGRAM [--runner WINE-RUN] --family grid|plan|curves
                    [--seeds 1-40] [--long] [--work DIR] [--no-islands]

--long (or ZONIMAX_REGIONS_LONG=1 in the environment) runs ten times as
many seeds.  The drawings of failing cases are kept in the work folder.
"""
import argparse
import os
import subprocess
import sys
import tempfile

# The modules beside this script; no compiled copies in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from shapely.geometry import Point  # noqa: E402

from drawings import FAMILIES  # noqa: E402
from faces import expected_faces, faces_without_islands  # noqa: E402

DEFAULT_SEEDS = {"grid": 40, "plan": 16, "curves": 8}


class Region:
    def __init__(self, line):
        fields = line.split(",")
        self.area, self.perimeter = float(fields[0]), float(fields[1])
        self.islands = int(fields[2])
        self.label = Point(float(fields[3]), float(fields[4]))

    def describe(self):
        return "region area %.12g perimeter %.12g islands %d, label (%.6g %.6g)" % (
            self.area, self.perimeter, self.islands, self.label.x, self.label.y)


def run_program(program, runner, path, islands):
    command = ([runner] if runner else []) + [program, path] + ([] if islands else ["--no-islands"])
    done = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise RuntimeError("%s exited with %d:\n%s%s" % (" ".join(command), done.returncode, done.stdout,
                                                          done.stderr))
    regions, warnings = [], []
    for line in done.stdout.splitlines():
        if line.startswith("warning: "):
            warnings.append(line[len("warning: "):])
        elif line:
            regions.append(Region(line))
    return regions, warnings


def close(a, b, tolerance, allowance=0.0):
    """Within the relative tolerance, plus what curves allow in absolute
    terms."""
    return abs(a - b) <= tolerance * max(1.0, abs(a), abs(b)) + allowance


def match(regions, faces, tolerance, allowances):
    """A one-to-one pairing by area and label point (Kuhn's augmenting
    paths): equal squares in different places must not be crossed over."""
    fits = [[j for j, f in enumerate(faces)
             if close(r.area, f.area, tolerance, allowances[j][0]) and f.outline.buffer(1e-9).contains(r.label)]
            for r in regions]
    face_of = {}

    def augment(i, seen):
        for j in fits[i]:
            if j in seen:
                continue
            seen.add(j)
            if j not in face_of or augment(face_of[j], seen):
                face_of[j] = i
                return True
        return False

    for i in range(len(regions)):
        augment(i, set())
    return {i: j for j, i in face_of.items()}


def compare(drawing, regions, faces, islands_on):
    """The faults found, as lines of text; none when the run agrees."""
    faults = []
    tolerance = drawing.tolerance
    if not islands_on:
        faces = faces_without_islands(faces)
    if len(regions) != len(faces):
        faults.append("%d regions, shapely finds %d faces" % (len(regions), len(faces)))
    allowances = [drawing.allowance(face.polygon.boundary) for face in faces]
    pairs = match(regions, faces, tolerance, allowances)
    for i, region in enumerate(regions):
        if i not in pairs:
            faults.append("no face for " + region.describe())
            continue
        face = faces[pairs[i]]
        if not close(region.perimeter, face.perimeter, tolerance, allowances[pairs[i]][1]):
            faults.append("perimeter differs: %s / %s" % (region.describe(), face.describe()))
        if region.islands != face.islands:
            faults.append("islands differ: %s / %s" % (region.describe(), face.describe()))
    matched = set(pairs.values())
    for j, face in enumerate(faces):
        if j not in matched:
            faults.append("no region for " + face.describe())
    # The closed forms are of regions with their islands taken out.
    for known in drawing.known if islands_on else []:
        if not any(close(r.area, known.area, tolerance, known.area_allowance)
                   and close(r.perimeter, known.perimeter, tolerance, known.perimeter_allowance)
                   for r in regions):
            faults.append("no region for the %s: area %.12g perimeter %.12g" % (known.what, known.area,
                                                                              known.perimeter))
    return faults


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        seeds += list(range(int(low), int(high or low) + 1))
    return seeds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--regions", required=True, help="the regions program")
    parser.add_argument("--runner", help="runs the program (the Wine runner for a Windows build)")
    parser.add_argument("--family", required=True, choices=sorted(FAMILIES))
    parser.add_argument("--seeds", help="e.g. 1-40 or 3,7,9")
    parser.add_argument("--long", action="store_true")
    parser.add_argument("--work", help="folder for the drawings")
    parser.add_argument("--no-islands", action="store_true")
    args = parser.parse_args()

    long_run = args.long or os.environ.get("ZONIMAX_REGIONS_LONG") == "1"
    count = DEFAULT_SEEDS[args.family] * (10 if long_run else 1)
    seeds = parse_seeds(args.seeds) if args.seeds else list(range(1, count + 1))
    work = args.work or tempfile.mkdtemp(prefix="zonimax-regions-")
    os.makedirs(work, exist_ok=True)
    islands_on = not args.no_islands

    failed = 0
    for seed in seeds:
        drawing = FAMILIES[args.family](seed)
        path = os.path.join(work, drawing.name + ".dxf")
        drawing.write_dxf(path)
        regions, warnings = run_program(args.regions, args.runner, path, islands_on)
        faults = compare(drawing, regions, expected_faces(drawing.linework()), islands_on)
        if faults:
            failed += 1
            print("FAIL %s (%s), %d regions" % (drawing.name, path, len(regions)))
            for line in faults + ["warning: " + w for w in warnings]:
                print("  " + line)
        else:
            print("ok   %s: %d regions" % (drawing.name, len(regions)))
            os.remove(path)
    print("%d of %d drawings agree" % (len(seeds) - failed, len(seeds)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
