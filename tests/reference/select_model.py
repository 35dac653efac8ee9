#!/usr/bin/env python3
"""An independent brute-force model of `purlin select`: which sections of the catalogue carry a
roof load W at a span M. Every section's row is computed with the load table model
(load_table_model.py) and compared with the required load exactly, in rational arithmetic.

  select_model.py --self-test      hand-worked values of the model itself (no program needed)
  select_model.py PROGRAM          runs PROGRAM select ... --format json for a few hundred
                                   cases drawn with a fixed seed and compares every listed
                                   section, every number of each and the exit status

Semantics modelled:
- Every number is read as the dialog reads it: decimal text to double, then to single.
- Each of the 44 sections gets its table from its printed Ix and Zx as typed (the single of the
  printed decimal), the stress, slope, spacing and units asked.
- The row read is the smallest row J (span 100 + 10(J-1) cm) whose span is at least the span
  as typed in whole cm rounded up: the shortest decimal that reads back as single(M), so 1.1
  is the 1.10 m row although its single lies above 1.1; computed whatever the stop rule says.
- Required load R = W + g/S (kgf) or W + g x 9.80665/S (si), g the printed mass in kg/m; R = W
  with --no-self-weight. Exact.
- A section carries the load when its row's L/N deflection load and its long-term stress load
  (the 8th value) are both >= R. The passing sections are listed lightest first (by printed
  mass), the same mass by designation (string order); none passing: exit status 1, else 0.
- On a slope (N > 0), unless --strong-axis-only, the weak axis too, from the engineering
  formulas of a simply supported beam, in N and mm, at the row's span L (mm): the vertical load
  per metre V = R S (kgf: x 9.80665 N), qn = V cos(theta), qt = V sin(theta), theta = atan(N/100);
  Mx = qn L^2/8, My = qt L^2/d (d = 8, 32, 90 for 0, 1, 2 sag rods); ft = f x 0.0980665 N/mm2
  (f = 1600 or 1400 kg/cm2); the stress ratio (Mx/Zx + My/Zy)/ft, and without rods the deflection
  ratio 5 qt L^4/(384 E Iy) / (L/limit), E = 205 000 N/mm2, Zx, Zy and Iy the printed figures.
  Both must be <= 1. The governing check is the largest of R/deflection load, R/stress load and
  the larger weak-axis ratio (ties: deflection, long-term, weak axis). Sag rods given where
  the weak axis is not checked change nothing and are refused.
"""
import decimal
import json
import math
import os
import random
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import load_table_model as model  # noqa: E402
import section_model  # noqa: E402
from load_table_model import Q  # noqa: E402

# The catalogue's designations (the program lists these 44).
CATALOGUE = ["C-%s" % name for name in (
    "250x75x25x4.5", "250x75x25x4.0", "250x75x20x4.5", "250x75x20x4.0",
    "200x75x25x4.5", "200x75x25x4.0", "200x75x25x3.2", "200x75x20x4.5", "200x75x20x4.0",
    "200x75x20x3.2", "175x50x20x3.2", "175x50x20x2.3",
    "150x75x25x4.5", "150x75x25x4.0", "150x75x25x3.2",
    "150x75x20x4.5", "150x75x20x4.0", "150x75x20x3.2", "150x75x20x2.3",
    "150x65x20x4.5", "150x65x20x4.0", "150x65x20x3.2", "150x65x20x2.3",
    "150x50x20x4.5", "150x50x20x4.0", "150x50x20x3.2", "150x50x20x2.3",
    "125x50x20x4.5", "125x50x20x4.0", "125x50x20x3.2", "125x50x20x2.3",
    "120x60x25x3.2", "120x60x25x2.3",
    "120x60x20x4.5", "120x60x20x4.0", "120x60x20x3.2", "120x60x20x2.3",
    "100x50x20x3.2", "100x50x20x2.3", "100x50x20x1.6",
    "75x45x15x2.3", "75x45x15x1.6", "60x30x10x2.3", "60x30x10x1.6")]

LIMITS = (180, 200, 300, 360, 400, 450, 600)
SI_FACTOR = model.SI_FACTOR


