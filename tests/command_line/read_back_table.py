#!/usr/bin/env python3
"""Reads the command line's CSV with Python's csv module and its JSON with json, as a
spreadsheet or a script would, and checks that the two hold the same inputs and the same
table."""
import csv
import io
import json
import subprocess
import sys

TABLE = ["table", "--slope", "25", "--ix", "5000", "--zx", "400", "--name", "母屋 \"C\", 1"]
COLUMNS = ["L/180", "L/200", "L/300", "L/360", "L/400", "L/450", "L/600", "long_term", "short_term"]


def output(program, *options):
    run = subprocess.run([program, *TABLE, *options], capture_output=True, check=True,
                         env={"LC_ALL": "C.UTF-8"})
    return run.stdout.decode("utf-8")


def main(program):
    lines = list(csv.reader(io.StringIO(output(program, "--format", "csv", "--spacing", "2"), newline="")))
    # The inputs, a name, a value and a unit a line, then an empty line, then the table.
    assert lines[0] == ["input", "value", "unit"], lines[0]
    blank = lines.index([])
    inputs = {line[0]: line[1:] for line in lines[1:blank]}
    rows = lines[blank + 1:]
    document = json.loads(output(program, "--format", "json", "--spacing", "2"))
    assert rows[0] == ["span_m"] + COLUMNS, rows[0]
    assert document["inputs"] == {"name": "母屋 \"C\", 1", "stress": 1600, "slope": 25.0,
                                  "ix": 5000.0, "zx": 400.0, "spacing": 2.0, "units": "kgf"}, document["inputs"]
    assert inputs["name"] == ["母屋 \"C\", 1", ""], inputs
    assert inputs["stress"] == ["1600", "kg/cm2"] and inputs["spacing"] == ["2", "m"], inputs
    assert inputs["loads"] == ["per m2 of roof", "kg/m2"], inputs
    assert inputs["not checked"][0] == document["not_checked"], (inputs, document["not_checked"])
    assert "weak axis" in document["not_checked"] and "purlin check" in document["not_checked"]
    assert len(rows) - 1 == len(document["rows"]), (len(rows), len(document["rows"]))
    for line, row in zip(rows[1:], document["rows"]):
        assert float(line[0]) == row["span_m"], (line, row)
        assert [int(v) for v in line[1:]] == [row[c] for c in COLUMNS], (line, row)
    # Purlins 2 m apart: each value of the row at 1 m over 2, truncated, which for a whole
    # divisor is the truncated load over 2.
    at_one_metre = list(csv.reader(io.StringIO(output(program, "--format", "csv"), newline="")))
    at_one_metre = at_one_metre[at_one_metre.index([]) + 2:]
    halved = [[line[0]] + [str(int(v) // 2) for v in line[1:]] for line in at_one_metre]
    # The table ends at the first span whose L/600 load per m2 of roof is below 60.
    ends = next(i for i, line in enumerate(halved + [None]) if line is None or int(line[7]) < 60)
    assert rows[1:] == halved[:ends], (rows[1:3], halved[:2], len(rows) - 1, ends)
    print("%d rows read back alike from CSV and JSON" % (len(rows) - 1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
