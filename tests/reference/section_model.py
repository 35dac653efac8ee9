#!/usr/bin/env python3
"""An independent computation of the lip channels' section properties, exact in rational
arithmetic but for pi, which is taken to 50 digits, compared with what `purlin sections` prints
to the printed digits: the worked examples, then the whole catalogue."""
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


def plain(text):
    """A printed figure without an exponent: 1.69E+3 -> 1690."""
    return format(Decimal(text), "f")


def main(program):
    listing = subprocess.run([program, "sections", "--format", "csv"], capture_output=True,
                             check=True).stdout.decode().splitlines()
    printed = {line.split(",")[0]: tuple(line.split(",")[1:]) for line in listing[1:]}
    failures = 0
    for name, figures in WORKED.items():
        if printed.get(name) != figures:
            print("worked example %s: printed %s, the tables %s" % (name, printed.get(name), figures))
            failures += 1
    for name, figures in printed.items():
        model = tuple(plain(v) for v in expected(name))
        if tuple(plain(v) for v in figures) != model:
            print("%s: printed %s, the model %s" % (name, figures, model))
            failures += 1
    print("%d sections agree with the model" % (len(printed) - failures))
    return 1 if failures or len(printed) != 44 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