def _sections():
    """Each section: designation, printed mass (kg/m, exact decimal), Ix and Zx as read, and the
    printed Zx, Zy and Iy as exact decimals."""
    out = []
    for name in CATALOGUE:
        _, mass, ix, zx = (section_model.plain(v) for v in section_model.expected(name))
        _, iy, zy = (section_model.plain(v) for v in section_model.expected_weak(name))
        out.append({"section": name, "mass_text": mass, "mass": Q(mass),
                    "ix_text": ix, "zx_text": zx,
                    "ix": model.read_single(ix), "zx": model.read_single(zx),
                    "zx_printed": Q(zx), "iy_printed": Q(iy), "zy_printed": Q(zy)})
    return out


E_SHEET = Q(205000)        # N/mm2
KGF = Q("9.80665")         # N per kgf
N_MM2_PER_KG_CM2 = Q("0.0980665")
WEAK_DIVISOR = {0: 8, 1: 32, 2: 90}


def cos_sin(koubai):
    """cos and sin of atan(koubai/100), to 40 digits, as exact rationals."""
    with decimal.localcontext() as ctx:
        ctx.prec = 40
        x = decimal.Decimal(koubai.numerator) / decimal.Decimal(koubai.denominator) / 100
        c = 1 / (1 + x * x).sqrt()
        return Q(c), Q(x * c)


def weak_axis(s, R, S, units, koubai, J, stress, limit, rods):
    """The weak-axis stress ratio and (without rods) deflection ratio of section s at row J."""
    c, sn = cos_sin(koubai)
    L = Q(model.SPANS[J - 1][0]) * 10                      # mm
    V = R * S * (KGF if units == "kgf" else 1) / 1000        # N/mm, vertical
    qn, qt = V * c, V * sn
    mx, my = qn * L * L / 8, qt * L * L / WEAK_DIVISOR[rods]
    ft = stress * N_MM2_PER_KG_CM2
    stress_ratio = (mx / (s["zx_printed"] * 1000) + my / (s["zy_printed"] * 1000)) / ft
    deflection_ratio = None
    if rods == 0:
        deflection_ratio = 5 * qt * L ** 4 / (384 * E_SHEET * s["iy_printed"] * 10000) / (L / limit)
    return stress_ratio, deflection_ratio


SECTIONS = _sections()
_CONSTANTS = {}


def constants(stress, koubai, ix, zx):
    key = (stress, koubai, ix, zx)
    if key not in _CONSTANTS:
        _CONSTANTS[key] = model.setup(stress, koubai, ix, zx)
    return _CONSTANTS[key]


def typed_decimal(span):
    """The shortest decimal text that reads back as the single `span`: the span as typed."""
    for figures in range(1, 10):
        text = "%.*g" % (figures, float(span))
        if model.read_single(text) == span:
            return Q(text)
    raise ValueError("no decimal reads back as %r" % span)


def row_index(span):
    """The smallest row J whose span (cm) is at least the span as typed (its shortest decimal,
    not the single's bits) in whole centimetres rounded up; span a single in metres."""
    wanted = math.ceil(typed_decimal(span) * 100)
    for J in range(1, model.ROWS + 1):
        if model.SPANS[J - 1][0] >= wanted:
            return J
    raise ValueError("span beyond the table")


class Invalid(ValueError):
    pass


def stress_choice(value, units):
    """1 (1600 kg/cm2) or 2 (1400) for the --stress value read, else Invalid."""
    choices = {model.read_single("1600"): 1, model.read_single("1400"): 2}
    if units == "si":
        choices.update({model.read_single("156.9"): 1, model.read_single("137.3"): 2})
    if value not in choices:
        raise Invalid("stress")
    return choices[value]


