#!/usr/bin/env python3
"""An independent model of the loads `purlin check` works out from the site: the wind on roofing
members from V0, the terrain, the height and the zone, the snow from its depth with the
rain-on-snow increase, the end reactions, and the whole check they feed (check_model.py).
Written from the rules for the site's loads, not from the program; decimal
arithmetic to 60 digits (atan, powers and roots), rational elsewhere.

  site_loads_model.py --self-test    the worked values, each to its printed digits
  site_loads_model.py PROGRAM        runs PROGRAM check ... --format json for a few hundred
                                     varied sites, compares the wind, the snow, the cases with
                                     their reactions, max_ratio, ok and the exit status with
                                     the model; PROGRAM select for some of those roofs against
                                     the model over the catalogue; then command lines that
                                     must be usage errors

The wind (N/m2 inside):
- Er = 1.7 (max(H, Zb)/ZG)^a; Zb, ZG, a = 5, 250, 0.10 (I); 5, 350, 0.15 (II); 5, 450, 0.20
  (III, and IV as III). q = 0.6 Er^2 V0^2.
- theta = atan(N/100) in degrees; every coefficient linear between its listed angles and flat
  beyond the end ones.
- Suction: Cpe general -2.5, edge -3.2, corner -4.3 (<= 10 deg) to -3.2 (>= 20), ridge end -3.2
  (<= 10), -5.4 (20), -3.2 (>= 30). A gable of theta <= 10 takes the mono-pitch values, which
  are these same figures; a mono-pitch roof takes them at any angle.
- Pressure: Cpe0 = 0, 0.2, 0.4, 0.8 at 10, 30, 45, 90 deg; Gpe linear in H from 5 to 40 m:
  I 2.2 -> 1.9, II 2.6 -> 2.1, III/IV 3.1 -> 2.3; Cpe = Cpe0 Gpe. Below 10 deg: left out for a
  closed building (null), kept for an open one with Cpe0 = 0 (Cpe 0, Gpe as above).
- Cpi: closed 0 (suction), -0.5 (pressure); open +1.5 (suction), -1.2 (pressure).
  Cf = Cpe - Cpi, W = q Cf.
The snow:
- D counted = min(D, 100) with --snow-removal, else D; Sn = R D counted (N/m2 of plan).
- alpha applies outside heavy-snow areas when D >= 15, theta <= 15 deg and Lr >= 10 m:
  alpha = max(1, 0.7 + sqrt(dr/(mu_b d))), d = D/100 m; dr bilinear in Lr (clipped to 10-50)
  and theta (clipped to 2-15): 0.05 (10, 2), 0.14 (50, 2), 0.01 (10, 15), 0.03 (50, 15).
  The check takes Sn alpha in place of a typed --snow.
The cases: G+W- (suction) and G+W+ (pressure, when there), with --heavy-snow also G+0.35S+W-
and G+0.35S+W+; rn = qn L/2 and rt = k qt L; the deflection of G+S judged against
L/snow-limit (default the --limit; none: shown only).
Usage errors: a site-wind option without the other three of --v0 --terrain --height --zone; a
typed load with its site options; V0 outside 30-46, H outside (0, 60]; D <= 0, R < 20; D >= 100
without --heavy-snow; --heavy-snow with --snow-depth but no --snow-unit; alpha to be decided
but no --roof-length.

Readings where the rules leave a choice (the larger load where it matters):
- A mono-pitch roof takes the one table at every angle, ridge end included (the larger suction).
- Below 10 deg an open building's pressure has Cpe0 0 and Gpe its figure for the terrain and H
  (null is accepted, as it multiplies nothing).
- A depth of 100 cm or more needs --heavy-snow even with --snow-removal (the depth as typed).
- With snow guards alpha takes mu_b = 1, the factor the snow is carried with.
- In the JSON, sn is R x D counted (R x D x alpha is accepted too); unit is R as typed in N/m2
  per cm (or in the load unit); alpha and dr where rain on snow does not apply are null (or 1
  and the table's value); the cases are compared by name, in any order.
Reported in the units asked: q_bar, w and sn per m2 in the load unit (N/m2 or kg/m2), rn and
rt in the force unit (N or kgf). Every number this test types is exact in binary (a single), so
the program's reading of it, as a single or a double, is the number itself. The comparison
allows 1e-9 of each figure (of its terms' size where it is a difference of nearly equal terms).
"""
import json
import os
import random
import subprocess
import sys
import time
from decimal import Decimal, localcontext

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import check_model  # noqa: E402
from check_model import CLOSE, G_ACC, Invalid, Q, decimal_sqrt  # noqa: E402
from load_table_model import read_single  # noqa: E402


# ---------------------------------------------------------------------------------------------
# Decimal functions to 60 digits (the context check_model sets).
def dec(q):
    return Decimal(q.numerator) / Decimal(q.denominator)


def decimal_pi():
    """pi by the series of the decimal module's documentation, to the context's precision."""
    with localcontext() as ctx:
        ctx.prec += 4
        three = Decimal(3)
        lasts, t, s, n, na, d, da = 0, three, 3, 1, 0, 0, 24
        while s != lasts:
            lasts = s
            n, na = n + na, na + 8
            d, da = d + da, da + 32
            t = (t * n) / d
            s += t
    return +s


def decimal_atan(x):
    """atan x for x >= 0: halved by atan x = 2 atan(x/(1 + sqrt(1 + x^2))) below 0.1, then the
    series x - x^3/3 + x^5/5 - ..."""
    with localcontext() as ctx:
        ctx.prec += 10
        x, doublings = Decimal(x), 0
        while x > Decimal("0.1"):
            x = x / (1 + (1 + x * x).sqrt())
            doublings += 1
        total, power, n, x2 = Decimal(0), x, 1, x * x
        eps = Decimal(10) ** -(ctx.prec + 2)
        while abs(power) / n > eps:
            total += power / n
            power *= -x2
            n += 2
        result = total * 2 ** doublings
    return +result


PI = decimal_pi()


def degrees_of(slope):
    """theta in degrees of a slope number N (exact rational), as a rational to 60 digits."""
    return Q(decimal_atan(dec(slope) / 100) * 180 / PI)


