#!/usr/bin/env python3
"""An independent model of the load table, in exact rational arithmetic.

Every operation of the calculation is carried out exactly and then rounded as the program
rounds it: intermediates to a 64-bit significand, stored reals to a 24-bit one (with gradual
underflow, and an overflow raised as SingleOverflow), both to nearest with ties to even.

The slope's cosine factor, the cosine of the angle atan(x), x = ext(koubai / 100):
  the program's formula (the default, "sqrt"): c = ext(1 / ext(sqrt(ext(1 + ext(x * x))))),
    the square root rounded exactly;
  "new": u = ext(atan(x)), c = ext(cos(u)), the same value but for the rounding of u, which
    near a right angle (koubai from about 2E21) makes c some 1E-20 whatever x, and negative
    from 3.4E21;
  "old" (the slope taken as x radians): c = ext(cos(ext(atan(ext(tan(x)))))).
"new"'s atan and cos are evaluated to far beyond the extended precision, with an
error bound, and rounded only where the bound decides the rounding (else the precision is
doubled): atan(x) = pi/2 - atan(1/x) for x > 1, and cos(u) = sin(pi/2 - u) near pi/2, with pi
from Machin's formula, so c is right even where it is tiny. The old formula keeps its own
power series, as it was. Set SLOPE_FORMULA, or pass slope_formula=, to choose.

Each of a row's nine values (seven deflection loads, the long-term and the short-term stress
load) is divided by the purlin spacing S in extended precision, k = ext(v / S); the kgf load is
truncate(k), the SI load truncate(k * 9.80665) exactly, in N/m2. The table stops at the first row
whose L/600 load in kgf, truncate(ext(r600 / S)), is below 60, in both unit systems.

Usage: load_table_model.py STRESS KOUBAI IX ZX [--spacing S] [--units kgf|si] [--old-slope]
                                               [--check PRINTOUT]
With --check, the rows of the given reference printout (Shift-JIS bytes as the program writes
them) must be exactly the model's.
"""
import sys
from fractions import Fraction as Q


class SingleOverflow(ArithmeticError):
    """A value rounded to single precision is 2^128 - 2^103 or more in magnitude."""


def floor_log2(x):
    """The e with 2^e <= x < 2^(e+1), for a positive rational x."""
    n, d = x.numerator, x.denominator
    e = n.bit_length() - d.bit_length()
    if (n < (d << e)) if e >= 0 else ((n << -e) < d):
        e -= 1
    return e


