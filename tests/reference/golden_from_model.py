#!/usr/bin/env python3
"""Lays the load tables of the golden files out again from the model in load_table_model.py,
keeping every other byte of each file as it is.

Each table is found in its file from its first heading to its final new page; its page heading
(the title lines to the column heading) is taken from the file itself, so Shift-JIS and UTF-8
transcripts alike keep theirs. The table part is then rebuilt by the report's layout:

    heading, an empty record, then each row as a record ("\\r\\n" + row); after every 5th row an
    empty record; after every 40th a new page record ("\\r\\n\\f\\b \\r") and the whole heading
    again with its empty record; after the last row the final new page record.

A record's line end is written at the start of the next record, hence "\\r\\n" + row.

  golden_from_model.py --check        the files must be given back byte for byte by the model
                                      (the new slope formula), the layout of each file's own rows
                                      too, and each file's tables must be those its answers type
                                      (by the dialog's rules) and its headings show
  golden_from_model.py --check-old    the same with the old slope formula: it gave back every
                                      file as it was before the new formula (commit acebf27),
                                      which proved this regenerator before it rewrote them
  golden_from_model.py --write        rewrites the files in place from the model (the new
                                      formula), and says for each what changed
  golden_from_model.py --show         as --write, without writing
A last argument --golden DIR reads (and writes) the files under DIR instead of tests/golden, e.g.
the files of an earlier commit for --check-old.
"""
import os
import re
import sys

import load_table_model as model

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "..", "golden")

# The files and their tables (stress choice, slope, Ix, Zx as typed), in the order they appear.
MENU_PATHS = [(1, "25", "100", "20"), (1, "25", "120", "25"), (1, "30", "120", "25"), (2, "0", "1000", "100")]
FILES = [
    ("table_1600_25_100_20.txt", [(1, "25", "100", "20")]),
    ("table_1600_25_5000_400.txt", [(1, "25", "5000", "400")]),
    ("table_1400_0_1000_100.txt", [(2, "0", "1000", "100")]),
    ("sessions/loads_beyond_32_bits.pipe", [(1, "25", "100", "3.25115E7")]),
    ("sessions/table_of_111_rows.pipe", [(1, "25", "5000", "400")]),
    ("sessions/table_of_111_rows.tty", [(1, "25", "5000", "400")]),
    ("sessions/menu_paths.pipe", MENU_PATHS),
    ("sessions/menu_paths.tty", MENU_PATHS),
    ("sessions/menu_paths.utf8", MENU_PATHS),
    ("sessions/menu_new_slope_not_flat.pipe", [(1, "0", ".01", ".01"), (1, "2.5", ".01", ".01")]),
    ("sessions/menu_new_slope_not_flat.tty", [(1, "0", ".01", ".01"), (1, "2.5", ".01", ".01")]),
    # A slope so steep that every load is trillions: 111 rows of asterisks.
    ("sessions/extreme_slope_huge_loads.pipe", [(1, "3E11", "100", "100")]),
]
# Sessions whose calculation ends the program before or in its first row: no table to lay out.
NOT_MINE = ("extreme_constant_", "extreme_ix_", "extreme_tiny_", "extreme_slope_overflow", "arithmetic_overflow")

TITLE = b"                      ***** "
COLUMN_HEADING = b"(SPAN) (L/180)"
NEW_PAGE = b"\r\n\f\b \r"
EMPTY = b"\r\n"
ROW = re.compile(rb"\r\n[ 0-9.]{6}(?:  (?:[ \-0-9]{6}|\*{6})){9}(?=\r\n)")


class Layout(Exception):
    pass