def interpolate(points, x):
    """Linear between the (x, y) points, flat beyond the first and the last."""
    if x <= points[0][0]:
        return points[0][1]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return points[-1][1]


# ---------------------------------------------------------------------------------------------
# The wind on roofing members.
TERRAIN = {"I": (Q(5), Q(250), Q("0.10")), "II": (Q(5), Q(350), Q("0.15")),
           "III": (Q(5), Q(450), Q("0.20"))}
TERRAIN["IV"] = TERRAIN["III"]
GPE = {"I": (Q("2.2"), Q("1.9")), "II": (Q("2.6"), Q("2.1")), "III": (Q("3.1"), Q("2.3"))}
GPE["IV"] = GPE["III"]
SUCTION = {"general": [(Q(10), Q("-2.5"))], "edge": [(Q(10), Q("-3.2"))],
           "corner": [(Q(10), Q("-4.3")), (Q(20), Q("-3.2"))],
           "ridge-end": [(Q(10), Q("-3.2")), (Q(20), Q("-5.4")), (Q(30), Q("-3.2"))]}
PRESSURE_CPE = [(Q(10), Q(0)), (Q(30), Q("0.2")), (Q(45), Q("0.4")), (Q(90), Q("0.8"))]
CPI = {("closed", "-"): Q(0), ("closed", "+"): Q("-0.5"),
       ("open", "-"): Q("1.5"), ("open", "+"): Q("-1.2")}


def er(terrain, height):
    """Er = 1.7 (max(H, Zb)/ZG)^a: III, H 10: 1.7 (10/450)^0.2 = 0.7940; I, H 3: 1.7 (5/250)^0.1
    = 1.1496."""
    zb, zg, a = TERRAIN[terrain]
    return Q(Decimal("1.7") * dec(max(height, zb) / zg) ** dec(a))


def gpe(terrain, height):
    """Gpe from H <= 5 to H >= 40, linear: III, H 8: 3.1 - 0.8 x 3/35 = 3.0314; II, H 40: 2.1."""
    g5, g40 = GPE[terrain]
    return interpolate([(Q(5), g5), (Q(40), g40)], height)


def suction_cpe(zone, theta, roof):
    """The peak suction coefficient: corner at 16.699 deg -4.3 + 1.1 x 0.6699 = -3.563; ridge
    end -3.2 - 2.2 x 0.6699 = -4.674. A gable at theta <= 10 takes the mono-pitch values; they
    are the figures of the one table, so roof changes no number."""
    del roof
    return interpolate(SUCTION[zone], theta)


def wind(v0, terrain, height, zone, closure, roof, theta):
    """The site's wind: Er, q, and for suction and pressure Cpe, Cpi, Cf = Cpe - Cpi and W = q Cf
    (N/m2); pressure None where left out (closed, theta < 10)."""
    e = er(terrain, height)
    q = Q(6, 10) * e * e * v0 * v0
    cpe = suction_cpe(zone, theta, roof)
    suction = {"cpe": cpe, "cpi": CPI[(closure, "-")]}
    if theta < 10 and closure == "closed":
        pressure = None
    else:
        cpe_0 = interpolate(PRESSURE_CPE, theta)
        g = gpe(terrain, height)
        pressure = {"cpe_0": cpe_0, "gpe": g, "cpe": cpe_0 * g, "cpi": CPI[(closure, "+")]}
    for side in (suction, pressure):
        if side is not None:
            side["cf"] = side["cpe"] - side["cpi"]
            side["w"] = q * side["cf"]
    return {"v0": v0, "terrain": terrain, "height_m": height, "er": e, "q_bar": q, "zone": zone,
            "closure": closure, "suction": suction, "pressure": pressure}


def a_prime(plan, height):
    """a' = min(the plan's shorter side, 2H), at most 30 m: 48x60, H 10: 20; H 20: 30 (the cap)."""
    return min(min(plan), 2 * height, Q(30))


# ---------------------------------------------------------------------------------------------
# The snow from its depth.
def dr_of(lr, theta):
    """dr bilinear in Lr (10-50 m) and theta (2-15 deg), clipped: Lr 25, theta 1.718: 0.05 + 0.09
    x 15/40 = 0.08375; Lr 30, theta 5.711: 0.095 - 0.075 x 0.28543 = 0.07359."""
    u = (min(max(lr, Q(10)), Q(50)) - 10) / 40
    v = (min(max(theta, Q(2)), Q(15)) - 2) / 13
    low, high = Q("0.05") + Q("0.09") * u, Q("0.01") + Q("0.02") * u
    return low + (high - low) * v


def snow(depth, unit, roof_length, removal, heavy, theta, mu):
    """The snow per m2 of plan from its depth: D counted, Sn = R D, and alpha where rain on snow
    applies (dr, alpha; else both None). Raises Invalid where alpha cannot be decided."""
    counted = min(depth, Q(100)) if removal else depth
    sn = unit * counted
    applies = not heavy and counted >= 15 and theta <= 15
    if applies and roof_length is None:
        raise Invalid("alpha needs --roof-length")
    applies = applies and roof_length >= 10
    dr = alpha = None
    if applies:
        dr = dr_of(roof_length, theta)
        alpha = max(Q(1), Q(7, 10) + decimal_sqrt(dr / (mu * counted / 100)))
    return {"depth_cm": depth, "depth_counted_cm": counted, "unit": unit, "sn": sn, "mu_b": mu,
            "alpha": alpha, "dr": dr, "applies": applies,
            "dr_if_given": dr_of(roof_length, theta) if roof_length is not None else None,
            "design": sn * (alpha if applies else 1)}


# ---------------------------------------------------------------------------------------------
# The whole check with the site's loads.
WIND_GROUP = ("v0", "terrain", "height", "zone")
WIND_MORE = ("closure", "roof", "plan")
SNOW_GROUP = ("snow_depth", "snow_unit", "roof_length", "snow_removal")
CHECK_KEYS = ("section", "span", "dead", "spacing", "slope", "snow", "heavy_snow", "snow_guards",
              "wind", "sag_rods", "brace", "lb", "rod", "purlins_per_rod", "steel", "stress",
              "limit", "units", "self_weight")


