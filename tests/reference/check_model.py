#!/usr/bin/env python3
"""An independent model of `purlin check`: one purlin on a real roof, its load cases, bending
about both axes with lateral buckling, deflection and sag rods. Written from the formulas of the
issue, not from the program; exact in rational arithmetic but for the slope's square roots,
which are taken to 60 digits.

  check_model.py --self-test      hand-worked values of the model itself (no program needed)
  check_model.py PROGRAM          runs PROGRAM check ... --format json for a few hundred cases
                                  drawn with a fixed seed, compares every case, the deflection,
                                  the verdicts and the exit status with the model; then invalid
                                  command lines that must be usage errors (status 2)

Semantics modelled (N and mm inside; a kg/m2 value x 9.80665 is N/m2):
- Every number of the command line is read as a double (decimal text -> double), checked as
  the dialog checks it; --stress, --sag-rods and --purlins-per-rod as singles.
- The section's rounded figures (area, mass, Ix, Zx, Iy, Zy: section_model.py) are used;
  h = H, Af = A x t of the designation, exact. Own weight w = mass x 9.80665 N/m (0 with
  --no-self-weight).
- theta = atan(N/100); cos = 1/sqrt(1 + x^2), sin = x/sqrt(1 + x^2), x = N/100. Roof-shape
  factor mu_b = sqrt(max(0, cos(1.5 theta))) for theta <= 60 degrees (x^2 <= 3, decided
  exactly), 0 beyond, 1 with --snow-guards; cos(1.5 theta) from the half angle, exactly
  cos theta cos(theta/2) - sin theta sin(theta/2).
- Per metre: V = G S + w + f mu_b Sn S cos; qn = V cos + (P S with wind); qt = V sin.
- Cases: "G" long, "G+S" short (f 1), "G+W" short; with --heavy-snow "G" long, "G+0.7S" long,
  "G+S" short, "G+W" short, "G+0.35S+W" short; a case holding an absent load is left out.
- SSC400: ft long 235/1.5, short 235. --stress s (kg/cm2): long s x 0.0980665, short 1.5 x that.
- qn < 0: lb = L, L/(rods + 1) with --rods-brace-lower-flange, or --lb; k = lb h / Af;
  fb long = min(ft, 89000/k), short = min(ft, 1.5 x 89000/k). qn >= 0: fb = ft.
- Mx = |qn| L^2/8, My = qt L^2/8, /32 or /90 for 0, 1, 2 rods; ratio = (Mx/Zx)/fb + (My/Zy)/ft.
- Long-term cases: delta = 5 qn L^4/(384 E Ix), E = 205000, against L/limit; without rods also
  delta_y = 5 qt L^4/(384 E Iy).
- Rods: R = 0.625 qt L (one) or 0.367 qt L (two), T = purlins-per-rod x R; with --rod M12 (84.3
  mm2) or M16 (157 mm2) sigma = T/Ae against 235/1.5 (long) or 235 (short).
- End reactions per case (reported, not judged): rn = qn L/2 signed, rt = k qt L, k = 1/2, 3/16,
  2/15 for 0, 1, 2 rods, in the force unit asked (kgf or N).
- With the site's loads (site_loads_model.py, which derives them): the snow and the wind come in
  worked out, the wind cases twice (G+W- suction, G+W+ pressure), and the deflection of G+S is
  judged against L/snow-limit as the long-term cases are; without, G+S is shown only.
- max_ratio the largest of all those ratios, governing_case the case it belongs to, ok when each
  is at most 1; status 0 when ok, else 1.
Reported in the units asked: under si loads in N/m and stresses in N/mm2; under kgf loads in
kgf/m (N/m / 9.80665) and stresses in kg/cm2 (N/mm2 / 0.0980665).

Where the exact model and a double-precision program could honestly differ, the comparison
does not demand one answer: a verdict whose ratio is within 1e-9 of 1 (either verdict, and the
status with it), a governing case whose ratio is within 1e-9 of the largest (any of them), an fb
where qn is within rounding of 0, and a figure that is a difference of nearly equal terms (its
tolerance is 1e-9 of the terms', not of the difference).
"""
import json
import os
import random
import subprocess
import sys
import time
from decimal import Decimal, getcontext

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import section_model  # noqa: E402
from load_table_model import Q, double, read_single  # noqa: E402


def read_double(text):
    """A number of the check as the program reads it: decimal text rounded once, to double."""
    return double(Q(text))

getcontext().prec = 60

G_ACC = Q("9.80665")        # N per kgf
KGCM2 = Q("0.0980665")      # N/mm2 per kg/cm2
E = Q(205000)               # N/mm2
F_SSC400 = Q(235)           # N/mm2
F_ROD = Q(235)              # SS400
ROD_AREA = {"M12": Q("84.3"), "M16": Q(157)}
BUCKLING = Q(89000)
MY_DIVISOR = {0: Q(8), 1: Q(32), 2: Q(90)}
ROD_PULL = {1: Q("0.625"), 2: Q("0.367")}
REACTION_K = {0: Q(1, 2), 1: Q(3, 16), 2: Q(2, 15)}
CLOSE = Q(1, 10**9)


class Invalid(ValueError):
    pass


def decimal_sqrt(q):
    """The square root of a rational q >= 0 to 60 digits, as a rational."""
    if q == 0:
        return Q(0)
    return Q((Decimal(q.numerator) / Decimal(q.denominator)).sqrt())


def slope_factors(slope, guards):
    """(cos, sin, mu_b) of a slope number N (a single)."""
    x = slope / 100
    root = decimal_sqrt(1 + x * x)
    c, s = 1 / root, x / root
    if guards:
        mu = Q(1)
    elif x * x > 3:  # beyond 60 degrees
        mu = Q(0)
    else:
        half_c, half_s = decimal_sqrt((1 + c) / 2), decimal_sqrt((1 - c) / 2)
        mu = decimal_sqrt(max(Q(0), c * half_c - s * half_s))
    return c, s, mu