def select(load, span, spacing="1", limit="200", stress="1600", slope="0", units="kgf",
           self_weight=True, sag_rods=0, strong_axis_only=False):
    """The model's answer for the options as typed (text): a dict shaped as the JSON output,
    exact rationals for its numbers, and "status" the exit status. Raises Invalid."""
    if units not in ("kgf", "si"):
        raise Invalid("units")
    W, M, S = model.read_single(load), model.read_single(span), model.read_single(spacing)
    N, koubai = model.read_single(limit), model.read_single(slope)
    if W <= 0:
        raise Invalid("load")
    if not 1 <= M <= 12:
        raise Invalid("span")
    if S <= 0:
        raise Invalid("spacing")
    if N not in LIMITS:
        raise Invalid("limit")
    choice = stress_choice(model.read_single(stress), units)
    weak = koubai > 0 and not strong_axis_only
    if sag_rods and not weak:
        raise Invalid("sag rods")
    J = row_index(M)
    column = LIMITS.index(N)
    passing, considered = [], []
    for s in SECTIONS:
        values = model.row_values(constants(choice, koubai, s["ix"], s["zx"]), J)
        loads = model.loads_of(values, S, units)
        g = s["mass"] / S * (SI_FACTOR if units == "si" else 1) if self_weight else Q(0)
        R = W + g
        deflection, strength = loads[column], loads[7]
        if not (deflection >= R and strength >= R):
            continue
        entry = {"section": s["section"], "mass_kg_m": s["mass"], "self_weight": g,
                 "required": R, "deflection_load": deflection, "stress_load": strength,
                 "governs": "deflection" if deflection <= strength else "long-term"}
        considered.append(entry)
        if weak:
            stress_ratio, deflection_ratio = weak_axis(s, R, S, units, koubai, J,
                                                       1600 if choice == 1 else 1400, N, sag_rods)
            ratio = max(stress_ratio, deflection_ratio or 0)
            entry.update(weak_stress_ratio=stress_ratio, weak_deflection_ratio=deflection_ratio,
                         weak_axis_ratio=ratio)
            if ratio > 1:
                continue
            if ratio > max(R / deflection, R / strength):
                entry["governs"] = "weak axis"
        passing.append(entry)
    passing.sort(key=lambda p: (p["mass_kg_m"], p["section"]))
    return {"inputs": {"load": W, "span_m": M, "spacing_m": S, "limit": int(N),
                       "stress": 1600 if choice == 1 else 1400, "slope": koubai, "units": units,
                       "self_weight": bool(self_weight), "sag_rods": sag_rods,
                       "strong_axis_only": bool(strong_axis_only)},
            "row_span_m": model.span_m(J), "sections": passing, "sections_considered": considered,
            "status": 0 if passing else 1}


