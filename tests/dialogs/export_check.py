#!/usr/bin/python3
"""The Export menu of the result window in the host program.

A script opens a floor plan of three rooms, runs ZONIMAX on everything,
picks the rooms and sends the result window its export commands: the
clipboard's text, then TXT and CSV files through the save dialog (each
answered by the script), a cancelled dialog, and a CSV over a file that is
read-only.  What the clipboard and the files hold is compared byte for
byte; the dump of the host says which dialogs came up with which titles and
file types, and which boxes.  A second run in a Russian host checks the
Russian dialogs.  The plug-in reads the settings file of the Wine prefix,
so this check assumes the default settings.

    export_check.py --runner WINE-RUN --host PROGRAM --plugin FILE
                    --drawing DXF --work DIR
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

RESULT_WINDOW = "ZONIMAX"
COPY, EXPORT_TXT, EXPORT_CSV = 32795, 1352, 1350

# The rooms of the drawing, picked in this order: 5 by 8, 7.5 by 3.5 and
# 7.5 by 4.5, so 40 and 26 (8 long), 26.25 and 22, 33.75 and 24.
PICKS = ["2,4", "8,2", "8,6"]
ROWS = [("Area_1", "40", "26"), ("Area_2", "26.25", "22"), ("Area_3", "33.75", "24")]


def list_lines(total):
    # Every index and area text is shorter than 8: one tab after each.
    rows = ROWS + [(total, "100", "72")]
    return ["%s\t%s\t%s" % row for row in rows]


def csv_lines(total):
    return ["%s,%s,%s" % row for row in ROWS + [(total, "100", "72")]]


def crlf(lines):
    return "\r\n".join(lines).encode("utf-8")


def run_host(args, script, lang=None):
    command = [args.runner, os.path.basename(args.host)]
    if lang:
        command += ["--lang", lang]
    command += ["--load", args.plugin, "--script", script]
    done = subprocess.run(command, cwd=os.path.dirname(args.host), capture_output=True, text=True, timeout=240)
    return done.returncode, done.stdout + done.stderr


def write_script(path, drawing, lines):
    with open(path, "w", encoding="utf-8") as out:
        out.write('.open "%s"\nSELECT\nALL\n\nZONIMAX\n' % drawing)
        for pick in PICKS:
            out.write(".pick %s\n" % pick)
        # The boxes are answered and recorded; each command has a moment to
        # be handled before the next line.
        out.write(".pause 0.5\n.answer-boxes on\n")
        for line in lines:
            out.write(line + "\n")
        # Enter ends the pick mode.
        out.write("\n")


def export(command, answer):
    return ['.save-dialog "%s"' % answer if answer != "cancel" else ".save-dialog cancel",
            ".command %s %d" % (RESULT_WINDOW, command), ".pause 0.5"]


def set_immutable(path, on):
    try:
        done = subprocess.run(["chattr", "+i" if on else "-i", path], capture_output=True, timeout=30)
    except OSError:
        return False
    return done.returncode == 0


def read(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as data:
        return data.read()


class Checks:
    def __init__(self):
        self.failed = 0

    def expect(self, what, got, expected):
        if got == expected:
            print("ok   %s" % what)
        else:
            self.failed += 1
            print("FAIL %s:\n  expected %r\n  got      %r" % (what, expected, got))


def english(args, checks):
    work = os.path.join(args.work, "english")
    os.makedirs(work, exist_ok=True)
    clip, txt, csv = (os.path.join(work, name) for name in ("clipboard.txt", "list.txt", "list.csv"))
    # A name without an extension gets the dialog's.
    bare = os.path.join(work, "bare")
    locked = os.path.join(work, "locked.csv")
    dump, script = os.path.join(work, "dump.json"), os.path.join(work, "export.script")
    # What an earlier run left, but the locked file, which comes next.
    for old in os.listdir(work):
        path = os.path.join(work, old)
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif old != "locked.csv":
            os.remove(path)
    # An existing file is replaced without a question.
    with open(txt, "wb") as out:
        out.write(b"an older and longer list that must go entirely\r\n" * 4)
    # A target that cannot be replaced: a file with the immutable attribute,
    # which stops even a root user (a read-only file would not).
    if os.path.exists(locked):
        set_immutable(locked, False)
        os.remove(locked)
    with open(locked, "wb") as out:
        out.write(b"the old file\r\n")
    immutable = set_immutable(locked, True)

    write_script(script, args.drawing,
                 [".command %s %d" % (RESULT_WINDOW, COPY), ".pause 0.5", '.clipboard "%s"' % clip]
                 + export(EXPORT_TXT, txt) + export(EXPORT_CSV, csv) + export(EXPORT_CSV, bare)
                 + export(EXPORT_TXT, "cancel") + export(EXPORT_CSV, "cancel")
                 + (export(EXPORT_CSV, locked) if immutable else [])
                 + ['.dump "%s"' % dump])
    try:
        status, log = run_host(args, script)
    finally:
        if immutable:
            set_immutable(locked, False)
    checks.expect("the English host run ends well", (status, "failed" in log), (0, False))
    if status != 0:
        print("  " + log.strip().replace("\n", "\n  "))
    checks.expect("the clipboard holds the list, CR LF between the lines and none after the last",
                  read(clip), crlf(list_lines("TOTAL:")))
    checks.expect("the TXT file: the same text in UTF-8, replacing the old file", read(txt),
                  crlf(list_lines("TOTAL:")))
    checks.expect("the CSV file: three rooms and the totals", read(csv), crlf(csv_lines("TOTAL:")))
    checks.expect("a name without an extension gets csv", read(bare + ".csv"), crlf(csv_lines("TOTAL:")))
    if immutable:
        checks.expect("an immutable target keeps its old content", read(locked), b"the old file\r\n")
    else:
        print("skip an immutable target: chattr does not work here")
    checks.expect("the cancelled dialogs write nothing and no temporary file is left", sorted(os.listdir(work)),
                  ["bare.csv", "clipboard.txt", "dump.json", "export.script", "list.csv", "list.txt", "locked.csv"])
    state = json.load(open(dump, encoding="utf-8")) if os.path.exists(dump) else {}
    dialogs = [(d["title"], d["types"], bool(d["answer"])) for d in state.get("fileDialogs", [])]
    txt_dialog = ("Save data as *.TXT", ["Normal text file (*.txt)", "All files (*.*)"])
    csv_dialog = ("Save data as *.CSV", ["Spreadsheet (*.csv)", "All files (*.*)"])
    unwritable = 1 if immutable else 0
    checks.expect("the save dialogs' titles and file types", dialogs,
                  [txt_dialog + (True,), csv_dialog + (True,), csv_dialog + (True,), txt_dialog + (False,),
                   csv_dialog + (False,)]
                  + [csv_dialog + (True,)] * unwritable)
    boxes = [box["text"].split("\n")[0] for box in state.get("boxes", [])]
    checks.expect("the copy's notice, then a warning for each target that cannot be replaced", boxes,
                  ["The data from the list has been copied to the clipboard."]
                  + ["The file could not be written (error 5):"] * unwritable)


def russian(args, checks):
    work = os.path.join(args.work, "russian")
    os.makedirs(work, exist_ok=True)
    txt, csv = os.path.join(work, "list.txt"), os.path.join(work, "list.csv")
    dump, script = os.path.join(work, "dump.json"), os.path.join(work, "export.script")
    for old in (txt, csv, dump):
        if os.path.exists(old):
            os.remove(old)
    write_script(script, args.drawing, export(EXPORT_TXT, txt) + export(EXPORT_CSV, csv) + ['.dump "%s"' % dump])
    status, log = run_host(args, script, lang="1049")
    checks.expect("the Russian host run ends well", (status, "failed" in log), (0, False))
    if status != 0:
        print("  " + log.strip().replace("\n", "\n  "))
    checks.expect("the Russian TXT file in UTF-8", read(txt), crlf(list_lines("ИТОГО:")))
    checks.expect("the Russian CSV file in UTF-8", read(csv), crlf(csv_lines("ИТОГО:")))
    state = json.load(open(dump, encoding="utf-8")) if os.path.exists(dump) else {}
    checks.expect("the Russian dialogs' titles and file types",
                  [(d["title"], d["types"]) for d in state.get("fileDialogs", [])],
                  [("Сохранить данные как *.TXT", ["Текстовый файл (*.txt)", "Все файлы (*.*)"]),
                   ("Сохранить данные как *.CSV", ["Электронная таблица (*.csv)", "Все файлы (*.*)"])])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for option in ("--runner", "--host", "--plugin", "--drawing", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    args.drawing = os.path.abspath(args.drawing)
    checks = Checks()
    english(args, checks)
    russian(args, checks)
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