def section_figures(designation):
    """The section's rounded figures as used (cm units, exact decimals) and its dimensions."""
    area, mass, ix, zx = (Q(section_model.plain(v)) for v in section_model.expected(designation))
    cy, iy, zy = (Q(section_model.plain(v)) for v in section_model.expected_weak(designation))
    h, a, c, t = section_model.dimensions(designation)
    return {"area_cm2": area, "mass_kg_m": mass, "ix_cm4": ix, "zx_cm3": zx, "cy_cm": cy,
            "iy_cm4": iy, "zy_cm3": zy, "af_mm2": a * t, "h_mm": h}


def load_cases(heavy, snow, wind, signs=("",)):
    """(name, term, snow factor, wind) of the cases that are there, in order. A wind case is
    there once for each of `signs`: "" for a typed wind, "-" and "+" (suction, pressure) for the
    site's wind; its wind is then that sign, else False."""
    if heavy:
        cases = [("G", "long", 0, False), ("G+0.7S", "long", Q(7, 10), False),
                 ("G+S", "short", 1, False), ("G+W", "short", 0, True),
                 ("G+0.35S+W", "short", Q(35, 100), True)]
    else:
        cases = [("G", "long", 0, False), ("G+S", "short", 1, False), ("G+W", "short", 0, True)]
    present = [(n, term, f, w) for n, term, f, w in cases
               if (snow or "S" not in n[1:]) and (wind or not w)]
    out = []
    for n, term, f, w in present:
        out += [(n + sign, term, f, sign) for sign in signs] if w else [(n, term, f, False)]
    return out


def check(section, span, dead, spacing="1", slope="0", snow=None, heavy_snow=False,
          snow_guards=False, wind=None, sag_rods="0", brace=False, lb=None, rod=None,
          purlins_per_rod="1", steel=None, stress=None, limit="200", units="kgf",
          self_weight=True, snow_n=None, winds=None, snow_limit=None):
    """The model's answer for the options as typed (text): a dict shaped as the JSON output with
    exact rationals, in the units asked; "status" the exit status, "governing" every case name
    that may govern, "near_one" whether a verdict is within rounding of its boundary, and per
    case "scale": the size of the terms qn, sigma_x and the ratio are sums of.
    Loads worked out from the site (site_loads_model.py) come in exact, in N/m2: snow_n the snow
    per m2 of plan in place of --snow, winds {"-": suction, "+": pressure} in place of --wind
    (the cases G+W-, G+W+, ...; "+" absent when left out). snow_limit N judges the deflection
    of G+S against L/N (None: shown for information only, as before the site loads)."""
    if units not in ("kgf", "si"):
        raise Invalid("units")
    if steel is not None and stress is not None:
        raise Invalid("--steel with --stress")
    if brace and lb is not None:
        raise Invalid("--lb with --rods-brace-lower-flange")
    to_n = G_ACC if units == "kgf" else Q(1)  # an area load as given -> N/m2
    L_m, S, N_slope = read_double(span), read_double(spacing), read_double(slope)
    G = read_double(dead) * to_n
    Sn = read_double(snow) * to_n if snow is not None else None
    P = read_double(wind) * to_n if wind is not None else None
    if snow_n is not None:
        Sn = snow_n
    winds = {"": P} if winds is None else winds
    signs = tuple(sign for sign in ("", "-", "+") if sign in winds)
    rods = int(read_single(sag_rods))
    n_per_rod = read_single(purlins_per_rod)
    N_limit = read_double(limit)
    if G < 0 or not 1 <= L_m <= 12 or rods not in (0, 1, 2) or n_per_rod < 1 or \
            (rod is not None and rod not in ROD_AREA) or (steel not in (None, "SSC400")):
        raise Invalid("out of range")

    p = section_figures(section)
    Ix, Zx = p["ix_cm4"] * 10**4, p["zx_cm3"] * 10**3
    Iy, Zy = p["iy_cm4"] * 10**4, p["zy_cm3"] * 10**3
    w = p["mass_kg_m"] * G_ACC if self_weight else Q(0)
    L = L_m * 1000
    cos, sin, mu = slope_factors(N_slope, snow_guards)

    if stress is None:
        ft = {"long": F_SSC400 / Q(3, 2), "short": F_SSC400}
    else:
        s = read_single(stress)
        if s not in (1600, 1400):
            raise Invalid("stress")
        ft = {"long": s * KGCM2, "short": Q(3, 2) * s * KGCM2}
    if lb is not None:
        lb_mm = read_double(lb) * 1000
    elif brace:
        lb_mm = L / (rods + 1)
    else:
        lb_mm = L
    k = lb_mm * p["h_mm"] / p["af_mm2"]
    fb_suction = {"long": min(ft["long"], BUCKLING / k),
                  "short": min(ft["short"], Q(3, 2) * BUCKLING / k)}
    limit_mm = L / N_limit

    load_out = Q(1) / G_ACC if units == "kgf" else Q(1)      # N/m -> as reported
    stress_out = Q(1) / KGCM2 if units == "kgf" else Q(1)    # N/mm2 -> as reported
    cases, checks = [], []  # checks: (case name, ratio)
    deflections, deflection_ratios = [], []
    force_out = Q(1) / G_ACC if units == "kgf" else Q(1)     # N -> as reported
    for name, term, f, sign in load_cases(heavy_snow, Sn is not None,
                                          winds.get("", 0) is not None, signs):
        has_wind = sign is not False
        P = winds[sign] if has_wind else None
        V = G * S + w + (f * mu * Sn * S * cos if f else 0)
        qn = V * cos + (P * S if has_wind else 0)
        qt = V * sin
        qn_mm, qt_mm = qn / 1000, qt / 1000  # N/mm
        fb = fb_suction[term] if qn < 0 else ft[term]
        sigma_x = abs(qn_mm) * L * L / 8 / Zx
        sigma_y = qt_mm * L * L / MY_DIVISOR[rods] / Zy
        ratio = sigma_x / fb + sigma_y / ft[term]
        checks.append((name, ratio))
        case = {"name": name, "term": term, "qn": qn * load_out, "qt": qt * load_out,
                "sigma_x": sigma_x * stress_out, "sigma_y": sigma_y * stress_out,
                "fb": fb * stress_out, "ft": ft[term] * stress_out, "ratio": ratio,
                "ok": ratio <= 1,
                # End reactions: Rn = qn L/2 signed, Rt = k qt L (k 1/2, 3/16, 2/15 by rods).
                "rn": qn * L_m / 2 * force_out, "rt": REACTION_K[rods] * qt * L_m * force_out}
        # qn = V cos + P S may be a difference of nearly equal terms: their size, for qn and
        # what follows from it, in the units reported.
        terms = (abs(V * cos) + (abs(P * S) if has_wind else 0)) / 1000 * L * L / 8 / Zx
        case["scale"] = {"qn": terms * Zx * 8 / (L * L) * 1000 * load_out,
                         "sigma_x": terms * stress_out, "ratio": terms / fb}
        if term == "long":
            delta = 5 * qn_mm * L ** 4 / (384 * E * Ix)
            deflections.append(delta)
            deflection_ratios.append((name, delta / limit_mm))
            if rods == 0:
                delta_y = 5 * qt_mm * L ** 4 / (384 * E * Iy)
                deflection_ratios.append((name, delta_y / limit_mm))
        if name == "G+S" and snow_limit is not None:
            snow_limit_mm = L / snow_limit
            delta = 5 * qn_mm * L ** 4 / (384 * E * Ix)
            case["snow_delta_cm"] = delta / 10
            deflection_ratios.append((name, delta / snow_limit_mm))
            if rods == 0:
                delta_y = 5 * qt_mm * L ** 4 / (384 * E * Iy)
                deflection_ratios.append((name, delta_y / snow_limit_mm))
        if rods:
            T = n_per_rod * ROD_PULL[rods] * qt_mm * L
            case["rod_tension_n"] = T
            if rod is not None:
                ft_rod = F_ROD / Q(3, 2) if term == "long" else F_ROD
                rod_ratio = T / ROD_AREA[rod] / ft_rod
                case["rod_ratio"] = rod_ratio
                checks.append((name, rod_ratio))
        cases.append(case)
    checks += deflection_ratios
    d_ratio = max(r for _, r in deflection_ratios)
    max_ratio = max(r for _, r in checks)
    governing = [n for n, r in checks if r >= max_ratio * (1 - CLOSE)]
    ok = all(r <= 1 for _, r in checks)
    return {"section": section,
            "properties": {k: v for k, v in p.items() if k != "h_mm"},
            "cases": cases,
            "deflection": {"delta_cm": max(deflections) / 10, "limit_cm": limit_mm / 10,
                           "ratio": d_ratio, "ok": d_ratio <= 1},
            "max_ratio": max_ratio, "governing_case": governing[0], "governing": set(governing),
            "ok": ok, "status": 0 if ok else 1,
            "near_one": any(abs(r - 1) <= CLOSE for _, r in checks),
            "mu_b": mu, "cos": cos, "sin": sin, "k": k}


