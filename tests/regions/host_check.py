#!/usr/bin/python3
"""The command in the host program against the regions program.

A generated drawing is opened in the host program by a script, all its
objects are selected first and ZONIMAX runs on them, and the result
window's "Add all to the list" lists every region the run found: the
previews that this adds to the drawing, one per region, must be as many as
the lines the regions program prints for the same drawing.  Both run under Wine
here, from the same build.  The plug-in reads the settings file of the
Wine prefix, so this check assumes the default settings (island detection
on).

    host_check.py --regions PROGRAM --runner WINE-RUN --host PROGRAM
                  --plugin FILE --work DIR DRAWING-NAME...

A drawing name is a family and a seed, e.g. plan-3 or grid-7.
"""
import argparse
import json
import os
import subprocess
import sys

# The modules beside this script; no compiled copies in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from drawings import FAMILIES  # noqa: E402

# The result window's title and its command "Add all to the list".
RESULT_WINDOW = "ZONIMAX"
ADD_ALL = 32777
# Colour indices of what is drawn over the previews: the cursor's region
# (hatch 2, outlines 10 and 11) and the selected rows (hatch 1, outline 2).
HIGHLIGHT_COLOURS = (1, 2, 10, 11)


def regions_program_count(runner, program, path):
    done = subprocess.run([runner, program, path], capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise RuntimeError("the regions program exited with %d:\n%s" % (done.returncode, done.stderr))
    return sum(1 for line in done.stdout.splitlines() if line and not line.startswith("warning: "))


def listed_previews(dump):
    # Highlights come and go with the cursor and the timer; only the listed
    # regions' previews count.
    return sum(1 for entity in dump["transients"] if entity["colorIndex"] not in HIGHLIGHT_COLOURS)


def host_program_log(runner, host, plugin, script):
    # The host finds its plug-ins beside itself.
    done = subprocess.run([runner, os.path.basename(host), "--load", plugin, "--script", script],
                          cwd=os.path.dirname(host), capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout + done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--regions", required=True)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("drawings", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)

    failed = 0
    for name in args.drawings:
        family, _, seed = name.rpartition("-")
        drawing = FAMILIES[family](int(seed))
        path = os.path.join(args.work, drawing.name + ".dxf")
        drawing.write_dxf(path)
        expected = regions_program_count(args.runner, args.regions, path)

        # SELECT makes its set the pick-first selection, which the command
        # takes without a prompt.
        script = os.path.join(args.work, drawing.name + ".script")
        before = os.path.join(args.work, drawing.name + "-before.json")
        after = os.path.join(args.work, drawing.name + "-after.json")
        with open(script, "w", encoding="utf-8") as out:
            # The .move waits for the pick prompt, so the run has ended
            # before the first dump; the pause lets the window handle the
            # command before the second.  The empty line ends the pick mode.
            out.write('.open "%s"\nSELECT\nALL\n\nZONIMAX\n.move 0,0\n.dump "%s"\n.command %s %d\n'
                      '.pause 0.5\n.dump "%s"\n\n' % (path, before, RESULT_WINDOW, ADD_ALL, after))
        for old in (before, after):
            if os.path.exists(old):
                os.remove(old)
        status, log = host_program_log(args.runner, args.host, args.plugin, script)
        found = None
        if status == 0 and os.path.exists(before) and os.path.exists(after):
            with open(before, encoding="utf-8") as first, open(after, encoding="utf-8") as second:
                found = listed_previews(json.load(second)) - listed_previews(json.load(first))
        if found != expected:
            failed += 1
            print("FAIL %s: the regions program finds %d, the host program's run (exit %d) lists %s" % (
                drawing.name, expected, status, "nothing" if found is None else found))
            print("  " + log.strip().replace("\n", "\n  "))
        else:
            print("ok   %s: %d regions in both" % (drawing.name, expected))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