def exact(text):
    """A number this test types: exact in binary, so any reading of it is the number itself."""
    value = Q(text)
    assert read_single(text) == value, text
    return value


def site_check(case):
    """The model's answer for a command line's options (text values, as check_model.check takes
    them, and the site's): check_model's answer with "wind" and "snow" added. Raises Invalid for
    what must be a usage error."""
    given = {k for k, v in case.items() if v not in (None, False)}
    site_wind = given & set(WIND_GROUP)
    if site_wind and site_wind != set(WIND_GROUP):
        raise Invalid("the wind needs all of --v0 --terrain --height --zone")
    if "wind" in given and given & set(WIND_GROUP + WIND_MORE):
        raise Invalid("--wind with the site's wind")
    if "snow" in given and given & set(SNOW_GROUP):
        raise Invalid("--snow with the snow's depth")
    units = case.get("units") or "kgf"
    load_out = 1 / G_ACC if units == "kgf" else Q(1)
    theta = degrees_of(check_model.read_double(case.get("slope") or "0"))
    _, _, mu = check_model.slope_factors(check_model.read_double(case.get("slope") or "0"),
                                         bool(case.get("snow_guards")))
    extra, answer_wind, answer_snow = {}, None, None
    if site_wind:
        v0, height = exact(case["v0"]), exact(case["height"])
        closure, roof = case.get("closure") or "closed", case.get("roof") or "gable"
        if not 30 <= v0 <= 46 or not 0 < height <= 60 or case["terrain"] not in TERRAIN or \
                case["zone"] not in SUCTION or closure not in ("closed", "open") or \
                roof not in ("gable", "mono"):
            raise Invalid("the wind's options out of range")
        answer_wind = wind(v0, case["terrain"], height, case["zone"], closure, roof, theta)
        extra["winds"] = {"-": answer_wind["suction"]["w"]}
        if answer_wind["pressure"] is not None:
            extra["winds"]["+"] = answer_wind["pressure"]["w"]
    if "snow_depth" in given:
        depth = exact(case["snow_depth"])
        heavy = bool(case.get("heavy_snow"))
        if heavy and case.get("snow_unit") is None:
            raise Invalid("--heavy-snow needs --snow-unit")
        unit = exact(case.get("snow_unit") or "20")
        if depth <= 0 or unit < 20 or (depth >= 100 and not heavy):
            raise Invalid("the snow's options out of range")
        lr = exact(case["roof_length"]) if case.get("roof_length") else None
        answer_snow = snow(depth, unit, lr, bool(case.get("snow_removal")), heavy, theta, mu)
        extra["snow_n"] = answer_snow["design"]
    elif given & set(SNOW_GROUP):
        raise Invalid("a snow option without --snow-depth")
    limit = case.get("snow_limit")
    if limit != "none":
        extra["snow_limit"] = exact(limit) if limit is not None else check_model.read_double(
            case.get("limit") or "200")
    answer = check_model.check(**{k: v for k, v in case.items() if k in CHECK_KEYS and v is not None},
                               **extra)
    for side in ("suction", "pressure"):
        if answer_wind and answer_wind[side]:
            answer_wind[side]["w"] *= load_out
    if answer_wind:
        answer_wind["q_bar"] *= load_out
    if answer_snow:
        answer_snow["sn_as"] = (answer_snow["sn"] * load_out, answer_snow["design"] * load_out)
        answer_snow["unit_as"] = (answer_snow["unit"], answer_snow["unit"] * load_out)
    answer["wind"], answer["snow"], answer["theta"] = answer_wind, answer_snow, theta
    return answer