# ---------------------------------------------------------------------------------------------
def self_test():
    failures = []

    def check_that(what, got, want, relative=Q(1, 10**6)):
        """got within `relative` of want (numbers), or equal (anything else)."""
        if isinstance(want, (int, Q)) and not isinstance(want, bool):
            good = abs(Q(got) - want) <= relative * abs(want) + Q(1, 10**15)
        else:
            good = got == want
        if not good:
            failures.append("%s: got %s, want %s" % (what, float(got) if isinstance(got, Q) else got,
                                                     float(want) if isinstance(want, Q) else want))

    # 1. The weak axis's worked example, C-100x50x20x2.3, and the strong axis with it.
    check_that("C-100x50x20x2.3 area, mass, Ix, Zx", section_model.expected("C-100x50x20x2.3"),
               ("5.172", "4.06", "80.7", "16.1"))
    check_that("C-100x50x20x2.3 Cy, Iy, Zy", section_model.expected_weak("C-100x50x20x2.3"),
               ("1.86", "19.0", "6.06"))
    # By hand (mm): the parts' areas and centroids x from the back of the web.
    #   web 2.3 x 90.8 = 208.84 at 1.15; flanges 2 x 40.8 x 2.3 = 187.68 at 25; lips 2 x 2.3 x
    #   15.4 = 70.84 at 48.85; corners 4 x pi (4.6^2 - 2.3^2)/4 = 49.85 at 4.6 - 2.929 = 1.671
    #   and 45.4 + 2.929 = 48.329 (2.929 = 4(4.6^3 - 2.3^3)/(3 pi (4.6^2 - 2.3^2))).
    #   Area 517.22 mm2; Cy = (240.17 + 4692 + 3460.5 + 41.65 + 1204.6) / 517.22 = 18.6365 mm.
    h, a, c, t = section_model.dimensions("C-100x50x20x2.3")
    area, cy, iy = section_model.weak_properties(h, a, c, t)
    check_that("C-100x50x20x2.3 area (mm2)", area, Q("517.217"))
    check_that("C-100x50x20x2.3 Cy (mm)", cy, Q("18.63652"))
    # Iy = sum(own + A x^2) - area Cy^2 = 190014 mm4; Zy = 190014 / (50 - 18.637) = 6058 mm3.
    check_that("C-100x50x20x2.3 Iy (mm4)", iy, Q("190013.8"))
    check_that("C-100x50x20x2.3 Zy (mm3)", iy / (a - cy), Q("6058.44"))
    # iy = sqrt(19.0014 / 5.17217) = 1.9167 cm.
    check_that("C-100x50x20x2.3 iy (cm)", section_model.radius_of_gyration("C-100x50x20x2.3"),
               Q("1.91670"), Q(1, 10**5))
    # A symmetric check of the parts: a channel with no lips and no corners' bulge is not the
    # geometry, but the mirror symmetry is: Cy of every section lies between t/2 and A/2.
    for name in ("C-60x30x10x1.6", "C-250x75x25x4.5", "C-130x55x18x2.1"):
        h, a, c, t = section_model.dimensions(name)
        _, cy, iy = section_model.weak_properties(h, a, c, t)
        check_that("%s: t/2 < Cy < A/2" % name, t / 2 < cy < a / 2, True)

    # 2. The hand-worked case: C-150x50x20x2.3 (mass 4.96, Ix 210, Zx 28.0, Iy 21.9, Zy 6.33;
    #    h 150, Af = 50 x 2.3 = 115), span 4.5 m, spacing 1 m, slope 30, dead 30 kg/m2, wind
    #    -150 kg/m2, one sag rod, lb = span, SSC400, kgf.
    #  theta = atan 0.3: cos = 1/sqrt(1.09) = 0.957826, sin = 0.287348.
    #  G = 30 x 9.80665 = 294.1995 N/m2, w = 4.96 x 9.80665 = 48.64098 N/m,
    #  V = 294.1995 x 1 + 48.64098 = 342.84048 N/m.
    #  "G" (long): qn = V cos = 328.3816 N/m, qt = V sin = 98.5145 N/m; fb = ft = 156.667.
    #    Mx = 0.3283816 x 4500^2 / 8 = 831,216 N mm, sigma_x = 831216 / 28000 = 29.686;
    #    My = 0.0985145 x 4500^2 / 32 = 62,341 N mm, sigma_y = 62341 / 6330 = 9.8485;
    #    ratio = (29.686 + 9.8485) / 156.667 = 0.25235.
    #    delta = 5 x 0.3283816 x 4500^4 / (384 x 205000 x 2.10E6) = 4.0728 mm; L/200 = 22.5 mm;
    #    ratio 0.181014 (with a rod, no weak-axis deflection).
    #    The rod's pull R = 0.625 x 0.0985145 x 4500 = 277.07 N (not checked, no --rod).
    #  "G+W" (short): qn = 328.3816 - 150 x 9.80665 x 1 = 328.3816 - 1470.9975 = -1142.6159 N/m
    #    (suction), qt = 98.5145 N/m.
    #    k = lb h / Af = 4500 x 150 / 115 = 5869.565; fb = min(235, 1.5 x 89000 / 5869.565)
    #    = min(235, 22.7444) = 22.7444 (long-term it would be 89000/5869.565 = 15.163 against
    #    156.667: about a tenth, as the issue says).
    #    Mx = 1.1426159 x 2,531,250 = 2,892,246 N mm, sigma_x = 103.2945;
    #    My = 62,341 N mm, sigma_y = 9.8485 (ft 235);
    #    ratio = 103.2945 / 22.7444 + 9.8485 / 235 = 4.54153 + 0.04191 = 4.58344: not ok.
    #  max_ratio 4.58344, governed by G+W; status 1.
    r = check("C-150x50x20x2.3", "4.5", "30", spacing="1", slope="30", wind="-150", sag_rods="1")
    si = check("C-150x50x20x2.3", "4.5", "294.1995", slope="30", wind="-1470.9975", sag_rods="1",
               units="si")
    cases = {c["name"]: c for c in r["cases"]}
    check_that("hand case: its cases", [c["name"] for c in r["cases"]], ["G", "G+W"])
    check_that("hand case: terms", [c["term"] for c in r["cases"]], ["long", "short"])
    check_that("hand case: cos", r["cos"], Q("0.957826285"))
    check_that("hand case: sin", r["sin"], Q("0.287347886"))
    check_that("hand case: k", r["k"], Q("5869.5652"))
    N = G_ACC  # kgf/m -> N/m, kg/cm2 -> N/mm2 is KGCM2
    G, W = cases["G"], cases["G+W"]
    for what, got, want in (
            ("G qn (N/m)", G["qn"] * N, Q("328.3816")), ("G qt (N/m)", G["qt"] * N, Q("98.5145")),
            ("G fb", G["fb"] * KGCM2, Q("156.6667")), ("G ft", G["ft"] * KGCM2, Q("156.6667")),
            ("G sigma_x", G["sigma_x"] * KGCM2, Q("29.686")),
            ("G sigma_y", G["sigma_y"] * KGCM2, Q("9.8485")), ("G ratio", G["ratio"], Q("0.25235")),
            ("G rod pull (N)", G["rod_tension_n"], Q("277.07")),
            ("G+W qn (N/m)", W["qn"] * N, Q("-1142.6159")),
            ("G+W qt (N/m)", W["qt"] * N, Q("98.5145")),
            ("G+W fb", W["fb"] * KGCM2, Q("22.7444")), ("G+W ft", W["ft"] * KGCM2, Q(235)),
            ("G+W sigma_x", W["sigma_x"] * KGCM2, Q("103.2945")),
            ("G+W sigma_y", W["sigma_y"] * KGCM2, Q("9.8485")),
            ("G+W ratio", W["ratio"], Q("4.58344")),
            ("delta (cm)", r["deflection"]["delta_cm"], Q("0.40728")),
            ("limit (cm)", r["deflection"]["limit_cm"], Q("2.25")),
            ("deflection ratio", r["deflection"]["ratio"], Q("0.181014")),
            ("max_ratio", r["max_ratio"], Q("4.58344"))):
        check_that("hand case: " + what, got, want, Q(2, 10**5))
    check_that("hand case: verdicts", (G["ok"], W["ok"], r["deflection"]["ok"], r["ok"],
                                       r["status"], r["governing_case"]),
               (True, False, True, False, 1, "G+W"))
    # The same in SI (30 kg/m2 typed as N/m2): the same ratios, loads in N/m, stresses in N/mm2.
    check_that("hand case in SI: G+W qn (N/m)", si["cases"][1]["qn"], Q("-1142.6159"), Q(2, 10**5))
    check_that("hand case in SI: G+W sigma_x (N/mm2)", si["cases"][1]["sigma_x"], Q("103.2945"),
               Q(2, 10**5))
    check_that("hand case in SI: ratio", si["max_ratio"], r["max_ratio"], Q(1, 10**6))
    # The remark: unbraced over 4.5 m, a tenth of the allowable (long term).
    check_that("a tenth of the allowable", BUCKLING / r["k"] / (F_SSC400 / Q(3, 2)),
               Q("0.0968"), Q(1, 10**3))
    # Braced at the rod (lb = 2.25 m) the buckling stress doubles; --lb 4.5 is the default.
    braced = check("C-150x50x20x2.3", "4.5", "30", slope="30", wind="-150", sag_rods="1", brace=True)
    check_that("braced at the rod: G+W fb (N/mm2)", braced["cases"][1]["fb"] * KGCM2, Q("45.488"),
               Q(1, 10**4))
    same = check("C-150x50x20x2.3", "4.5", "30", slope="30", wind="-150", sag_rods="1", lb="4.5")
    check_that("--lb 4.5 is the default lb", same["max_ratio"], r["max_ratio"], Q(0))

    # 3. The pieces, one table each.
    # mu_b: flat 1; 25 (14.036 deg): sqrt(cos 21.054 deg) = sqrt(0.93324) = 0.96604; 45 deg:
    # sqrt(cos 67.5 deg) = sqrt(0.382683) = 0.618614; 173 (59.971 deg): sqrt(cos 89.956 deg) = sqrt(0.00077) = 0.02774; 174
    # (60.1 deg) and 200: 0;
    # guards: 1 whatever the slope.
    for slope, guards, want in (("0", False, Q(1)), ("25", False, Q("0.966043")),
                                ("100", False, Q("0.618614")), ("173", False, Q("0.027744")),
                                ("174", False, Q(0)), ("200", False, Q(0)),
                                ("200", True, Q(1)), ("30", True, Q(1))):
        check_that("mu_b of slope %s%s" % (slope, " with guards" if guards else ""),
                   slope_factors(read_double(slope), guards)[2], want, Q(1, 10**5))
    # The cases there: (heavy, snow, wind) -> names.
    for heavy, snow, wind, names in (
            (False, False, False, ["G"]), (False, True, False, ["G", "G+S"]),
            (False, False, True, ["G", "G+W"]), (False, True, True, ["G", "G+S", "G+W"]),
            (True, True, True, ["G", "G+0.7S", "G+S", "G+W", "G+0.35S+W"]),
            (True, True, False, ["G", "G+0.7S", "G+S"]), (True, False, True, ["G", "G+W"])):
        check_that("cases of heavy %s snow %s wind %s" % (heavy, snow, wind),
                   [c[0] for c in load_cases(heavy, snow, wind)], names)
    # Allowable stresses (N/mm2), by steel and term, qn >= 0 (flat, no wind).
    for options, long_ft, short_ft in (({}, Q(235) / Q("1.5"), Q(235)),
                                       ({"steel": "SSC400"}, Q(235) / Q("1.5"), Q(235)),
                                       ({"stress": "1600"}, Q("156.9064"), Q("235.3596")),
                                       ({"stress": "1400"}, Q("137.2931"), Q("205.93965"))):
        out = check("C-100x50x20x2.3", "4", "30", snow="50", units="si", **options)
        check_that("ft long %s" % options, out["cases"][0]["ft"], long_ft, Q(1, 10**7))
        check_that("ft short %s" % options, out["cases"][1]["ft"], short_ft, Q(1, 10**7))
        check_that("fb = ft at qn >= 0 %s" % options, out["cases"][1]["fb"], short_ft, Q(1, 10**7))
    # The weak axis's moment by the rods: My = qt L^2 / 8, /32, /90; the weak-axis deflection
    # only without rods. C-100x50x20x2.3, flat roof with no slope: no qt at all; at slope 100,
    # L 3 m, dead 20 kg/m2 (si: 196.133 N/m2), no self weight: V = 196.133, qt = V / sqrt 2
    # = 138.687 N/m; My = 0.138687 x 3000^2 / d; sigma_y = My / 6060.
    for rods, divisor in (("0", 8), ("1", 32), ("2", 90)):
        out = check("C-100x50x20x2.3", "3", "196.133", slope="100", sag_rods=rods, units="si",
                    self_weight=False)
        check_that("sigma_y with %s rods" % rods, out["cases"][0]["sigma_y"],
                   Q("0.1386871") * 9 * 10**6 / divisor / 6060, Q(1, 10**6))
        # delta_y = 5 x 0.138687 x 3000^4 / (384 x 205000 x 190000) = 3.75536 mm vs 15 mm
        # (the strong axis's 0.884 mm no more than it).
        check_that("deflection ratio with %s rods" % rods, out["deflection"]["ratio"],
                   Q("3.75536") / 15 if rods == "0" else Q("0.138687") * 5 * 3000 ** 4 /
                   (384 * 205000 * 807000) / 15, Q(1, 10**4))
    # Sag rods: T = n x R, checked against 235/1.5 or 235 with --rod; the same qt as above,
    # four purlins a rod, one rod: T = 4 x 0.625 x 0.138687 x 3000 = 1040.15 N; M12: 12.339
    # N/mm2, ratio 12.339 / 156.667 = 0.078758 (long term); two rods each 0.367: 610.8 N.
    out = check("C-100x50x20x2.3", "3", "196.133", slope="100", sag_rods="1", rod="M12",
                purlins_per_rod="4", units="si", self_weight=False)
    check_that("rod pull, one rod, 4 purlins", out["cases"][0]["rod_tension_n"], Q("1040.15"), Q(1, 10**5))
    check_that("rod ratio, M12, long", out["cases"][0]["rod_ratio"], Q("0.078758"), Q(1, 10**4))
    out = check("C-100x50x20x2.3", "3", "196.133", slope="100", sag_rods="2", rod="M16",
                purlins_per_rod="4", units="si", self_weight=False)
    check_that("rod pull, two rods", out["cases"][0]["rod_tension_n"], Q("610.77"), Q(1, 10**4))
    check_that("rod ratio, M16", out["cases"][0]["rod_ratio"], Q("610.77") / 157 / (Q(235) / Q("1.5")),
               Q(1, 10**4))
    # A rod that fails governs and fails the check though the purlin is fine: 12 purlins on an
    # M12 rod at slope 200 over 12 m.
    out = check("C-250x75x25x4.5", "12", "10", slope="200", sag_rods="1", rod="M12",
                purlins_per_rod="12", spacing="0.5")
    check_that("a rod governs", (out["governing_case"], out["status"],
                                 out["cases"][0]["rod_ratio"] == out["max_ratio"]), ("G", 1, True))
    # Snow: flat roof, 100 kg/m2 of snow, mu_b 1, heavy: G+0.7S is long term and its
    # deflection counts, the largest of the long-term ones; G+S is short and not checked.
    out = check("C-150x50x20x2.3", "4", "20", snow="100", heavy_snow=True, self_weight=False)
    cases = {c["name"]: c for c in out["cases"]}
    check_that("G+0.7S qn (kgf/m)", cases["G+0.7S"]["qn"], Q(90))
    check_that("G+S qn (kgf/m)", cases["G+S"]["qn"], Q(120))
    # delta of G+0.7S: 5 x 0.9 x 9.80665 x 4000^4 / (384 x 205000 x 2.1E6) = 6.8339 mm.
    check_that("the long-term deflection is G+0.7S's (cm)", out["deflection"]["delta_cm"],
               Q("0.68339"), Q(1, 10**4))
    # Snow per m2 of plan on a slope of 25: mu_b cos theta of it per m2 of roof, then the roof's
    # load resolved: V = 20 + 0.966043 x 100 x 0.970143 = 113.720 kgf/m; qn = V cos = 110.325,
    # qt = V sin = 27.581 (kgf/m); "G" alone 19.403 and 4.851.
    out = check("C-150x50x20x2.3", "4", "20", slope="25", snow="100", self_weight=False)
    for case, qn, qt in zip(out["cases"], (Q("19.4029"), Q("110.3246")), (Q("4.85071"), Q("27.5811"))):
        check_that("snow on a slope: %s qn" % case["name"], case["qn"], qn, Q(1, 10**5))
        check_that("snow on a slope: %s qt" % case["name"], case["qt"], qt, Q(1, 10**5))
    # The rod is SS400 whatever the purlin's allowable stress: with --stress 1400 its ratio is
    # still against 235/1.5 (0.078758 as above, not 1040.15 / 84.3 / 137.29 = 0.0899).
    out = check("C-100x50x20x2.3", "3", "196.133", slope="100", sag_rods="1", rod="M12",
                purlins_per_rod="4", units="si", self_weight=False, stress="1400")
    check_that("the rod against SS400 under --stress 1400", out["cases"][0]["rod_ratio"],
               Q("0.078758"), Q(1, 10**4))
    # Suction outweighs the dead load only past it: a small wind leaves qn >= 0 and fb = ft.
    out = check("C-150x50x20x2.3", "4.5", "30", slope="30", wind="-10", sag_rods="1")
    check_that("light suction, qn >= 0: fb = ft", out["cases"][1]["fb"], out["cases"][1]["ft"], Q(0))
    # Invalid combinations the model refuses too.
    for bad in (dict(steel="SSC400", stress="1600"), dict(brace=True, lb="2", sag_rods="1"),
                dict(steel="SS999"), dict(rod="M20", sag_rods="1"), dict(sag_rods="3"),
                dict(purlins_per_rod="0", sag_rods="1"), dict(dead="-5"), dict(span="13"),
                dict(span="0.5")):
        args = dict(section="C-100x50x20x2.3", span="4", dead="30")
        args.update(bad)
        try:
            check(**args)
            failures.append("%s accepted" % bad)
        except Invalid:
            pass
    for f in failures:
        print("FAILED", f)
    print("self-test: %d checks failed" % len(failures) if failures else "self-test passed")
    return 1 if failures else 0


