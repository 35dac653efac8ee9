#!/usr/bin/env python3
"""An independent computation of the lip channels' section properties, exact in rational
arithmetic but for pi, which is taken to 50 digits, compared with what `purlin sections` prints
to the printed digits: the worked examples, then the whole catalogue.

The strong axis (area, mass, Ix, Zx) is always compared; the weak axis (Cy, Iy, Zy: the columns
cy_cm, iy_cm4, zy_cm3) wherever the listing has those columns, and then all three of them, for
every section and the worked example too.

Weak axis: the centroidal axis parallel to the web. Cy is the centroid's distance from the back
of the web (x = 0), Iy the second moment about that axis, Zy = Iy / (A - Cy) (the lips' side,
the smaller modulus), iy = sqrt(Iy / area); Cy, Iy and Zy are printed to 3 significant figures,
Zy computed from the unrounded Iy and Cy."""
import subprocess
import sys
from decimal import ROUND_HALF_UP, Decimal, getcontext
from fractions import Fraction as Q

getcontext().prec = 60
PI = Q(Decimal("3.14159265358979323846264338327950288419716939937510"))

WORKED = {
    "C-100x50x20x2.3": ("5.172", "4.06", "80.7", "16.1"),
    "C-60x30x10x1.6": ("2.072", "1.63", "11.6", "3.88"),
    "C-250x75x25x4.5": ("18.92", "14.9", "1690", "135"),
}
# The weak axis's worked example (Cy cm, Iy cm4, Zy cm3).
WORKED_WEAK = {"C-100x50x20x2.3": ("1.86", "19.0", "6.06")}
STRONG_COLUMNS = ("area_cm2", "mass_kg_m", "ix_cm4", "zx_cm3")
WEAK_COLUMNS = ("cy_cm", "iy_cm4", "zy_cm3")


def properties(h, a, c, t):
    """Area (mm2) and Ix (mm4): the web, two flanges and two lips as rectangles of thickness t,
    four corners as quarter annuli of radii t and 2t."""
    def rect(w, d, y):  # width along x, depth along y, centred y from the axis
        return w * d, w * d ** 3 / 12 + w * d * y ** 2
    r, R = t, 2 * t
    corner_area = PI * (R ** 2 - r ** 2) / 4
    centroid = 4 * (R ** 3 - r ** 3) / (3 * PI * (R ** 2 - r ** 2))
    yc = h / 2 - 2 * t
    corner_ix = PI * (R ** 4 - r ** 4) / 16 - corner_area * centroid ** 2 + corner_area * (yc + centroid) ** 2
    parts = [rect(t, h - 4 * t, 0)] + [rect(a - 4 * t, t, h / 2 - t / 2)] * 2 + \
        [rect(t, c - 2 * t, h / 2 - 2 * t - (c - 2 * t) / 2)] * 2 + [(corner_area, corner_ix)] * 4
    return sum(p[0] for p in parts), sum(p[1] for p in parts)


def weak_properties(h, a, c, t):
    """Area (mm2), Cy (mm, from the back of the web) and Iy (mm4, about the centroidal axis
    parallel to the web), of the same parts as `properties`. Each part: (area, x of its
    centroid, its own second moment about its centroidal axis parallel to the web)."""
    r, R = t, 2 * t
    corner_area = PI * (R ** 2 - r ** 2) / 4
    centroid = 4 * (R ** 3 - r ** 3) / (3 * PI * (R ** 2 - r ** 2))  # from the centre of curvature
    corner_own = PI * (R ** 4 - r ** 4) / 16 - corner_area * centroid ** 2
    web = (t * (h - 4 * t), t / 2, (h - 4 * t) * t ** 3 / 12)
    flange = ((a - 4 * t) * t, a / 2, t * (a - 4 * t) ** 3 / 12)
    lip = (t * (c - 2 * t), a - t / 2, (c - 2 * t) * t ** 3 / 12)
    back_corner = (corner_area, 2 * t - centroid, corner_own)  # web to flange, toward x = 0
    toe_corner = (corner_area, a - 2 * t + centroid, corner_own)  # flange to lip, toward x = a
    parts = [web] + [flange, lip, back_corner, toe_corner] * 2
    area = sum(p[0] for p in parts)
    cy = sum(p[0] * p[1] for p in parts) / area
    iy = sum(p[2] + p[0] * (p[1] - cy) ** 2 for p in parts)
    return area, cy, iy