def round_bits(x, bits, emin=None):
    """x rounded to `bits` significant bits, to nearest, ties to even; with emin, the quantum
    never falls below 2^(emin - bits + 1) (gradual underflow)."""
    x = Q(x)
    if x == 0:
        return Q(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    q = floor_log2(x) - (bits - 1)
    if emin is not None:
        q = max(q, emin - (bits - 1))
    n, d = x.numerator, x.denominator
    if q >= 0:
        d <<= q
    else:
        n <<= -q
    whole, rest = divmod(n, d)
    if 2 * rest > d or (2 * rest == d and whole % 2 == 1):
        whole += 1
    return sign * (Q(whole) * 2 ** q if q >= 0 else Q(whole, 1 << -q))


SINGLE_LIMIT = Q(2) ** 128


def ext(x):
    return round_bits(x, 64, emin=-16382)


def single(x):
    r = round_bits(x, 24, emin=-126)
    if abs(r) >= SINGLE_LIMIT:
        raise SingleOverflow("%s rounded to single overflows" % float(x))
    return r


def double(x):
    return round_bits(x, 53, emin=-1022)


def read_single(text):
    """A number as the dialog reads it: decimal text rounded to double, then to single."""
    return single(double(Q(text)))


def truncate(x):
    return int(x)  # toward zero, never wrapped


# ---------------------------------------------------------------------------------------------
# The old slope formula's functions, exactly as they were (power series).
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


# ---------------------------------------------------------------------------------------------
# The new slope formula's functions: fixed point with F fraction bits, each returning
# (value, bound of its absolute error).
_PI_CACHE = {}


def pi_fixed(F):
    """pi * 2^F as an integer, within 2^8 of it (Machin: 16 atan(1/5) - 4 atan(1/239))."""
    if F not in _PI_CACHE:
        G = F + 16
        def atan_inverse(n):
            total, power, k, n2 = 0, (1 << G) // n, 0, n * n
            while power:
                total += power // (2 * k + 1) if k % 2 == 0 else -(power // (2 * k + 1))
                power //= n2
                k += 1
            return total
        _PI_CACHE[F] = (16 * atan_inverse(5) - 4 * atan_inverse(239)) >> 16
    return _PI_CACHE[F]


def to_fixed(x, F):
    return (x.numerator << F) // x.denominator  # floor, within one unit


def atan_accurate(x, P):
    """atan x, with an absolute error bound well below 2^-P * min(1, |x|)."""
    if x < 0:
        v, e = atan_accurate(-x, P)
        return -v, e
    if x == 0:
        return Q(0), Q(0)
    if x > 1:
        F = P + 32
        v, e = atan_accurate(1 / x, P)
        return Q(pi_fixed(F), 1 << (F + 1)) - v, e + Q(1, 1 << (F - 8))
    if x <= Q(1, 8):
        # The alternating series, summed exactly; its error is below the first term left out.
        total, power, k, x2 = Q(0), x, 0, x * x
        limit = x / 2 ** (P + 16)
        while power / (2 * k + 1) >= limit:
            total += power / (2 * k + 1) if k % 2 == 0 else -power / (2 * k + 1)
            power *= x2
            k += 1
        return total, power / (2 * k + 1)
    # 1/8 < x <= 1: halve the angle in fixed point, t -> t / (1 + sqrt(1 + t^2)), to 1/16 or
    # less (each step at most halves an error and adds three units), then the series.
    F = P + 48
    one = 1 << F
    t, halvings = to_fixed(x, F), 0
    while t > one >> 4:
        root = _isqrt((one << F) + t * t)  # sqrt(1 + t^2) * 2^F, floored
        t = (t << F) // (one + root)
        halvings += 1
    total, power, k, t2 = 0, t, 0, (t * t) >> F
    while power:
        total += power // (2 * k + 1) if k % 2 == 0 else -(power // (2 * k + 1))
        power = (power * t2) >> F
        k += 1
    # Error before the doubling: below 8 units from the reduction, 3 a term from the series.
    units = 8 + 3 * (k + 1)
    return Q(total << halvings, one), Q(units << halvings, one)


def _isqrt(n):
    from math import isqrt
    return isqrt(n)


def _sin_cos_fixed(d, F, want):
    """sin d or cos d (want = "sin" or "cos") for 0 <= d <= 1 given as a fixed point integer
    (F fraction bits), with its error in units."""
    one = 1 << F
    d2 = (d * d) >> F
    term, k = (d if want == "sin" else one), (1 if want == "sin" else 0)
    total, terms = 0, 0
    sign = 1
    while term:
        total += sign * term
        term = (term * d2 >> F) // ((k + 1) * (k + 2))
        k += 2
        sign = -sign
        terms += 1
    return total, 3 * (terms + 1)


def cos_accurate(u, P):
    """cos u, with an absolute error bound well below 2^-P * |cos u|, for |u| <= 2."""
    u = abs(u)
    F = P + 64
    one = 1 << F
    if u <= Q(4, 5):
        # cos u >= 0.69 here: an absolute bound is a relative one.
        value, units = _sin_cos_fixed(to_fixed(u, F), F, "cos")
        return Q(value, one), Q(units + 2, one)
    # cos u = sin(pi/2 - u): near pi/2 the difference is small and its absolute error is that
    # of pi, far below it (and `rounded` raises the precision should it not decide the rounding).
    d = Q(pi_fixed(F), 1 << (F + 1)) - u
    sign = -1 if d < 0 else 1
    value, units = _sin_cos_fixed(to_fixed(abs(d), F), F, "sin")
    return sign * Q(value, one), Q(units + 2 + 2**8, one)


def rounded(function, argument, rounding):
    """rounding(function(argument)), raising the precision until the error bound decides it."""
    P = 192
    while True:
        value, error = function(argument, P)
        low, high = rounding(value - error), rounding(value + error)
        if low == high:
            return low
        P *= 2
        if P > 1 << 16:
            raise ArithmeticError("rounding not decided")


SLOPE_FORMULA = "sqrt"


def sqrt_ext(v):
    """The square root of a rational v > 0, rounded to 64 significant bits, nearest-even."""
    # v * 4^k with 2^126 <= v * 4^k < 2^128, so its root has 64 bits before the point.
    k = 0
    while v * Q(4) ** k < Q(2) ** 126:
        k += 1
    while v * Q(4) ** k >= Q(2) ** 128:
        k -= 1
    scaled = v * Q(4) ** k
    whole = scaled.numerator // scaled.denominator
    m = int_sqrt(whole)  # floor(sqrt(scaled)), since floor(sqrt(floor(y))) = floor(sqrt(y))
    half = (Q(m) + Q(1, 2)) ** 2
    if scaled > half or (scaled == half and m % 2 == 1):
        m += 1
    return Q(m) / Q(2) ** k


def int_sqrt(n):
    r = int(n ** 0.5) if n < 1 << 1000 else 1 << (n.bit_length() // 2)
    while r * r > n:
        r = (r + n // r) // 2
    while (r + 1) * (r + 1) <= n:
        r += 1
    return r


def slope_cosine(koubai, slope_formula=None):
    """(c, slope_cos) for a single-precision slope number."""
    formula = slope_formula or SLOPE_FORMULA
    x = ext(koubai / 100)
    if x == 0:
        c = Q(1)
    elif formula == "old":
        c = ext(cos(ext(atan(ext(tan(x))))))
    elif formula == "sqrt":
        c = ext(1 / sqrt_ext(ext(1 + ext(x * x))))
    elif formula == "new":
        u = rounded(atan_accurate, x, ext)
        c = rounded(cos_accurate, u, ext)
    else:
        raise ValueError(formula)
    return c, single(c)


# ---------------------------------------------------------------------------------------------
E, K = Q(2100000), single(Q(768, 10))
FACTORS = [single(Q(100, n)) for n in (180, 200, 300, 360, 400, 450, 600)]
M, SHORT = Q(800), Q(3, 2)
SI_FACTOR = Q(196133, 20000)  # 9.80665 exactly
ROWS = 111


def _spans():
    """For each row: (span_cm, l2, l3) as the program's loop makes them."""
    spans, span_cm, span_step = [], Q(100), Q(0)
    for _ in range(ROWS):
        s = ext(span_step + span_cm)
        span_cm = single(s)
        q = ext(s * span_cm)
        spans.append((span_cm, single(q), single(ext(q * span_cm))))
        span_step = Q(10)
    return spans


SPANS = _spans()


def as_single(value):
    """An input, text or a rational, as the model reads it: single(value)."""
    return single(Q(value))


def setup(stress, koubai, ix, zx, slope_formula=None):
    """The table's constants: (stress, c, slope_cos, ci, cz). Raises SingleOverflow."""
    koubai, ix, zx = as_single(koubai), as_single(ix), as_single(zx)
    stress = Q(1600 if stress == 1 else 1400)
    c, slope_cos = slope_cosine(koubai, slope_formula)
    ci = single(ext(c / ix))
    cz = single(ext(slope_cos / zx))
    return stress, c, slope_cos, ci, cz


def row_values(constants, J):
    """Row J's nine rounded values before the spacing: r180..r600, stress_base, rS.
    Raises ZeroDivisionError (a constant of zero) or SingleOverflow."""
    stress, _, _, ci, cz = constants
    _, l2, l3 = SPANS[J - 1]
    a = ext(ext(ext(ext(1 / ci) * E) * K) / l3)
    base = single(a)
    r = [single(ext(a * FACTORS[0]))] + [single(ext(base * f)) for f in FACTORS[1:]]
    b = ext(ext(ext(ext(1 / cz) * stress) * M) / l2)
    return r + [single(b), single(ext(b * SHORT))]


def loads_of(values, spacing=Q(1), units="kgf"):
    """The printed loads of a row's nine values: kgf/m2, or N/m2 under "si"."""
    ks = [ext(v / spacing) for v in values]
    if units == "kgf":
        return [truncate(k) for k in ks]
    if units == "si":
        return [truncate(k * SI_FACTOR) for k in ks]
    raise ValueError(units)


def stops(values, spacing):
    """The stop rule, on the kgf L/600 load whatever the units."""
    return truncate(ext(values[6] / spacing)) < 60


def span_m(J):
    return single(SPANS[J - 1][0] / 100)


def row(stress, koubai, ix, zx, J, spacing=1, units="kgf", slope_formula=None):
    """Row J (1..111, span 100 + 10(J-1) cm) whatever the stop rule says: (span_m, nine loads)."""
    if not 1 <= J <= ROWS:
        raise ValueError("row %d" % J)
    constants = setup(stress, koubai, ix, zx, slope_formula)
    return span_m(J), loads_of(row_values(constants, J), as_single(spacing), units)


def table(stress, koubai, ix, zx, spacing=1, units="kgf", slope_formula=None):
    """The printed rows until the stop rule: a list of (span_m, nine loads)."""
    constants = setup(stress, koubai, ix, zx, slope_formula)
    spacing = as_single(spacing)
    rows = []
    for J in range(1, ROWS + 1):
        values = row_values(constants, J)
        if stops(values, spacing):
            break
        rows.append((span_m(J), loads_of(values, spacing, units)))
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
    args, options = [], {"--spacing": "1", "--units": "kgf", "--check": None}
    formula = None
    i = 1
    while i < len(argv):
        if argv[i] == "--old-slope":
            formula = "old"
        elif argv[i] in options:
            options[argv[i]] = argv[i + 1]
            i += 1
        else:
            args.append(argv[i])
        i += 1
    stress, koubai, ix, zx = int(args[0]), args[1], args[2], args[3]
    expected = [format_row(*r) for r in table(stress, Q(koubai), Q(ix), Q(zx), Q(options["--spacing"]),
                                                options["--units"], formula)]
    if options["--check"]:
        printed = open(options["--check"], "rb").read().decode("cp932").split("\r\n")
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
