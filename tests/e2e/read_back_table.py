#!/usr/bin/env python3
"""Reads the command line's CSV with Python's csv module and its JSON with json, as a
spreadsheet or a script would, and checks that the two hold the same table."""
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
    rows = list(csv.reader(io.StringIO(output(program, "--format", "csv"), newline="")))
    document = json.loads(output(program, "--format", "json"))
    assert rows[0] == ["span_m"] + COLUMNS, rows[0]
    assert document["inputs"] == {"name": "母屋 \"C\", 1", "stress": 1600, "slope": 25.0,
                                  "ix": 5000.0, "zx": 400.0}, document["inputs"]
    assert len(rows) - 1 == len(document["rows"]) == 111, (len(rows), len(document["rows"]))
    for line, row in zip(rows[1:], document["rows"]):
        assert float(line[0]) == row["span_m"], (line, row)
        assert [int(v) for v in line[1:]] == [row[c] for c in COLUMNS], (line, row)
    assert rows[1] == ["1.00", "462374", "416136", "277424", "231187", "208068", "184949",
                       "138712", "52842", "79264"], rows[1]
    print("%d rows read back alike from CSV and JSON" % (len(rows) - 1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