def locate(data, start):
    """The next table from `start`: (begin, end, heading, rows as bytes)."""
    begin = data.find(TITLE, start)
    if begin < 0:
        raise Layout("no table heading after byte %d" % start)
    column = data.find(COLUMN_HEADING, begin)
    if column < 0:
        raise Layout("no column heading after byte %d" % begin)
    heading_end = data.find(b"\r\n", column)
    heading = data[begin:heading_end]
    p, rows = heading_end, []
    while True:
        m = ROW.match(data, p)
        if m:
            rows.append(m.group()[2:])
            p = m.end()
        elif data.startswith(NEW_PAGE + b"\r\n" + heading, p):
            p += len(NEW_PAGE) + 2 + len(heading)
        elif data.startswith(NEW_PAGE, p):
            return begin, p + len(NEW_PAGE), heading, rows
        elif data.startswith(EMPTY + b"\r\n", p):
            p += len(EMPTY)
        else:
            raise Layout("unexpected bytes at %d: %r" % (p, data[p:p + 40]))


def render(heading, rows):
    out = [heading, EMPTY]
    for i, text in enumerate(rows, 1):
        out.append(b"\r\n" + text)
        if i % 5 == 0:
            out.append(EMPTY)
        if i % 40 == 0:
            out += [NEW_PAGE, b"\r\n", heading, EMPTY]
    out.append(NEW_PAGE)
    return b"".join(out)


def model_rows(table, slope_formula):
    stress, koubai, ix, zx = table
    return [model.format_row(*r).encode("ascii")
            for r in model.table(stress, koubai, ix, zx, slope_formula=slope_formula)]


def regenerate(data, tables, slope_formula):
    """(new bytes, [(table, old rows, new rows)])."""
    pieces, p, report = [], 0, []
    for table in tables:
        begin, end, heading, old = locate(data, p)
        if render(heading, old) != data[begin:end]:
            raise Layout("the layout of the file's own rows is not given back, table %s" % (table,))
        check_heading(heading, table)
        new = model_rows(table, slope_formula)
        pieces += [data[p:begin], render(heading, new)]
        report.append((table, old, new))
        p = end
    if data.find(TITLE, p) >= 0:
        raise Layout("a table beyond the %d listed" % len(tables))
    pieces.append(data[p:])
    return b"".join(pieces), report


def check_heading(heading, table):
    """The heading shows the table's stress, slope, Ix and Zx (as far as its fields show them)."""
    stress, koubai, ix, zx = table
    if (b"%d Kg/cm2" % (1600 if stress == 1 else 1400)) not in heading:
        raise Layout("heading without the stress of %s" % (table,))
    slope = re.search(rb"([ .0-9*\-]{7})   \(", heading)
    second = re.search(rb"([ .0-9*\-]{7}) \(cm4\)", heading)
    modulus = re.search(rb"([ .0-9*\-]{7}) \(cm3\)", heading)
    for m, value, decimals in ((slope, koubai, 3), (second, ix, 2), (modulus, zx, 2)):
        if not m:
            raise Layout("heading without its figures for %s" % (table,))
        text = m.group(1).decode().strip()
        if set(text) == {"*"}:
            if float(value) < 10 ** (6 - decimals):
                raise Layout("a figure shown as too wide: %s in %s" % (value, table))
        elif abs(float(text) - float(value)) > 0.5 * 10 ** -decimals + 1e-9:
            raise Layout("heading shows %s for %s in %s" % (text, value, table))


# ---------------------------------------------------------------------------------------------
# The dialog's rules, enough to read the tables a session's answers type.
def number(line):
    try:
        return float(line.strip())
    except ValueError:
        return None


def tables_of_answers(text):
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    it = iter(lines)
    tables = []
    def first_calculation():
        while True:
            answer = next(it).strip()
            if answer in ("1", "2"):
                break
        stress = int(answer)
        while next(it).strip() not in ("1", "2"):
            pass
        next(it)  # the name
        values = [next(it).strip() for _ in range(3)]
        if any(number(v) is None for v in values):
            raise StopIteration
        return [stress] + values
    def positive():
        while True:
            line = next(it).strip()
            v = number(line)
            if v is not None and v > 0:
                return line
    try:
        current = first_calculation()
        while True:
            tables.append(tuple(current))
            next(it)  # the pause
            while True:
                choice = next(it).strip()
                if choice in ("1", "2", "3", "4"):
                    break
                if number(choice) is None and not re.fullmatch(r"#\d+", choice):
                    raise StopIteration  # a malformed answer ends the program
            if choice == "1":
                current[2], current[3] = positive(), positive()
            elif choice == "2":
                current[1] = positive()
            elif choice == "3":
                current = first_calculation()
            else:
                break
    except StopIteration:
        pass
    return tables