# ---------------------------------------------------------------------------------------------
# The comparison with the program.
def number(printed):
    return isinstance(printed, (int, float)) and not isinstance(printed, bool)


def close(printed, exact, scale=Q(0)):
    """printed within 1e-9 of exact, relative to exact or to the scale of the terms it is the
    difference of."""
    if not number(printed):
        return False
    return abs(Q(printed) - exact) <= CLOSE * max(abs(exact), scale) + Q(1, 10**12)


def short(value):
    """A number's text as typed: %.4g, no exponent, at most 10 characters."""
    text = "%.4g" % value
    assert "e" not in text and len(text) <= 10, text
    return text


NON_CATALOGUE = ["C-130x55x18x2.1", "C-110x40x15x1.6", "C-180x70x22x3.5", "C-90x45x15x1.8"]


def draw_cases(catalogue, seed=20240702, count=320):
    rnd = random.Random(seed)
    slopes = ["0", "0", "25", "30", "100", "200", "10", "57.74", "173", "175", "300", "45"]
    cases = []
    while len(cases) < count:
        units = rnd.choice(["kgf", "kgf", "si"])
        scale = 9.8 if units == "si" else 1
        span = rnd.choice(["1", "12", "4.5", "6", "%.3g" % rnd.uniform(1, 12), "%.3g" % rnd.uniform(2, 8)])
        c = {"section": rnd.choice(catalogue if rnd.random() < 0.85 else NON_CATALOGUE),
             "span": span, "dead": short(rnd.uniform(10, 100) * scale),
             "units": units if rnd.random() < 0.8 or units == "si" else None}
        if rnd.random() < 0.8:
            c["spacing"] = rnd.choice(["1", "0.5", "3", short(rnd.uniform(0.5, 3))])
        if rnd.random() < 0.85:
            c["slope"] = rnd.choice(slopes + [short(rnd.uniform(0, 100))])
        if rnd.random() < 0.6:
            c["snow"] = short(rnd.uniform(10, 300) * scale)
            c["heavy_snow"] = rnd.random() < 0.35
            c["snow_guards"] = rnd.random() < 0.2
        kind = rnd.random()
        if kind < 0.25:
            c["wind"] = short(rnd.uniform(10, 150) * scale)
        elif kind < 0.7:
            c["wind"] = short(-rnd.uniform(10, 300) * scale)
        rods = rnd.choice([0, 1, 2])
        if rods or rnd.random() < 0.5:
            c["sag_rods"] = str(rods)
        brace = rnd.random()
        if rods and brace < 0.3:
            c["brace"] = True
        elif brace < 0.5:
            c["lb"] = short(rnd.uniform(0.5, float(read_single(span))))
        if rods:
            c["rod"] = rnd.choice([None, "M12", "M16"])
            if rnd.random() < 0.7:
                c["purlins_per_rod"] = str(rnd.randint(1, 4))
        steel = rnd.random()
        if steel < 0.2:
            c["steel"] = "SSC400"
        elif steel < 0.5:
            c["stress"] = rnd.choice(["1600", "1400"])
        if rnd.random() < 0.5:
            c["limit"] = str(rnd.randint(150, 300))
        c["self_weight"] = rnd.random() < 0.8
        cases.append(c)
    return cases