# ---------------------------------------------------------------------------------------------
def self_test():
    failures = []
    def check(what, got, want):
        if got != want:
            failures.append("%s: got %r, want %r" % (what, got, want))
    by_name = {s["section"]: s for s in SECTIONS}
    check("catalogue size", len(SECTIONS), 44)
    s = by_name["C-100x50x20x2.3"]
    check("C-100x50x20x2.3 mass, Ix, Zx", (s["mass_text"], s["ix_text"], s["zx_text"]),
          ("4.06", "80.7", "16.1"))
    # Rows read: the span as typed, in whole centimetres rounded up.
    for text, cm in (("1", 100), ("1.00", 100), ("4.1", 410), ("4.15", 420), ("4.3", 430),
                     ("4.2", 420), ("12", 1200), ("11.95", 1200), ("1.01", 110), ("1.1", 110),
                     ("1.2", 120), ("1.6", 160), ("11.8", 1180), ("4.1000004", 420)):
        check("row of span %s" % text, model.SPANS[row_index(model.read_single(text)) - 1][0], cm)
    # C-150x50x20x2.3 at 4.10 m, flat: 245 by L/200, 213 by its long-term stress.
    s = by_name["C-150x50x20x2.3"]
    J = row_index(model.read_single("4.1"))
    loads = model.loads_of(model.row_values(constants(1, Q(0), s["ix"], s["zx"]), J))
    check("C-150x50x20x2.3 at 4.10 m: L/200 and long-term", (loads[1], loads[7]), (245, 213))
    # The boundary is >= R, R exact: 245 - 4.96 is no single, so the neighbours straddle it.
    without = select("213", "4.1", self_weight=False)
    listed = [p["section"] for p in without["sections"]]
    check("C-150x50x20x2.3 carries 213 without self weight", "C-150x50x20x2.3" in listed, True)
    check("... and not 214", "C-150x50x20x2.3" in
          [p["section"] for p in select("214", "4.1", self_weight=False)["sections"]], False)
    p = [p for p in without["sections"] if p["section"] == "C-150x50x20x2.3"][0]
    check("its numbers", (p["deflection_load"], p["stress_load"], p["governs"], p["required"]),
          (245, 213, "long-term", 213))
    with_weight = select("208.04", "4.1")
    p = [p for p in with_weight["sections"] if p["section"] == "C-150x50x20x2.3"]
    # single(208.04) + 4.96 is a little above or below 213: decided exactly.
    exact = model.read_single("208.04") + Q("4.96")
    check("208.04 plus its self weight at 213", bool(p), exact <= 213)
    # The same mass by designation: 4.96 kg/m for C-120x60x25x2.3 and C-150x50x20x2.3.
    order = [p["section"] for p in select("1", "1")["sections"]]
    check("every section carries 1 at 1 m", len(order), 44)
    check("lightest first", order[0], "C-60x30x10x1.6")
    check("ties by designation", order.index("C-120x60x25x2.3") < order.index("C-150x50x20x2.3"),
          True)
    check("none passes", select("1E6", "12")["status"], 1)
    # SI: N/m2 are truncate(k x 9.80665) of the same k, the required load in N/m2 too.
    # SI: truncate(k x 9.80665) of the same k; 1600 x 800 x 28 / 410^2 x 9.80665 = 2090.8.
    si = model.loads_of(model.row_values(constants(1, Q(0), s["ix"], s["zx"]), J), Q(1), "si")
    check("C-150x50x20x2.3 at 4.10 m: long-term in N/m2", si[7], 2090)
    p = select("100", "4.1", units="si", spacing="2")["sections"]
    q = [x for x in p if x["section"] == "C-150x50x20x2.3"][0]
    check("SI self weight at spacing 2", q["self_weight"], Q("4.96") * SI_FACTOR / 2)
    check("SI stress 156.9 means 1600", select("100", "4.1", units="si", stress="156.9")["inputs"]["stress"], 1600)
    for bad in (dict(load="0"), dict(span="12.01"), dict(span=".99"), dict(spacing="0"),
                dict(limit="250"), dict(stress="1500"), dict(stress="156.9"), dict(units="x")):
        args = dict(load="100", span="4")
        args.update(bad)
        try:
            select(**args)
            failures.append("%s accepted" % bad)
        except Invalid:
            pass
    # The weak axis at 60 kg/m2, 5 m, purlins 1.2 m apart, slope 30, no rods: C-150x50x20x2.3
    # (Zx 28.0, Zy 6.33, Iy 21.9) passes the tables (117 and 124 >= 64.13) and fails. By hand:
    # V = (60 + 4.96/1.2) x 1.2 x 9.80665 = 754.7 N/m, qn = 0.95783 V = 722.9, qt = 0.28735 V =
    # 216.9 N/m; Mx = 0.7229 x 5000^2/8 = 2 259 000 N mm, My = 0.2169 x 5000^2/8 = 677 800 N mm;
    # (2259000/28000 + 677800/6330)/156.9 = (80.68 + 107.1)/156.9 = 1.197; the weak deflection
    # 5 x 0.2169 x 5000^4/(384 x 205000 x 219000) = 39.3 mm over 25 mm = 1.572.
    windy = dict(load="60", span="5", spacing="1.2", slope="30")
    names = [p["section"] for p in select(**windy)["sections"]]
    check("C-125x50x20x2.3 fails the weak axis", "C-125x50x20x2.3" in names, False)
    check("... and passes the tables alone", "C-125x50x20x2.3" in
          [p["section"] for p in select(strong_axis_only=True, **windy)["sections"]], True)
    s = by_name["C-150x50x20x2.3"]
    R = Q(60) + s["mass"] / model.read_single("1.2")
    ratios = weak_axis(s, R, model.read_single("1.2"), "kgf", model.read_single("30"),
                       row_index(model.read_single("5")), 1600, 200, 0)
    check("C-150x50x20x2.3 weak-axis ratios", tuple(round(float(r), 3) for r in ratios), (1.197, 1.572))
    first = select(**windy)["sections"][0]
    check("the lightest that holds", (first["section"], round(float(first["weak_axis_ratio"]), 3),
                                      first["governs"]), ("C-150x65x20x2.3", 0.904, "weak axis"))
    one_rod = select(sag_rods=1, **windy)["sections"][0]
    check("with a rod", (one_rod["section"], one_rod["weak_deflection_ratio"], one_rod["governs"]),
          ("C-125x50x20x2.3", None, "deflection"))
    flat = select("60", "5", spacing="1.2")
    check("flat: no weak axis", "weak_axis_ratio" in flat["sections"][0], False)
    try:
        select(sag_rods=1, **dict(windy, slope="0"))
        failures.append("rods on a flat roof accepted")
    except Invalid:
        pass
    # Past where the table stops printing: the row is still computed.
    s = by_name["C-60x30x10x1.6"]
    values = model.row_values(constants(1, Q(0), s["ix"], s["zx"]), row_index(model.read_single("6")))
    check("C-60x30x10x1.6 at 6 m is past its table's stop", model.stops(values, Q(1)), True)
    for f in failures:
        print("FAILED", f)
    print("self-test: %d checks failed" % len(failures) if failures else "self-test passed")
    return 1 if failures else 0