def dimensions(designation):
    """H, A, C, t (mm, exact) of "C-HxAxCxt" (x or the multiplication sign)."""
    return tuple(Q(s) for s in designation[2:].replace("\u00d7", "x").split("x"))


def significant(value, figures):
    d = Decimal(value.numerator) / Decimal(value.denominator)
    exponent = d.adjusted() - figures + 1
    return str(d.quantize(Decimal(1).scaleb(exponent), rounding=ROUND_HALF_UP).normalize()
               if exponent > 0 else d.quantize(Decimal(1).scaleb(exponent), rounding=ROUND_HALF_UP))


def expected(designation):
    h, a, c, t = (Q(s) for s in designation[2:].split("x"))
    area, ix = properties(h, a, c, t)
    area_cm2 = significant(area / 100, 4)
    mass = significant(Q("0.785") * Q(area_cm2), 3)
    return area_cm2, mass, significant(ix / 10000, 3), significant(ix / 1000 / (h / 2), 3)


def expected_weak(designation):
    """Cy (cm), Iy (cm4) and Zy (cm3) as printed: 3 significant figures, Zy = Iy / (A - Cy)
    of the unrounded Iy and Cy."""
    h, a, c, t = dimensions(designation)
    _, cy, iy = weak_properties(h, a, c, t)
    return significant(cy / 10, 3), significant(iy / 10000, 3), significant(iy / 1000 / (a - cy), 3)


def radius_of_gyration(designation):
    """iy = sqrt(Iy / area) in cm, of the unrounded Iy and area (to about 50 digits)."""
    h, a, c, t = dimensions(designation)
    area, _, iy = weak_properties(h, a, c, t)
    v = iy / area / 100
    return Q((Decimal(v.numerator) / Decimal(v.denominator)).sqrt())


def plain(text):
    """A printed figure without an exponent: 1.69E+3 -> 1690."""
    return format(Decimal(text), "f")


def main(program):
    listing = subprocess.run([program, "sections", "--format", "csv"], capture_output=True,
                             check=True).stdout.decode().splitlines()
    header = listing[0].split(",")
    # The strong axis in the first four columns after the designation, as ever; the weak axis
    # by its columns' names, wherever they are.
    printed = {line.split(",")[0]: tuple(line.split(",")[1:5]) for line in listing[1:]}
    cells = {line.split(",")[0]: dict(zip(header, line.split(","))) for line in listing[1:]}
    weak = [c for c in WEAK_COLUMNS if c in header]
    failures = 0
    if weak not in ([], list(WEAK_COLUMNS)):
        print("header %s: the weak axis's columns %s, wanted all of %s" %
              (listing[0], weak, ",".join(WEAK_COLUMNS)))
        return 1
    def weak_of(name):
        return tuple(cells[name].get(c) for c in WEAK_COLUMNS) if name in cells else None
    for name, figures in WORKED.items():
        if printed.get(name) != figures:
            print("worked example %s: printed %s, the tables %s" % (name, printed.get(name), figures))
            failures += 1
    for name, figures in WORKED_WEAK.items() if weak else ():
        if weak_of(name) != figures:
            print("worked example %s: printed Cy, Iy, Zy %s, the tables %s" % (name, weak_of(name), figures))
            failures += 1
    for name, figures in printed.items():
        model = tuple(plain(v) for v in expected(name))
        if weak:
            figures += weak_of(name)
            model += tuple(plain(v) for v in expected_weak(name))
        if None in figures or tuple(plain(v) for v in figures) != model:
            print("%s: printed %s, the model %s" % (name, figures, model))
            failures += 1
    print("%d sections agree with the model%s" % (len(printed) - failures,
                                                   ", the weak axis too" if weak else
                                                   " (no weak axis printed)"))
    return 1 if failures or len(printed) != 44 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