FLAGS = {"heavy_snow": "--heavy-snow", "snow_guards": "--snow-guards",
         "brace": "--rods-brace-lower-flange"}
VALUED = ("span", "spacing", "slope", "dead", "snow", "wind", "sag_rods", "lb", "rod",
          "purlins_per_rod", "steel", "stress", "limit", "units")


def command(program, case, valued=VALUED, flags=FLAGS):
    """The check's command line for a case: each valued option given, each flag set, as JSON."""
    args = [program, "check", "--section", case["section"]]
    for key in valued:
        if case.get(key) is not None:
            args += ["--" + key.replace("_", "-"), case[key]]
    args += [flag for key, flag in flags.items() if case.get(key)]
    if not case.get("self_weight", True):
        args.append("--no-self-weight")
    return args + ["--format", "json"]


def model_of(case):
    """The model's answer for a drawn case: the design snow's deflection judged against the
    deflection limit, as --snow-limit does when it is not given."""
    kw = {k: v for k, v in case.items() if v is not None}
    if kw.get("units") is None:
        kw.pop("units", None)
    kw["snow_limit"] = read_double(kw.get("limit", "200"))
    return check(**kw)


def compare(expected, run):
    """The differences between the program's run and the model's answer, as text."""
    problems = []
    ambiguous = expected["near_one"]
    if run.returncode not in (0, 1) or (not ambiguous and run.returncode != expected["status"]):
        problems.append("exit status %d, the model %d" % (run.returncode, expected["status"]))
    try:
        out = json.loads(run.stdout.decode("utf-8"))
    except ValueError:
        return problems + ["output is no JSON: %r" % run.stdout[:200]]
    if not isinstance(out, dict):
        return problems + ["output is no JSON object"]
    if out.get("section") != expected["section"]:
        problems.append("section %r, the model %r" % (out.get("section"), expected["section"]))
    props = out.get("properties") if isinstance(out.get("properties"), dict) else {}
    for key, want in expected["properties"].items():
        if not close(props.get(key), want):
            problems.append("properties.%s %r, the model %s" % (key, props.get(key), float(want)))
    got_cases = out.get("cases") if isinstance(out.get("cases"), list) else []
    names = [g.get("name") if isinstance(g, dict) else None for g in got_cases]
    want_names = [c["name"] for c in expected["cases"]]
    if names != want_names:
        problems.append("cases %s, the model %s" % (names, want_names))
    for g, want in zip(got_cases, expected["cases"]):
        if not isinstance(g, dict) or g.get("name") != want["name"]:
            continue
        n = want["name"]
        if g.get("term") != want["term"]:
            problems.append("%s term %r, the model %r" % (n, g.get("term"), want["term"]))
        for key in ("qn", "qt", "sigma_x", "sigma_y", "fb", "ft", "ratio"):
            if key == "fb" and abs(want["qn"]) <= CLOSE * want["scale"]["qn"]:
                continue  # qn is 0 within rounding: either fb
            if not close(g.get(key), want[key], want["scale"].get(key, Q(0))):
                problems.append("%s %s %r, the model %s" % (n, key, g.get(key), float(want[key])))
        if g.get("ok") is not (want["ok"]) and not abs(want["ratio"] - 1) <= CLOSE:
            problems.append("%s ok %r, the model %r" % (n, g.get("ok"), want["ok"]))
    d = out.get("deflection") if isinstance(out.get("deflection"), dict) else {}
    for key in ("delta_cm", "limit_cm", "ratio"):
        if not close(d.get(key), expected["deflection"][key]):
            problems.append("deflection.%s %r, the model %s" % (key, d.get(key),
                                                                float(expected["deflection"][key])))
    if d.get("ok") is not expected["deflection"]["ok"] and not abs(expected["deflection"]["ratio"] - 1) <= CLOSE:
        problems.append("deflection.ok %r, the model %r" % (d.get("ok"), expected["deflection"]["ok"]))
    if not close(out.get("max_ratio"), expected["max_ratio"]):
        problems.append("max_ratio %r, the model %s" % (out.get("max_ratio"), float(expected["max_ratio"])))
    if out.get("governing_case") not in expected["governing"]:
        problems.append("governing_case %r, the model %s" % (out.get("governing_case"),
                                                             " or ".join(sorted(expected["governing"]))))
    if not isinstance(out.get("ok"), bool) or (out.get("ok") is not expected["ok"] and not ambiguous):
        problems.append("ok %r, the model %r" % (out.get("ok"), expected["ok"]))
    elif isinstance(out.get("ok"), bool) and run.returncode != (0 if out["ok"] else 1):
        problems.append("ok %r but exit status %d" % (out["ok"], run.returncode))
    return problems