# ---------------------------------------------------------------------------------------------
# The comparison with the program.
RELATIVE = Q(1, 10**9)  # non-integer figures (mass, self weight, required, inputs) to 1e-9


def close(printed, exact):
    if isinstance(printed, bool) or not isinstance(printed, (int, float)):
        return False
    printed = Q(printed)
    return abs(printed - exact) <= RELATIVE * abs(exact) + Q(1, 10**12)


def single_text(v):
    """The shortest decimal text that reads back as the single v exactly, within the 10 columns
    the program's reader takes; None when there is none."""
    for digits in range(1, 10):
        text = "%.*g" % (digits, float(v))
        if "e" in text:
            mantissa, exponent = text.split("e")
            text = "%sE%d" % (mantissa, int(exponent))
        if model.read_single(text) == v:
            return text if len(text) <= 10 else None
    return None


def same_single(printed, exact):
    """A number the program echoes as the shortest decimal of the single it used."""
    if isinstance(printed, bool) or not isinstance(printed, (int, float)):
        return False
    return model.single(Q(repr(printed))) == model.single(exact)


def draw_cases(seed=20240611, count=300):
    rnd = random.Random(seed)
    spans_on = ["1", "1.00", "2.5", "4.1", "6", "7.7", "9.9", "12", "12.00", "3.60", "1.1", "1.2",
                "1.7", "2.2", "2.4", "11.8"]
    spans_between = ["1.05", "4.15", "4.3", "5.01", "8.04", "11.95", "2.999", "1.001"]
    spans_past = ["5.5", "6.5", "8", "10", "11.2"]  # past the small sections' tables
    spacings = ["1", "1", "0.5", "0.75", "1.2", "1.5", "1.8", "2", "2.5", "3"]
    slopes = ["0", "0", "25", "30", "100", "12.5", "3.7", "45.25", "0.5"]
    cases = []
    while len(cases) < count:
        units = rnd.choice(["kgf", "si"])
        opts = {
            "span": rnd.choice(rnd.choice([spans_on, spans_between, spans_past])),
            "spacing": rnd.choice(spacings + ["%.2f" % rnd.uniform(0.5, 3)]),
            "limit": str(rnd.choice(LIMITS)),
            "stress": rnd.choice(["1600", "1400"] + (["156.9", "137.3"] if units == "si" else [])),
            "slope": rnd.choice(slopes + ["%.3f" % rnd.uniform(0, 60)]),
            "units": units,
            "self_weight": rnd.random() < 0.7,
            "sag_rods": rnd.choice([0, 0, 1, 2]),
            "strong_axis_only": rnd.random() < 0.15,
        }
        if opts["slope"] == "0" or opts["strong_axis_only"]:
            opts["sag_rods"] = 0
        kind = rnd.random()
        if kind < 0.45:
            # At a section's row value: its smaller load less its self weight, the singles about
            # it, and one unit above.
            s = rnd.choice(SECTIONS)
            S = model.read_single(opts["spacing"])
            J = row_index(model.read_single(opts["span"]))
            choice = stress_choice(model.read_single(opts["stress"]), units)
            loads = model.loads_of(model.row_values(
                constants(choice, model.read_single(opts["slope"]), s["ix"], s["zx"]), J), S, units)
            at = min(loads[LIMITS.index(int(opts["limit"]))], loads[7])
            g = s["mass"] / S * (SI_FACTOR if units == "si" else 1) if opts["self_weight"] else 0
            w = model.single(at - g) if at - g > 0 else None
            if w is None or w <= 0:
                continue
            ulp = Q(2) ** (model.floor_log2(abs(w)) - 23)
            for v in rnd.sample([w, w - ulp, w + ulp, w + 1], 2):
                if v > 0 and single_text(v):
                    cases.append(dict(opts, load=single_text(v)))
            continue
        if kind < 0.85:
            scale = 9.80665 if units == "si" else 1
            opts["load"] = rnd.choice(["%d" % rnd.randint(20, 900), "%.1f" % rnd.uniform(10, 400),
                                       "%.3g" % rnd.uniform(5, 2000)]) if scale == 1 else \
                rnd.choice(["%d" % rnd.randint(200, 9000), "%.2f" % rnd.uniform(100, 4000)])
        else:
            opts["load"] = rnd.choice(["1E6", "5E4", "0.01", "1", "100000"])  # none, or all
        # Sometimes the defaults are left to the program.
        for key, default in (("spacing", "1"), ("limit", "200"), ("stress", "1600"), ("slope", "0")):
            if opts[key] == default and rnd.random() < 0.5:
                opts[key] = None
        cases.append(opts)
    return cases[:count]


