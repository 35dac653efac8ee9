#!/usr/bin/env python3
"""Runs the built program for a set of inputs and compares every printed row of each table
with the independent model in load_table_model.py: the dialog's tables, and the command line's
for purlin spacings other than 1 m and in N/m2."""
import subprocess
import sys

import load_table_model as model

INPUTS = [
    (1, "25", "100", "20"), (2, "0", "1000", "100"), (1, "25", "5000", "400"),
    (1, "30", "250.5", "35.7"), (2, "45", "1234", "98.7"), (1, "3.5", "47.3", "9.46"),
    (2, "100", "12000", "800"), (1, ".5", "20.1", "5.3"), (2, "15", "77.7", "13.3"),
    (1, "60", "3.3E3", "2.1E2"), (2, "7.5", "555.5", "66.6"), (1, "1E2", "9999", "999"),
    # Loads beyond 32 bits, printed as too wide for their fields and never wrapped.
    (1, "0", "1E8", "100"), (1, "25", "100", "3.25115E7"),
    # A slope of 100 in 1: a cosine of 0.01; one of 3E11: loads of trillions, all asterisks.
    (2, "1E4", "80.7", "16.1"), (1, "3E11", "100", "100"),
]

# The command line's tables of purlins S apart, in kg/m2 or N/m2 (stress, slope, Ix, Zx, S, units).
SPACED = [
    (1, "25", "80.7", "16.1", "1.8", "kgf"), (1, "25", "80.7", "16.1", "1.8", "si"),
    (2, "30", "1690", "135", "1", "si"), (1, "0", "1000", "100", "0.45", "kgf"),
    (2, "100", "250.5", "35.7", "2.5", "si"), (1, "4.5", "47.3", "9.46", "0.7", "kgf"),
]


def printed_rows(program, stress, koubai, ix, zx):
    answers = "%d\n2\nMODEL\n%s\n%s\n%s\n\n4\n" % (stress, koubai, ix, zx)
    out = subprocess.run([program], input=answers.encode(), capture_output=True, check=True).stdout
    lines = out.decode("cp932").split("\r\n")
    return [line for line in lines if line[:6].strip().replace(".", "").isdigit()]


def table_rows(program, stress, koubai, ix, zx, spacing, units):
    """The rows of `purlin table` as the report edits them."""
    out = subprocess.run([program, "table", "--stress", "1600" if stress == 1 else "1400", "--slope", koubai,
                          "--ix", ix, "--zx", zx, "--spacing", spacing, "--units", units, "--format", "report"],
                         capture_output=True, check=True).stdout
    lines = out.decode("cp932").split("\r\n")
    return [line for line in lines if line[:6].strip().replace(".", "").isdigit()]


def main(program):
    failures = 0
    for stress, koubai, ix, zx, spacing, units in SPACED:
        expected = [model.format_row(*row) for row in
                    model.table(stress, model.Q(koubai), model.Q(ix), model.Q(zx), spacing=model.Q(spacing),
                                units=units)]
        rows = table_rows(program, stress, koubai, ix, zx, spacing, units)
        if rows != expected or not rows:
            failures += 1
            print("DIFFERS for", stress, koubai, ix, zx, spacing, units, len(rows), len(expected))
            for a, b in zip(rows, expected):
                if a != b:
                    print("  printed", a, "\n  model  ", b)
        else:
            print("%d rows agree for %s" % (len(rows), (stress, koubai, ix, zx, spacing, units)))
    for stress, koubai, ix, zx in INPUTS:
        expected = [model.format_row(*row) for row in
                    model.table(stress, model.Q(koubai), model.Q(ix), model.Q(zx))]
        rows = printed_rows(program, stress, koubai, ix, zx)
        if rows != expected:
            failures += 1
            print("DIFFERS for", stress, koubai, ix, zx)
            for a, b in zip(rows, expected):
                if a != b:
                    print("  printed", a, "\n  model  ", b)
        else:
            print("%d rows agree for %s" % (len(rows), (stress, koubai, ix, zx)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