BASE = ["--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30"]
INVALID = [
    ["--section", "C-100x50x20x2.3", "--span", "4", "--dead", "-10"],
    ["--section", "C-100x50x20x2.3", "--span", "0.5", "--dead", "30"],
    ["--section", "C-100x50x20x2.3", "--span", "13", "--dead", "30"],
    BASE + ["--sag-rods", "3"],
    BASE + ["--steel", "SS999"],
    BASE + ["--sag-rods", "1", "--rod", "M20"],
    BASE + ["--sag-rods", "1", "--purlins-per-rod", "0"],
    BASE + ["--sag-rods", "1", "--lb", "2", "--rods-brace-lower-flange"],
    BASE + ["--stress", "1600", "--steel", "SSC400"],
    ["--ix", "80.7", "--zx", "16.1", "--span", "4", "--dead", "30"],
]


def catalogue_of(program, problems):
    """The catalogue's designations from `sections --format csv`, whose weak-axis columns must be
    the model's too (the check uses them)."""
    lines = subprocess.run([program, "sections", "--format", "csv"], capture_output=True,
                           check=True, timeout=30).stdout.decode().splitlines()
    header = lines[0].split(",")
    names = []
    for line in lines[1:]:
        row = dict(zip(header, line.split(",")))
        names.append(row["section"] if "section" in row else line.split(",")[0])
        want = tuple(section_model.plain(v) for v in section_model.expected_weak(names[-1]))
        got = tuple(row.get(c) for c in section_model.WEAK_COLUMNS)
        if None in got or tuple(section_model.plain(v) for v in got) != want:
            problems.append("sections: %s Cy, Iy, Zy %s, the model %s" % (names[-1], got, want))
    return names