INVALID = [dict(load="100", span="4", sag_rods=1), dict(load="100", span="4", slope="30", sag_rods=1,
                                                         strong_axis_only=True),
           dict(load="0", span="4"), dict(load="-5", span="4"), dict(load="100", span="12.01"),
           dict(load="100", span="0.99"), dict(load="100", span="4", spacing="0"),
           dict(load="100", span="4", limit="250"), dict(load="100", span="4", stress="1500"),
           dict(load="100", span="4", stress="156.9"), dict(load="100", span="4", units="lbf")]


def command(program, case):
    args = [program, "select", "--load", case["load"], "--span", case["span"]]
    for key in ("spacing", "limit", "stress", "slope", "units"):
        if case.get(key) is not None:
            args += ["--" + key, case[key]]
    if not case.get("self_weight", True):
        args.append("--no-self-weight")
    if case.get("sag_rods"):
        args += ["--sag-rods", str(case["sag_rods"])]
    if case.get("strong_axis_only"):
        args.append("--strong-axis-only")
    return args + ["--format", "json"]


def model_of(case):
    kw = {k: case[k] for k in ("spacing", "limit", "stress", "slope", "units") if case.get(k) is not None}
    return select(case["load"], case["span"], self_weight=case.get("self_weight", True),
                  sag_rods=case.get("sag_rods", 0), strong_axis_only=case.get("strong_axis_only", False),
                  **kw)


AMBIGUOUS = Q(1, 10**9)  # a ratio this close to 1 (or to another) is decided by the last bits


def ambiguous(expected):
    """Whether a weak-axis ratio of the model is too close to its limit, or to the strong
    axis's use, for double arithmetic to decide as the exact model does."""
    for p in expected["sections_considered"]:
        ratio = p.get("weak_axis_ratio")
        if ratio is None:
            continue
        if abs(ratio - 1) < AMBIGUOUS:
            return True
        strong = max(p["required"] / p["deflection_load"], p["required"] / p["stress_load"])
        if abs(ratio - strong) < AMBIGUOUS:
            return True
    return False