# ---------------------------------------------------------------------------------------------
def self_test():
    failures = []

    def printed(what, got, text):
        """got rounded to the digits of the printed text is that text."""
        places = len(text.split(".")[1]) if "." in text else 0
        rounded = dec(Q(got)).quantize(Decimal(1).scaleb(-places))
        if rounded != Decimal(text):
            failures.append("%s: %s, printed %s" % (what, dec(Q(got)), text))
        else:
            print("  %-52s %s" % (what, text))

    def holds(what, condition):
        if not condition:
            failures.append(what)
        else:
            print("  %-52s yes" % what)

    def refused(what, case):
        try:
            site_check(case)
            failures.append("%s: accepted" % what)
        except Invalid:
            print("  %-52s refused" % what)

    print("Wind: V0 34, III, H 10, slope 3")
    theta = degrees_of(Q(3))
    w = {z: wind(Q(34), "III", Q(10), z, "closed", "gable", theta) for z in SUCTION}
    printed("Er", w["general"]["er"], "0.7940")
    printed("q (N/m2)", w["general"]["q_bar"], "437.2")
    printed("W- general (N/m2)", w["general"]["suction"]["w"], "-1093.1")
    printed("W- edge", w["edge"]["suction"]["w"], "-1399.2")
    printed("W- corner", w["corner"]["suction"]["w"], "-1880.1")
    holds("pressure left out (closed, 1.72 deg < 10)", w["general"]["pressure"] is None)
    # The ridge end of a gable this flat is -3.2, as its edge: q x -3.2 = -1399.2.
    printed("W- ridge end (gable, <= 10 deg: as the edge)", w["ridge-end"]["suction"]["w"], "-1399.2")
    # Open: suction Cpi +1.5, Cf = -2.5 - 1.5 = -4.0, W = 437.242 x -4 = -1749.0; pressure kept
    # with Cpe 0 and Cpi -1.2: Cf +1.2, W = +524.7.
    o = wind(Q(34), "III", Q(10), "general", "open", "gable", theta)
    printed("open: suction Cf", o["suction"]["cf"], "-4.0")
    printed("open: suction W", o["suction"]["w"], "-1749.0")
    printed("open, below 10 deg: pressure Cpe", o["pressure"]["cpe"], "0")
    printed("open, below 10 deg: pressure Cf", o["pressure"]["cf"], "1.2")
    printed("open, below 10 deg: pressure W", o["pressure"]["w"], "524.7")
    holds("terrain IV as III", wind(Q(34), "IV", Q(10), "edge", "closed", "mono", theta)["suction"]["w"]
          == w["edge"]["suction"]["w"])

    print("Wind: V0 32, III, H 8, slope 30")
    theta = degrees_of(Q(30))
    printed("theta (deg)", theta, "16.699")
    w = {z: wind(Q(32), "III", Q(8), z, "closed", "gable", theta) for z in SUCTION}
    printed("q (N/m2)", w["general"]["q_bar"], "354.2")
    printed("W- general", w["general"]["suction"]["w"], "-885.6")
    printed("W- edge", w["edge"]["suction"]["w"], "-1133.6")
    printed("corner Cpe", w["corner"]["suction"]["cpe"], "-3.563")
    printed("W- corner", w["corner"]["suction"]["w"], "-1262.2")
    printed("ridge end Cpe", w["ridge-end"]["suction"]["cpe"], "-4.674")
    printed("W- ridge end", w["ridge-end"]["suction"]["w"], "-1655.7")
    p = w["general"]["pressure"]
    printed("Cpe0", p["cpe_0"], "0.0670")
    printed("Gpe", p["gpe"], "3.0314")
    printed("Cf (= Cpe0 Gpe + 0.5)", p["cf"], "0.7031")
    printed("W+", p["w"], "249.1")
    # Other terrains and heights, by hand: I, H 3 (as 5): Er 1.7 x 0.02^0.1 = 1.7 exp(0.1 ln 0.02)
    # = 1.7 x 0.676243 = 1.14961; II, H 40: 1.7 x (40/350)^0.15 = 1.7 x 0.722269 = 1.22786;
    # Gpe I at 3 m 2.2, II at 40 m 2.1, III at 22.5 m 3.1 - 0.8 x 17.5/35 = 2.7.
    printed("Er I, H 3 (counted as Zb 5)", er("I", Q(3)), "1.14961")
    printed("Er II, H 40", er("II", Q(40)), "1.22786")
    printed("Gpe I, H 3", gpe("I", Q(3)), "2.2")
    printed("Gpe II, H 40", gpe("II", Q(40)), "2.1")
    printed("Gpe III, H 22.5", gpe("III", Q("22.5")), "2.7")
    # Cpe0 at 45 deg (slope 100): 0.4; at 63.435 deg (slope 200): 0.4 + 0.4 x 18.435/45 = 0.56387.
    printed("Cpe0 at 45 deg", interpolate(PRESSURE_CPE, degrees_of(Q(100))), "0.4")
    printed("Cpe0 at 63.435 deg", interpolate(PRESSURE_CPE, degrees_of(Q(200))), "0.56387")
    # Ridge end at 20 deg is -5.4, at 25 -4.3; corner at 15 -3.75.
    printed("ridge end Cpe at 25 deg", suction_cpe("ridge-end", Q(25), "gable"), "-4.3")
    printed("corner Cpe at 15 deg", suction_cpe("corner", Q(15), "gable"), "-3.75")
    printed("a' of 48x60, H 10", a_prime((Q(48), Q(60)), Q(10)), "20")
    printed("a' of 48x60, H 20 (at most 30)", a_prime((Q(48), Q(60)), Q(20)), "30")

    print("Snow: D 30, R 20, slope 3, Lr 25")
    theta = degrees_of(Q(3))
    mu = check_model.slope_factors(Q(3), False)[2]
    s = snow(Q(30), Q(20), Q(25), False, False, theta, mu)
    printed("mu_b", s["mu_b"], "0.99949")
    printed("dr", s["dr"], "0.08375")
    printed("alpha", s["alpha"], "1.2285")
    printed("S = R D alpha (N/m2 of plan)", s["design"], "737.1")
    printed("with mu_b", s["design"] * mu, "736.7")
    print("Snow: D 50, slope 10, Lr 30")
    theta = degrees_of(Q(10))
    mu = check_model.slope_factors(Q(10), False)[2]
    s = snow(Q(50), Q(20), Q(30), False, False, theta, mu)
    printed("dr", s["dr"], "0.07359")
    printed("mu_b", s["mu_b"], "0.99441")
    printed("alpha", s["alpha"], "1.0847")
    print("Snow: no alpha")
    holds("slope 30 (16.7 deg > 15)", not snow(Q(30), Q(20), Q(25), False, False, degrees_of(Q(30)),
                                             check_model.slope_factors(Q(30), False)[2])["applies"])
    holds("Lr 8 (< 10 m)", not snow(Q(30), Q(20), Q(8), False, False, degrees_of(Q(3)), 1)["applies"])
    holds("D 14.5 (< 15 cm), no Lr needed",
          not snow(Q("14.5"), Q(20), None, False, False, degrees_of(Q(3)), 1)["applies"])
    holds("heavy snow, no Lr needed",
          not snow(Q(150), Q(30), None, False, True, degrees_of(Q(3)), 1)["applies"])
    # Snow removal: 150 cm counts as 100: Sn = 30 x 100 = 3000 N/m2.
    printed("snow removal: Sn of 150 cm at 30 N/m2/cm", snow(Q(150), Q(30), None, True, True,
                                                          Q(0), 1)["sn"], "3000")
    # dr clipped: Lr 60 as 50, theta 1 as 2: 0.14; Lr 8 as 10, theta 15: 0.01.
    printed("dr clipped (Lr 60, 1 deg)", dr_of(Q(60), Q(1)), "0.14")
    printed("dr (Lr 8, 15 deg)", dr_of(Q(8), Q(15)), "0.01")
    # alpha floors at 1: D 99.5, Lr 10, 14.98 deg (slope 26.75): dr 0.01 + 0.04 x 12.98/13 =
    # 0.01, 0.7 + sqrt(0.01/(0.9 x 0.995)) = 0.806 -> 1.
    printed("alpha at least 1", snow(Q("99.5"), Q(20), Q(10), False, False, degrees_of(Q("26.75")),
                                     check_model.slope_factors(Q("26.75"), False)[2])["alpha"], "1")

    print("The two roofs of V0 34, III, H 10, D 30 at 20 N/m2/cm, Lr 20")
    # Slope 10 (5.7106 deg), corner: Cpe -4.3, W- = 437.242 x -4.3 = -1880.14; no pressure
    # (closed, below 10); mu_b = sqrt(cos 8.5659) = 0.99441; dr: at 2 deg 0.05 + 0.09 x 0.25 =
    # 0.0725, at 15 deg 0.015, at 5.7106: 0.0725 - 0.0575 x 0.28543 = 0.05609; alpha = 0.7 +
    # sqrt(0.05609 / (0.99441 x 0.3)) = 1.13360; S = 600 x 1.13360 = 680.16 N/m2 of plan.
    theta = degrees_of(Q(10))
    mu = check_model.slope_factors(Q(10), False)[2]
    w = wind(Q(34), "III", Q(10), "corner", "closed", "gable", theta)
    s = snow(Q(30), Q(20), Q(20), False, False, theta, mu)
    printed("slope 10, corner: W-", w["suction"]["w"], "-1880.14")
    holds("slope 10: pressure left out", w["pressure"] is None)
    printed("slope 10: dr", s["dr"], "0.05609")
    printed("slope 10: alpha", s["alpha"], "1.13360")
    printed("slope 10: S = R D alpha", s["design"], "680.16")
    # Slope 30 (16.699 deg), ridge end: Cpe -3.2 - 2.2 x 0.66992 = -4.67383, W- = -2043.60;
    # Cpe0 0.066992, Gpe 3.1 - 0.8 x 5/35 = 2.98571, Cpe 0.20002, Cf 0.70002, W+ = +306.08;
    # no alpha (16.7 > 15 deg), mu_b = sqrt(cos 25.049) = 0.95181.
    theta = degrees_of(Q(30))
    mu = check_model.slope_factors(Q(30), False)[2]
    w = wind(Q(34), "III", Q(10), "ridge-end", "closed", "gable", theta)
    s = snow(Q(30), Q(20), Q(20), False, False, theta, mu)
    printed("slope 30, ridge end: Cpe", w["suction"]["cpe"], "-4.67383")
    printed("slope 30, ridge end: W-", w["suction"]["w"], "-2043.60")
    printed("slope 30: Gpe", w["pressure"]["gpe"], "2.98571")
    printed("slope 30: Cf of pressure", w["pressure"]["cf"], "0.70002")
    printed("slope 30: W+", w["pressure"]["w"], "306.08")
    printed("slope 30: mu_b", mu, "0.95181")
    holds("slope 30: no alpha", not s["applies"] and s["design"] == 600)

    print("End reactions and the snow's deflection")
    # The check's hand case (C-150x50x20x2.3, L 4.5, one rod, slope 30, dead 30 kgf, wind -150):
    # G+W qn -1142.6159 N/m, qt 98.5145 N/m: Rn = -1142.6159 x 4.5 / 2 = -2570.886 N (uplift);
    # Rt = 3/16 x 98.5145 x 4.5 = 83.122 N; without rods 1/2: 221.658 N; two rods 2/15: 59.109 N.
    for rods, rt in (("1", "83.122"), ("0", "221.658"), ("2", "59.109")):
        r = check_model.check("C-150x50x20x2.3", "4.5", "30", slope="30", wind="-150", sag_rods=rods)
        g_w = [c for c in r["cases"] if c["name"] == "G+W"][0]
        printed("Rt with %s rods (N)" % rods, g_w["rt"] * G_ACC, rt)
    printed("Rn of G+W (N)", g_w["rn"] * G_ACC, "-2570.886")
    # G+S deflection: C-150x50x20x2.3 (Ix 210 cm4), L 4.5, flat, dead 30 kgf/m2, no self weight,
    # D 50 at 20: Sn = 1000 N/m2, slope 0 (no alpha: theta 0 <= 15, D 50 >= 15, Lr 8 < 10).
    # qn = 294.1995 + 1000 = 1294.1995 N/m; delta = 5 x 1.2941995 x 4500^4 / (384 x 205000 x
    # 2.1e6) = 16.0515 mm against 4500/200 = 22.5: 0.71340; against --snow-limit 300: 15 mm,
    # 1.07010 (fails); --snow-limit none: not judged.
    base = {"section": "C-150x50x20x2.3", "span": "4.5", "dead": "30", "self_weight": False,
            "snow_depth": "50", "roof_length": "8", "sag_rods": "1"}
    r = site_check(base)
    printed("G+S deflection (cm)", [c for c in r["cases"] if c["name"] == "G+S"][0]["snow_delta_cm"],
            "1.60515")
    printed("its ratio against L/200 (the --limit)", r["deflection"]["ratio"], "0.71340")
    r = site_check(dict(base, snow_limit="300"))
    printed("against --snow-limit 300: max_ratio", r["max_ratio"], "1.07010")
    holds("and the check fails", not r["ok"] and r["status"] == 1)
    r = site_check(dict(base, snow_limit="none"))
    holds("--snow-limit none: G+S shown only", r["ok"] and r["max_ratio"] < Q("0.5"))
    # The cases with the site's wind: at slope 30 (closed) both signs, at 3 only suction.
    case = {"section": "C-150x50x20x2.3", "span": "4.5", "dead": "30", "v0": "34", "terrain": "III",
            "height": "10", "zone": "general", "slope": "30"}
    names = [c["name"] for c in site_check(case)["cases"]]
    holds("cases, slope 30: %s" % " ".join(names), names == ["G", "G+W-", "G+W+"])
    names = [c["name"] for c in site_check(dict(case, slope="3", snow_depth="150", snow_unit="30",
                                                heavy_snow=True))["cases"]]
    holds("cases, slope 3, heavy: %s" % " ".join(names),
          names == ["G", "G+0.7S", "G+S", "G+W-", "G+0.35S+W-"])
    names = [c["name"] for c in site_check(dict(case, snow_depth="150", snow_unit="30",
                                                heavy_snow=True))["cases"]]
    holds("cases, slope 30, heavy: %s" % " ".join(names),
          names == ["G", "G+0.7S", "G+S", "G+W-", "G+W+", "G+0.35S+W-", "G+0.35S+W+"])

    print("Usage errors")
    refused("--v0 without --terrain --height --zone", dict(case, terrain=None, height=None, zone=None))
    refused("--wind with the site's wind", dict(case, wind="-150"))
    refused("--snow with --snow-depth", dict(case, snow="60", snow_depth="30"))
    refused("depth 100 without --heavy-snow", dict(case, snow_depth="100"))
    refused("depth 30 at slope 3 without --roof-length", dict(case, slope="3", snow_depth="30"))
    refused("--heavy-snow --snow-depth without --snow-unit", dict(case, snow_depth="150",
                                                                  heavy_snow=True))
    refused("--v0 29", dict(case, v0="29"))
    refused("--height 61", dict(case, height="61"))
    refused("--snow-unit 19", dict(case, snow_depth="10", snow_unit="19"))
    for f in failures:
        print("FAILED", f)
    print("self-test: %d checks failed" % len(failures) if failures else "self-test passed")
    return 1 if failures else 0