def select_runs(program, catalogue, cases):
    """`purlin select` by the whole check, for the roofs of some of the cases: the sections that
    hold, lightest first (by the printed mass, then the designation), against the model run over
    the catalogue. The differences, as text."""
    problems, compared = [], 0
    masses = {name: Q(section_model.plain(section_model.expected(name)[1])) for name in catalogue}
    for case in cases:
        roof = {k: v for k, v in case.items() if k != "section"}
        roof["limit"] = case.get("limit") and random.Random(case["span"]).choice(["180", "200", "300"])
        # The check's command line without its section: "X check --section X" left out.
        args = [program, "select"] + command("X", dict(roof, section="X"))[4:]
        want = []
        for name in catalogue:
            answer = model_of(dict(roof, section=name))
            if answer["ok"] and not answer["near_one"]:
                want.append((masses[name], name, answer))
            elif answer["near_one"]:
                want = None
                break
        if want is None:
            continue  # a verdict within rounding of its boundary: either answer would do
        want.sort(key=lambda t: (t[0], t[1]))
        compared += 1
        run = subprocess.run(args, capture_output=True, timeout=60)
        if run.returncode != (0 if want else 1):
            problems.append("select exit %d, the model %d: %s" % (run.returncode, 0 if want else 1, " ".join(args[1:])))
        try:
            got = json.loads(run.stdout.decode("utf-8"))["sections"]
        except (ValueError, KeyError, TypeError):
            problems.append("select gave no JSON sections: %s" % " ".join(args[1:]))
            continue
        names = [g.get("section") for g in got]
        if names != [name for _, name, _ in want]:
            problems.append("select %s\n      gave %s\n      the model %s" % (" ".join(args[1:]), names,
                                                                          [name for _, name, _ in want]))
            continue
        for g, (_, name, answer) in zip(got, want):
            if not close(g.get("max_ratio"), answer["max_ratio"]) or g.get("governing_case") not in answer["governing"]:
                problems.append("select %s: %s max ratio %r (%r), the model %s (%s)" % (
                    " ".join(args[1:]), name, g.get("max_ratio"), g.get("governing_case"),
                    float(answer["max_ratio"]), answer["governing_case"]))
    print("%d selections by the check compared with the model over the catalogue" % compared)
    return problems