def compare(case, expected, run):
    """The differences between the program's run and the model's answer, as text."""
    problems = []
    if run.returncode != expected["status"]:
        problems.append("exit status %d, the model %d" % (run.returncode, expected["status"]))
    text = run.stdout.decode("utf-8", "replace").strip()
    if not text:
        if expected["sections"]:
            problems.append("no output")
        return problems
    try:
        out = json.loads(text)
    except ValueError:
        return problems + ["output is no JSON: %r" % text[:200]]
    inputs = out.get("inputs", {})
    want = expected["inputs"]
    for key in ("load", "span_m", "spacing_m", "slope"):
        if not same_single(inputs.get(key), want[key]):
            problems.append("inputs.%s %r, the model %s" % (key, inputs.get(key), float(want[key])))
    if inputs.get("limit") != want["limit"]:
        problems.append("inputs.limit %r, the model %d" % (inputs.get("limit"), want["limit"]))
    # The stress as the units show it: 1600 kg/cm2 is 156.9 N/mm2, 1400 is 137.3.
    stress = {1600: Q("156.9"), 1400: Q("137.3")}[want["stress"]] if want["units"] == "si" else Q(want["stress"])
    if not isinstance(inputs.get("stress"), (int, float)) or Q(repr(inputs.get("stress"))) != stress:
        problems.append("inputs.stress %r, the model %s" % (inputs.get("stress"), float(stress)))
    for key in ("units", "self_weight", "sag_rods", "strong_axis_only"):
        if inputs.get(key) != want[key]:
            problems.append("inputs.%s %r, the model %r" % (key, inputs.get(key), want[key]))
    if not same_single(out.get("row_span_m"), expected["row_span_m"]):
        problems.append("row_span_m %r, the model %s" % (out.get("row_span_m"), float(expected["row_span_m"])))
    got = out.get("sections")
    if not isinstance(got, list):
        return problems + ["no list of sections"]
    names = [g.get("section") for g in got]
    wanted = [p["section"] for p in expected["sections"]]
    if names != wanted:
        problems.append("sections %s\n      the model %s" % (names, wanted))
    by_name = {g.get("section"): g for g in got}
    for p in expected["sections"]:
        g = by_name.get(p["section"])
        if g is None:
            continue
        for key in ("deflection_load", "stress_load", "governs"):
            if g.get(key) != p[key] or isinstance(g.get(key), bool):
                problems.append("%s %s %r, the model %r" % (p["section"], key, g.get(key), p[key]))
        for key in ("mass_kg_m", "self_weight", "required"):
            if not close(g.get(key), p[key]):
                problems.append("%s %s %r, the model %s" % (p["section"], key, g.get(key), float(p[key])))
        for key in ("weak_stress_ratio", "weak_deflection_ratio"):
            if key not in p:
                if key in g:
                    problems.append("%s %s %r where the weak axis is not checked" % (p["section"], key, g[key]))
            elif p[key] is None:
                if g.get(key, 0) is not None:
                    problems.append("%s %s %r, the model none" % (p["section"], key, g.get(key, "missing")))
            elif not close(g.get(key), p[key]):
                problems.append("%s %s %r, the model %s" % (p["section"], key, g.get(key), float(p[key])))
    return problems


def main(program):
    start = time.time()
    cases = draw_cases()
    failures = 0
    skipped = 0
    for case in cases:
        expected = model_of(case)
        if ambiguous(expected):
            skipped += 1
            continue
        run = subprocess.run(command(program, case), capture_output=True, timeout=30)
        problems = compare(case, expected, run)
        if problems:
            failures += 1
            if failures <= 20:
                print("DIFFERS: %s" % " ".join(command("purlin", case)[1:]))
                for p in problems:
                    print("    " + p)
    for case in INVALID:
        run = subprocess.run(command(program, case), capture_output=True, timeout=30)
        if run.returncode in (0, 1):
            failures += 1
            print("ACCEPTED (exit %d): %s" % (run.returncode, " ".join(command("purlin", case)[1:])))
    print("%d of %d select runs differ from the model, %d too close to a limit to compare (%.1f s)" %
          (failures, len(cases) + len(INVALID) - skipped, skipped, time.time() - start))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(self_test() if sys.argv[1] == "--self-test" else main(sys.argv[1]))