# ---------------------------------------------------------------------------------------------
# The comparison with the program.
def close(printed, exact_value, scale=Q(0)):
    return check_model.close(printed, exact_value, scale)


def nearly(printed, candidates):
    """printed close to one of the candidates (None: printed is null)."""
    for c in candidates:
        if c is None and printed is None:
            return True
        if c is not None and close(printed, c):
            return True
    return False


SLOPES = ["0", "1", "3", "5", "10", "17.5", "17.625", "17.75", "25", "26.75", "26.875", "30",
          "36.25", "36.5", "50", "57.5", "57.75", "100", "200"]
HEIGHTS = ["2.5", "4", "5", "5.5", "8", "10", "12.5", "20", "31.25", "40", "45", "60"]
DEPTHS = ["10", "14.5", "15", "15.5", "20", "30", "50", "75", "99.5"]
HEAVY_DEPTHS = ["50", "100", "120", "150", "200"]
LENGTHS = ["8", "9.5", "10", "10.5", "20", "25", "30", "49.5", "50", "60"]


def draw_cases(catalogue, seed=20261221, count=360):
    rnd = random.Random(seed)
    cases = []
    while len(cases) < count:
        units = rnd.choice(["kgf", "kgf", "si"])
        scale = 9.8 if units == "si" else 1
        # The deeper half of the catalogue more often, so that many cases come out near 1.
        deep = catalogue[:len(catalogue) // 2] if rnd.random() < 0.7 else catalogue
        c = {"section": rnd.choice(deep), "span": rnd.choice(["2.5", "3", "4", "4.5", "5", "6", "10"]),
             "dead": check_model.short(rnd.uniform(10, 60) * scale),
             "units": units if rnd.random() < 0.8 or units == "si" else None,
             "spacing": rnd.choice([None, "0.5", "0.75", "1", "1.25", "2"]),
             "slope": rnd.choice(SLOPES)}
        kind = rnd.random()
        if kind < 0.8:
            c.update(v0=rnd.choice(["30", "32", "34", "34.5", "38", "46"]),
                     terrain=rnd.choice(["I", "II", "III", "IV"]), height=rnd.choice(HEIGHTS),
                     zone=rnd.choice(list(SUCTION)),
                     closure=rnd.choice([None, "closed", "open"]),
                     roof=rnd.choice([None, "gable", "mono"]),
                     plan=rnd.choice([None, None, "48x60", "20x12.5"]))
        elif kind < 0.9:
            c["wind"] = check_model.short(-rnd.uniform(20, 150) * scale)
        kind = rnd.random()
        if kind < 0.45:
            c.update(snow_depth=rnd.choice(DEPTHS), snow_unit=rnd.choice([None, "20", "25", "30"]))
        elif kind < 0.7:
            c.update(heavy_snow=True, snow_depth=rnd.choice(HEAVY_DEPTHS),
                     snow_unit=rnd.choice(["20", "25", "30", "35.5"]),
                     snow_removal=rnd.random() < 0.4)
        elif kind < 0.8:
            c.update(snow=check_model.short(rnd.uniform(20, 150) * scale),
                     heavy_snow=rnd.random() < 0.3)
        if c.get("snow_depth") and rnd.random() < 0.9:
            c["roof_length"] = rnd.choice(LENGTHS)
        # Snow guards and a snow limit only where there is snow: without it they would change
        # nothing, and the program refuses such an option.
        has_snow = bool(c.get("snow_depth") or c.get("snow"))
        c["snow_guards"] = has_snow and rnd.random() < 0.1
        c["snow_limit"] = rnd.choice([None, None, "150", "300", "none"]) if has_snow else None
        c["limit"] = rnd.choice([None, None, "250"])
        rods = rnd.choice([0, 1, 2])
        c["sag_rods"] = str(rods) if rods or rnd.random() < 0.5 else None
        c["brace"] = rods > 0 and rnd.random() < 0.5
        c["self_weight"] = rnd.random() < 0.85
        cases.append(c)
    return cases


def boundary_cases():
    """Each zone and closure on both sides of 10, 15, 20 and 30 degrees, terrains and heights
    (at and below Zb, at and beyond 40 m) in turn; the rain-on-snow factor on both sides of
    15 cm, 10 m, 50 m and 15 degrees; heavy snow at and above 100 cm, with and without removal."""
    cases, turn = [], 0
    for slope in ("3", "17.625", "17.75", "26.75", "26.875", "36.25", "36.5", "57.5", "57.75", "100"):
        for zone in SUCTION:
            for closure in ("closed", "open"):
                turn += 1
                cases.append({"section": "C-150x75x20x3.2", "span": "5", "dead": "30",
                              "slope": slope, "sag_rods": str(turn % 3), "v0": "34",
                              "terrain": ("I", "II", "III", "IV")[turn % 4],
                              "height": ("4", "5", "10", "40", "45")[turn % 5], "zone": zone,
                              "closure": closure, "roof": ("gable", "mono")[turn % 2],
                              "units": ("kgf", "si")[turn % 2] if turn % 2 else None})
    for depth in ("14.5", "15"):
        for length in ("9.5", "10", "50", "50.5"):
            for slope in ("26.75", "26.875"):
                cases.append({"section": "C-150x75x20x3.2", "span": "5", "dead": "30", "slope": slope,
                              "sag_rods": "1", "snow_depth": depth, "roof_length": length})
    for depth in ("99.5", "100", "150"):
        for removal in (False, True):
            cases.append({"section": "C-200x75x20x3.2", "span": "4", "dead": "30", "slope": "3",
                          "sag_rods": "2", "heavy_snow": True, "snow_depth": depth,
                          "snow_unit": "30", "snow_removal": removal, "v0": "34", "terrain": "II",
                          "height": "8", "zone": "edge"})
    return cases


FLAGS = {"heavy_snow": "--heavy-snow", "snow_guards": "--snow-guards", "snow_removal": "--snow-removal",
         "brace": "--rods-brace-lower-flange"}
VALUED = ("span", "spacing", "slope", "dead", "snow", "wind", "sag_rods", "lb", "rod",
          "purlins_per_rod", "steel", "stress", "limit", "units", "v0", "terrain", "height", "zone",
          "closure", "roof", "plan", "snow_depth", "snow_unit", "roof_length", "snow_limit")


def command(program, case):
    return check_model.command(program, case, VALUED, FLAGS)


def compare_wind(want, got, problems):
    """Every figure of the wind; the pressure null where the model leaves it out."""
    if not isinstance(got, dict):
        problems.append("wind %r, the model an object" % (got,))
        return
    for key in ("v0", "height_m", "er", "q_bar"):
        if not close(got.get(key), want[key]):
            problems.append("wind.%s %r, the model %s" % (key, got.get(key), float(want[key])))
    for key in ("terrain", "zone", "closure"):
        if got.get(key) != want[key]:
            problems.append("wind.%s %r, the model %r" % (key, got.get(key), want[key]))
    for side, keys in (("suction", ("cpe", "cpi", "cf", "w")),
                       ("pressure", ("cpe", "cpi", "cf", "w", "cpe_0", "gpe"))):
        w, g = want[side], got.get(side)
        if w is None or not isinstance(g, dict):
            if not (w is None and g is None):
                problems.append("wind.%s %r, the model %s" % (side, g, "null" if w is None else "an object"))
            continue
        for key in keys:
            if key == "gpe" and w["cpe_0"] == 0 and g.get(key) is None:
                continue  # below 10 deg (open) Gpe multiplies nothing: null will do
            if not close(g.get(key), w[key]):
                problems.append("wind.%s.%s %r, the model %s" % (side, key, g.get(key), float(w[key])))


def compare_snow(want, got, problems):
    """sn may be given before alpha (R D, the reading the model takes) or after it; unit as typed
    (N/m2 per cm) or in the load unit; alpha and dr where rain on snow does not apply null, or 1
    and the table's value."""
    if not isinstance(got, dict):
        problems.append("snow %r, the model an object" % (got,))
        return
    for key in ("depth_cm", "depth_counted_cm", "mu_b"):
        if not close(got.get(key), want[key]):
            problems.append("snow.%s %r, the model %s" % (key, got.get(key), float(want[key])))
    if not nearly(got.get("sn"), want["sn_as"]):
        problems.append("snow.sn %r, the model %s (R x D counted)" % (got.get("sn"), float(want["sn_as"][0])))
    if not nearly(got.get("unit"), want["unit_as"]):
        problems.append("snow.unit %r, the model %s" % (got.get("unit"), float(want["unit"])))
    if want["applies"]:
        for key in ("alpha", "dr"):
            if not close(got.get(key), want[key]):
                problems.append("snow.%s %r, the model %s" % (key, got.get(key), float(want[key])))
    else:
        if not nearly(got.get("alpha"), (None, Q(1))):
            problems.append("snow.alpha %r where it does not apply, the model 1 or null" %
                            (got.get("alpha"),))
        if not nearly(got.get("dr"), (None, want["dr_if_given"])):
            problems.append("snow.dr %r where alpha does not apply, the model null" % (got.get("dr"),))


def compare(expected, run):
    """The differences between the program's run and the model's answer, as text."""
    problems = []
    ambiguous = expected["near_one"]
    if run.returncode not in (0, 1) or (not ambiguous and run.returncode != expected["status"]):
        problems.append("exit status %d, the model %d: %s" % (run.returncode, expected["status"],
                                                               one_line(run.stderr)))
    try:
        out = json.loads(run.stdout.decode("utf-8"))
    except ValueError:
        return problems + ["output is no JSON: %r" % run.stdout[:120]]
    if not isinstance(out, dict):
        return problems + ["output is no JSON object"]
    if expected["wind"] is not None:
        compare_wind(expected["wind"], out.get("wind"), problems)
    if expected["snow"] is not None:
        compare_snow(expected["snow"], out.get("snow"), problems)
    got_cases = out.get("cases") if isinstance(out.get("cases"), list) else []
    by_name = {g.get("name"): g for g in got_cases if isinstance(g, dict)}
    want_names = [c["name"] for c in expected["cases"]]
    if sorted(by_name) != sorted(want_names) or len(by_name) != len(got_cases):
        problems.append("cases %s, the model %s" % ([g.get("name") for g in got_cases
                                                      if isinstance(g, dict)], want_names))
    for want in expected["cases"]:
        g = by_name.get(want["name"])
        if g is None:
            continue
        n, scale_qn = want["name"], want["scale"]["qn"]
        span = check_model.read_double(expected["span"])
        scales = {"qn": scale_qn, "rn": scale_qn * span / 2, "ratio": want["scale"]["ratio"]}
        for key in ("qn", "qt", "ratio", "rn", "rt"):
            if not close(g.get(key), want[key], scales.get(key, Q(0))):
                problems.append("%s %s %r, the model %s" % (n, key, g.get(key), float(want[key])))
    d = out.get("deflection") if isinstance(out.get("deflection"), dict) else {}
    if not close(d.get("ratio"), expected["deflection"]["ratio"]):
        problems.append("deflection.ratio %r, the model %s (the snow's counted)" % (
            d.get("ratio"), float(expected["deflection"]["ratio"])))
    if not close(out.get("max_ratio"), expected["max_ratio"]):
        problems.append("max_ratio %r, the model %s" % (out.get("max_ratio"), float(expected["max_ratio"])))
    if not isinstance(out.get("ok"), bool) or (out.get("ok") is not expected["ok"] and not ambiguous):
        problems.append("ok %r, the model %r" % (out.get("ok"), expected["ok"]))
    return problems


BASE = {"section": "C-150x75x20x3.2", "span": "5", "dead": "30", "sag_rods": "1"}
SITE = dict(BASE, v0="34", terrain="III", height="10", zone="corner")
# (options, the options the one line must name)
USAGE_ERRORS = [
    (dict(BASE, v0="34"), ["--terrain", "--height", "--zone"]),
    (dict(SITE, zone=None), ["--zone"]),
    (dict(BASE, zone="edge", height="10"), ["--v0", "--terrain"]),
    (dict(SITE, wind="-150"), ["--wind"]),
    (dict(BASE, snow="60", snow_depth="30", roof_length="20"), ["--snow"]),
    (dict(SITE, v0="29"), ["--v0"]),
    (dict(SITE, v0="47"), ["--v0"]),
    (dict(SITE, height="0"), ["--height"]),
    (dict(SITE, height="61"), ["--height"]),
    (dict(SITE, terrain="V"), ["--terrain"]),
    (dict(SITE, zone="middle"), ["--zone"]),
    (dict(SITE, closure="canopy"), ["--closure"]),
    (dict(SITE, roof="hip"), ["--roof"]),
    (dict(BASE, snow_depth="0"), ["--snow-depth"]),
    (dict(BASE, snow_depth="30", snow_unit="19", roof_length="20"), ["--snow-unit"]),
    (dict(BASE, snow_depth="100"), ["--snow-depth", "--heavy-snow"]),
    (dict(BASE, snow_depth="150", snow_removal=True), ["--snow-depth", "--heavy-snow"]),
    (dict(BASE, snow_depth="150", heavy_snow=True), ["--snow-unit"]),
    (dict(BASE, snow_depth="30", slope="3"), ["--roof-length"]),
    (dict(BASE, snow_depth="15", slope="26.75"), ["--roof-length"]),
]


def one_line(data):
    return data.decode("utf-8", "replace").strip().replace("\n", " | ")[:200]


def usage_error_problem(program, case, names):
    """The program must refuse the case as the model does: status 2, nothing on stdout, one line
    on stderr that names the options, then the pointer to the help."""
    args = command(program, case)
    run = subprocess.run(args, capture_output=True, timeout=30)
    said = run.stderr.decode("utf-8", "replace").split("\n")
    if run.returncode != 2 or run.stdout or len(said) != 3 or not said[0].startswith("purlin: option") \
            or said[1:] != ["Try 'purlin %s --help'." % args[1], ""] or not all(n in said[0] for n in names):
        return "NOT THE USAGE ERROR naming %s (exit %d, %d bytes out, stderr %r): %s" % (
            " ".join(names), run.returncode, len(run.stdout), one_line(run.stderr),
            " ".join(command("purlin", case)[1:]))
    return None


def select_runs(program, catalogue, cases):
    """`purlin select` by the whole check with the site's loads, for some of the roofs: the
    sections that hold, lightest first (by the printed mass, then the designation), against the
    model over the catalogue. The differences, as text."""
    problems, compared = [], 0
    masses = {name: Q(check_model.section_model.plain(check_model.section_model.expected(name)[1]))
              for name in catalogue}
    for case in cases:
        want = []
        try:
            for name in catalogue:
                answer = site_check(dict(case, section=name))
                if answer["near_one"]:
                    raise Invalid("a verdict within rounding of its boundary: either would do")
                if answer["ok"]:
                    want.append((masses[name], name, answer))
        except Invalid:
            continue
        want.sort(key=lambda t: (t[0], t[1]))
        compared += 1
        args = [program, "select"] + command("X", dict(case, section="X"))[4:]
        shown = " ".join(["purlin"] + args[1:])
        run = subprocess.run(args, capture_output=True, timeout=60)
        if run.returncode != (0 if want else 1):
            problems.append("select exit %d, the model %d: %s (%s)" % (
                run.returncode, 0 if want else 1, shown, one_line(run.stderr)))
            continue
        try:
            got = json.loads(run.stdout.decode("utf-8"))["sections"]
            names = [g.get("section") for g in got]
        except (ValueError, KeyError, TypeError, AttributeError):
            problems.append("select gave no JSON sections: %s" % shown)
            continue
        if names != [name for _, name, _ in want]:
            problems.append("select %s\n      gave %s\n      the model %s" % (
                shown, names, [name for _, name, _ in want]))
            continue
        for g, (_, name, answer) in zip(got, want):
            if not close(g.get("max_ratio"), answer["max_ratio"]):
                problems.append("select %s: %s max ratio %r, the model %s" % (
                    shown, name, g.get("max_ratio"), float(answer["max_ratio"])))
    print("%d selections by the check with the site's loads compared with the model" % compared)
    return problems


def main(program):
    start = time.time()
    catalogue = check_model.catalogue_of(program, [])
    failures = refusals = 0
    cases = draw_cases(catalogue) + boundary_cases()
    for case in cases:
        try:
            expected = site_check(case)
        except Invalid:
            refusals += 1
            run = subprocess.run(command(program, case), capture_output=True, timeout=30)
            problems = [] if run.returncode == 2 and not run.stdout else \
                ["exit %d, the model a usage error" % run.returncode]
        else:
            expected["span"] = case["span"]
            run = subprocess.run(command(program, case), capture_output=True, timeout=30)
            problems = compare(expected, run)
        if problems:
            failures += 1
            if failures <= 20:
                print("DIFFERS: %s" % " ".join(command("purlin", case)[1:]))
                for p in problems[:12]:
                    print("    " + p)
    roofs = [c for c in cases if c.get("v0") or c.get("snow_depth")][:20]
    selections = select_runs(program, catalogue, [dict(c, section=None) for c in roofs])
    for p in selections[:10]:
        print(p)
    usage = 0
    for case, names in USAGE_ERRORS:
        try:
            site_check(case)
            problem = "THE MODEL ACCEPTS %s" % " ".join(command("purlin", case)[1:])
        except Invalid:
            problem = usage_error_problem(program, case, names)
        if problem:
            usage += 1
            print(problem)
    print("Differ from the model: %d of %d check runs (%d of them usage errors by the model), "
          "%d select runs, %d of %d usage errors (%.1f s)" % (
              failures, len(cases), refusals, len(selections), usage, len(USAGE_ERRORS),
              time.time() - start))
    return 1 if failures or selections or usage else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(self_test() if sys.argv[1] == "--self-test" else main(sys.argv[1]))