def main(program):
    start = time.time()
    problems = []
    catalogue = catalogue_of(program, problems)
    for p in problems[:10]:
        print(p)
    failures = len(problems)
    cases = draw_cases(catalogue)
    for case in cases:
        expected = model_of(case)
        run = subprocess.run(command(program, case), capture_output=True, timeout=30)
        problems = compare(expected, run)
        if problems:
            failures += 1
            if failures <= 20:
                print("DIFFERS: %s" % " ".join(command("purlin", case)[1:]))
                for p in problems[:12]:
                    print("    " + p)
    for p in select_runs(program, catalogue, cases[:24]):
        failures += 1
        print(p)
    for args in INVALID:
        run = subprocess.run([program, "check"] + args + ["--format", "json"], capture_output=True,
                             timeout=30)
        # A usage error: one line that names what is wrong, then the pointer to the help.
        said = run.stderr.decode("utf-8", "replace").split("\n")
        if run.returncode != 2 or run.stdout or len(said) != 3 or not said[0].startswith("purlin: option") or \
                said[1:] != ["Try 'purlin check --help'.", ""]:
            failures += 1
            print("NOT A USAGE ERROR (exit %d, %d bytes out, stderr %r): purlin check %s" %
                  (run.returncode, len(run.stdout), said[:120], " ".join(args)))
    print("%d of %d check runs differ from the model (%.1f s)" %
          (failures, len(cases) + len(INVALID), time.time() - start))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(self_test() if sys.argv[1] == "--self-test" else main(sys.argv[1]))