def scan_sessions():
    """Every session whose answers type a table with a slope: (name, tables)."""
    found = []
    folder = os.path.join(GOLDEN, "sessions")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".answers") and not name.startswith(NOT_MINE):
            tables = tables_of_answers(open(os.path.join(folder, name), encoding="latin-1").read())
            found.append((name[:-len(".answers")], tables))
    return found


def sessions_checked():
    """The listed sessions' tables are their answers'; no other session has a sloped table."""
    failures = 0
    listed = {path: tables for path, tables in FILES}
    for name, tables in scan_sessions():
        for suffix in (".pipe", ".tty", ".utf8"):
            path = "sessions/" + name + suffix
            if not os.path.exists(os.path.join(GOLDEN, path)):
                continue
            typed = [(t[0], t[1], t[2], t[3]) for t in tables]
            data = open(os.path.join(GOLDEN, path), "rb").read()
            shown = sum(1 for m in re.finditer(re.escape(TITLE), data)
                        if not data[:m.start()].endswith(NEW_PAGE + b"\r\n"))
            if shown != len(typed):
                print("%s: %d tables shown, its answers type %d" % (path, shown, len(typed)))
                failures += 1
            if path in listed:
                if [tuple(t) for t in listed[path]] != typed:
                    print("%s: listed %s, its answers type %s" % (path, listed[path], typed))
                    failures += 1
            elif any(float(t[1]) != 0 for t in typed):
                print("%s: a sloped table not listed: %s" % (path, typed))
                failures += 1
    return failures


def main(argv):
    global GOLDEN
    if len(argv) > 3 and argv[-2] == "--golden":
        GOLDEN, argv = argv[-1], argv[:-2]
    mode = argv[1] if len(argv) > 1 else "--check"
    if mode not in ("--check", "--check-old", "--write", "--show"):
        print(__doc__)
        return 2
    failures = 0
    if mode in ("--check", "--check-old"):
        formula = "old" if mode == "--check-old" else "new"
        failures += sessions_checked()
        for path, tables in FILES:
            data = open(os.path.join(GOLDEN, path), "rb").read()
            try:
                new, report = regenerate(data, tables, formula)
            except (Layout, ArithmeticError) as e:
                print("%s: %s" % (path, e))
                failures += 1
                continue
            rows = sum(len(r[1]) for r in report)
            if new == data:
                print("%s: given back byte for byte (%d tables, %d rows)" % (path, len(tables), rows))
            else:
                print("%s: NOT given back by the %s formula" % (path, formula))
                failures += 1
        print("%s %s" % (mode[2:], "FAILED" if failures else "passed"))
        return 1 if failures else 0
    for path, tables in FILES:
        full = os.path.join(GOLDEN, path)
        data = open(full, "rb").read()
        new, report = regenerate(data, tables, "new")
        if new == data:
            print("%s: unchanged" % path)
        else:
            print("%s: changed" % path)
            if mode == "--write":
                with open(full, "wb") as f:
                    f.write(new)
        for table, old, rows in report:
            differ = sum(1 for a, b in zip(old, rows) if a != b) + abs(len(old) - len(rows))
            print("  %s: %d rows before, %d after, %d differ" % (table, len(old), len(rows), differ))
            for a, b in zip(old, rows):
                if a != b:
                    print("    before %s\n    after  %s" % (a.decode(), b.decode()))
                    break
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
