#!/usr/bin/env python3
"""An independent model of the load table, in exact rational arithmetic.

Every operation of the calculation is carried out exactly and then rounded as the program
rounds it: intermediates to a 64-bit significand, stored reals to a 24-bit one, both to
nearest with ties to even. tan, atan and cos come from their power series, summed far beyond
the extended precision. With --check, the rows of the given reference printout (Shift-JIS
bytes as the program writes them) must be exactly the model's.
"""
import sys
from fractions import Fraction as Q


def round_bits(x, bits):
    """x rounded to `bits` significant bits, to nearest, ties to even (no subnormals here)."""
    if x == 0:
        return Q(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    while Q(2) ** e > x:
        e -= 1
    while Q(2) ** (e + 1) <= x:
        e += 1
    scale = Q(2) ** (bits - 1 - e)
    scaled = x * scale
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Q(1, 2) or (rest == Q(1, 2) and whole % 2 == 1):
        whole += 1
    return sign * Q(whole) / scale


def ext(x):
    return round_bits(x, 64)


def single(x):
    return round_bits(x, 24)


def truncate(x):
    return int(x)  # toward zero, never wrapped


TERMS = 60


def sin_cos(x):
    s, c, term = Q(0), Q(0), Q(1)
    for k in range(2 * TERMS):
        if k % 2 == 0:
            c += term if k % 4 == 0 else -term
        else:
            s += term if k % 4 == 1 else -term
        term = term * x / (k + 1)
    return s, c


def tan(x):
    s, c = sin_cos(x)
    return s / c


def atan(t):
    # atan t = 2 atan(t / (1 + sqrt(1 + t^2))) halves the argument; the series then converges fast.
    def sqrt(v):
        r = Q(1)
        for _ in range(12):
            r = (r + v / r) / 2
            r = Q(round(r * 2**200)) / 2**200
        return r
    halvings = 0
    while abs(t) > Q(1, 8):
        t = t / (1 + sqrt(1 + t * t))
        t = Q(round(t * 2**200)) / 2**200
        halvings += 1
    total, power = Q(0), t
    for k in range(TERMS):
        total += power / (2 * k + 1) * (1 if k % 2 == 0 else -1)
        power *= t * t
    return total * 2**halvings


def cos(x):
    return sin_cos(x)[1]


E, K = Q(2100000), single(Q(768, 10))
FACTORS = [single(Q(100, n)) for n in (180, 200, 300, 360, 400, 450, 600)]
M, S = Q(800), Q(3, 2)


def table(stress, koubai, ix, zx):
    koubai, ix, zx = single(Q(koubai)), single(Q(ix)), single(Q(zx))
    stress = Q(1600 if stress == 1 else 1400)
    x = ext(koubai / 100)
    c = ext(cos(ext(atan(ext(tan(x)))))) if x != 0 else Q(1)
    slope_cos = single(c)
    ci = single(ext(c / ix))
    cz = single(ext(slope_cos / zx))
    span_cm, span_step = Q(100), Q(0)
    rows = []
    for _ in range(111):
        s = ext(span_step + span_cm)
        span_cm = single(s)
        q = ext(s * span_cm)
        l2, l3 = single(q), single(ext(q * span_cm))
        a = ext(ext(ext(ext(1 / ci) * E) * K) / l3)
        base = single(a)
        r = [single(ext(a * FACTORS[0]))] + [single(ext(base * f)) for f in FACTORS[1:]]
        b = ext(ext(ext(ext(1 / cz) * stress) * M) / l2)
        loads = [truncate(v) for v in r] + [truncate(single(b)), truncate(single(ext(b * S)))]
        if loads[6] < 60:
            break
        rows.append((single(span_cm / 100), loads))
        span_step = Q(10)
    return rows


def format_row(span_m, loads):
    hundredths = span_m * 100
    whole = hundredths.numerator // hundredths.denominator
    if hundredths - whole >= Q(1, 2):
        whole += 1
    span = "%d.%02d" % divmod(whole, 100)
    def field(v):
        text = "%d" % v
        return "******" if len(text) > 6 else "%6s" % text
    return "%6s" % span + "".join("  " + field(v) for v in loads)


def main(argv):
    stress, koubai, ix, zx = int(argv[1]), argv[2], argv[3], argv[4]
    expected = [format_row(*row) for row in table(stress, Q(koubai), Q(ix), Q(zx))]
    if len(argv) > 6 and argv[5] == "--check":
        printed = open(argv[6], "rb").read().decode("cp932").split("\r\n")
        rows = [line for line in printed if line[:6].strip().replace(".", "").isdigit()]
        if rows != expected:
            for i, (a, b) in enumerate(zip(rows, expected)):
                if a != b:
                    print("row %d differs:\n  printed %s\n  model   %s" % (i + 1, a, b))
            print("printed %d rows, the model %d" % (len(rows), len(expected)))
            return 1
        print("%d rows agree" % len(rows))
        return 0
    print("\n".join(expected))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
