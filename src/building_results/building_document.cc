/*
 * Lays out the worked results of a building twice, as a calculation document and as a spreadsheet
 * workbook. Both take the building file and its results as they stand: the code here converts
 * units, rounds, chooses words and decides which blocks appear. The document runs from the shared
 * conditions through the summary to one part for each purlin, and the workbook's sheets follow the
 * same order. Document tables hold finished text, while workbook cells hold unrounded numbers with
 * a display format on the column. Table rows are matched to their headers by position, so a column
 * and its cell must be changed together.
 */
#include "building_results/building_document.h"

#include <cstdio>
#include <string>
#include <vector>

#include "check/check_units.h"
#include "check/purlin_check.h"
#include "codepage/cp932.h"
#include "runtime/version.h"

namespace purlin {
namespace {

// In C++20 a u8 literal is made of char8_t, from which std::string cannot be built. The cast reads
// the same UTF-8 bytes as char, which the aliasing rules allow.
std::string u(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Rounds for display only, so verdicts must be taken from the unrounded value: 1.0004 at 3
// decimals gives "1.000" although it is above 1. Text beyond 63 characters would be cut off by the
// buffer.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A missing value becomes "-" so that the cell still holds its place in the row.
std::string optional_fixed(const std::optional<double>& value, int decimals) {
  return value ? fixed(*value, decimals) : "-";
}

// Takes the zone from the purlin's own key in the file, not from the worked wind, so it is "-" for
// a purlin that names none.
std::string zone_of(const CheckedPurlin& p) { return p.purlin->zone.value_or("-"); }

/// The page the conditions stand on: the cover is page 1.
constexpr int conditions_page = 2;

// Columns line up on the decimal point unless told otherwise; text columns have to ask for left or
// centre.
DocumentColumn column(std::string header, double width_mm, ColumnAlign align = ColumnAlign::decimal) {
  return {std::move(header), width_mm, align};
}

std::string moment_unit(const CheckUnits& units) { return units.si() ? u(u8"kN·m") : u(u8"kgf·m"); }

// Each row is written whether or not the file gives its value, with "-" for a missing one, so the
// table has the same rows for every building. The three widths add up to 180 mm.
DocumentTable site_table(const BuildingFile& file) {
  const BuildingSite& s = file.site;
  const BuildingShape& b = file.building;
  DocumentTable t{{column(u(u8"項目"), 60, ColumnAlign::left), column(u(u8"値"), 40, ColumnAlign::left),
                   column(u(u8"根拠"), 80, ColumnAlign::left)},
                  {},
                  {}};
  t.rows.push_back({u(u8"基準風速 V0"), s.v0_m_s ? fixed(*s.v0_m_s, 0) + " m/s" : "-", u(u8"平12建告第1454号")});
  t.rows.push_back({u(u8"地表面粗度区分"), s.terrain.value_or("-"), u(u8"平12建告第1454号")});
  t.rows.push_back({u(u8"垂直積雪量 D"), s.snow_depth_cm ? fixed(*s.snow_depth_cm, 0) + " cm" : "-",
                    u(u8"令第86条")});
  t.rows.push_back({u(u8"多雪区域"), s.heavy_snow ? u(u8"である") : u(u8"でない"), u(u8"平12建告第1455号")});
  t.rows.push_back({u(u8"高さ H（建物と軒の高さの平均）"), b.height_m ? fixed(*b.height_m, 1) + " m" : "-",
                    u(u8"平12建告第1458号")});
  t.rows.push_back({u(u8"屋根"), b.roof + ", " + b.closure, u(u8"平12建告第1458号")});
  t.rows.push_back({u(u8"屋根こう配"), fixed(b.slope, 1) + " / 100", ""});
  // Sides of 20 and 12.5 are written "20.0 × 12.5 m".
  t.rows.push_back({u(u8"平面"), b.plan_m ? fixed((*b.plan_m)[0], 1) + u(u8" × ") + fixed((*b.plan_m)[1], 1) + " m" : "-",
                    ""});
  // A typed stress takes precedence over the steel's name, and SSC400 stands when the file gives
  // neither. The stress is printed as typed, without conversion, because the file gives it in its
  // own units.
  t.rows.push_back({u(u8"鋼材"), b.stress ? u(u8"表の許容応力度 ") + fixed(*b.stress, 1) : b.steel.value_or("SSC400"),
                    u(u8"JIS G 3350")});
  return t;
}

// The dead load and any typed snow or wind are already in the file's units, so they are printed
// without going through the unit conversion. A load typed for the roof is labelled as replacing
// the site's value.
DocumentTable roofs_table(const BuildingFile& file) {
  const CheckUnits units{file.building.units};
  DocumentTable t{{column(u(u8"屋根"), 40, ColumnAlign::left), column(std::string("G (") + units.area_unit() + ")", 30),
                   column(u(u8"雪止め"), 20, ColumnAlign::centre),
                   column(u(u8"積雪"), 45, ColumnAlign::left), column(u(u8"風圧力"), 45, ColumnAlign::left)},
                  {},
                  {}};
  for (const BuildingRoof& r : file.roofs)
    t.rows.push_back({r.name, fixed(r.dead, 1), r.snow_guards ? u(u8"あり") : u(u8"なし"),
                      r.snow ? fixed(*r.snow, 1) + u(u8"（入力：敷地の値に代えて）") : u(u8"敷地の値"),
                      r.wind ? fixed(*r.wind, 1) + u(u8"（入力：敷地の値に代えて）") : u(u8"敷地の値")});
  return t;
}

// The eleven widths add up to 180 mm, so widening one column means narrowing another to keep the
// total. Only the velocity pressure and the two W columns carry a unit and are converted; Er and
// the coefficients are plain numbers.
DocumentTable wind_table(const BuildingFile& file, const BuildingConditions& c) {
  const CheckUnits units{file.building.units};
  const std::string area = std::string("(") + units.area_unit() + ")";
  DocumentTable t{{column(u(u8"部位"), 20, ColumnAlign::left), column("Er", 14), column(u(u8"q̄ ") + area, 20),
                   column(u(u8"Ĉpe−"), 14), column(u(u8"Ĉpi−"), 13), column(u(u8"Ĉf−"), 14), column("W- " + area, 22),
                   column(u(u8"Ĉpe+"), 14), column(u(u8"Ĉpi+"), 13), column(u(u8"Ĉf+"), 14), column("W+ " + area, 22)},
                  {},
                  {}};
  for (const WorkedWind& w : c.winds) {
    std::vector<std::string> row{zone_name(w.site.zone), fixed(w.wind.er, 4), fixed(units.area(w.wind.q_bar), 1),
                                 fixed(w.wind.suction.cpe, 3), fixed(w.wind.suction.cpi, 2),
                                 fixed(w.wind.suction.cf, 3), fixed(units.area(w.wind.suction.w), 1)};
    // The row has seven cells so far, and the header has eleven. Both branches add four, either
    // the positive-pressure values or dashes, so that the cells stay under their headers.
    if (w.wind.pressure) {
      for (std::string cell : {fixed(w.wind.pressure->cpe, 3), fixed(w.wind.pressure->cpi, 2),
                               fixed(w.wind.pressure->cf, 3), fixed(units.area(w.wind.pressure->w), 1)})
        row.push_back(cell);
    } else {
      for (int i = 0; i < 4; ++i) row.push_back("-");
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

// Gives the reason along with the answer, so a reader can see which condition ruled out the rain
// surcharge. There is no default case, which lets a compiler warn when an enumerator is added; the
// return after the switch covers a value outside those listed.
std::string rain_why(RainOnSnow rain) {
  switch (rain) {
    case RainOnSnow::applies: return u(u8"適用（D ≧ 15 cm、θ ≦ 15°、Lr ≧ 10 m）");
    case RainOnSnow::heavy_snow_area: return u(u8"なし：多雪区域");
    case RainOnSnow::shallow: return u(u8"なし：D < 15 cm");
    case RainOnSnow::steep: return u(u8"なし：θ > 15°");
    case RainOnSnow::short_roof: return u(u8"なし：Lr < 10 m");
    case RainOnSnow::no_roof_length: return u(u8"Lr が必要");
  }
  return "";
}

// R stays in N/m² per cm whatever units the file uses, as its header says, while Sn and α・Sn are
// converted to the file's area unit. The dr column shows "-" when the result carries no such
// value.
DocumentTable snow_table(const BuildingFile& file, const BuildingConditions& c) {
  const CheckUnits units{file.building.units};
  const std::string area = std::string("(") + units.area_unit() + ")";
  DocumentTable t{{column(u(u8"屋根"), 24, ColumnAlign::left), column(u(u8"R (N/m²/cm)"), 20), column("D (cm)", 15),
                   column("Sn " + area, 22), column(u(u8"μb"), 15), column("dr", 15), column(u(u8"α"), 15),
                   column(u(u8"α・Sn ") + area, 24), column(u(u8"降雨の割増し"), 30, ColumnAlign::left)},
                  {},
                  {}};
  for (const WorkedSnow& s : c.snows)
    t.rows.push_back({s.roof, fixed(s.snow.unit, 0), fixed(s.snow.counted_cm, 0), fixed(units.area(s.snow.sn), 1),
                      fixed(s.mu_b, 4), optional_fixed(s.snow.dr, 5), fixed(s.snow.alpha, 4),
                      fixed(units.area(s.snow.load()), 1), rain_why(s.snow.rain)});
  return t;
}

// Gathers what the purlins share, so that their own parts can refer back to it instead of
// repeating it. The site and roof tables are put in for every building, but the wind and snow
// blocks depend on the results.
DocumentPart conditions_part(const BuildingFile& file, const BuildingResults& results) {
  DocumentPart part{u(u8"設計条件"), "", "", {}};
  part.blocks.push_back(DocumentHeading{u(u8"敷地と建物")});
  part.blocks.push_back(site_table(file));
  part.blocks.push_back(DocumentHeading{u(u8"屋根の荷重")});
  part.blocks.push_back(roofs_table(file));
  // Without any worked site wind, the heading, the formulas and the table are left out together,
  // so no heading stands over an empty table. Snow is treated the same way below.
  if (!results.conditions.winds.empty()) {
    part.blocks.push_back(DocumentHeading{u(u8"風圧力（屋根ふき材：平12建告第1458号、Er：平12建告第1454号）")});
    part.blocks.push_back(DocumentText{{u(u8"Er = 1.7·(max(H, Zb)/ZG)^α　q̄ = 0.6·Er²·V0²　W = q̄·Ĉf　Ĉf = Ĉpe − Ĉpi"),
                                        u(u8"負圧（−）と正圧（+）の両方を検定する。")}});
    part.blocks.push_back(wind_table(file, results.conditions));
  }
  if (!results.conditions.snows.empty()) {
    part.blocks.push_back(
        DocumentHeading{u(u8"積雪荷重（令第86条、降雨による割増し：平19国交告第594号）")});
    part.blocks.push_back(DocumentText{{u(u8"Sn = α·R·D（水平投影面）　μb = √cos(1.5θ)")}});
    part.blocks.push_back(snow_table(file, results.conditions));
  }
  return part;
}

// The ten cells follow the order of the ten columns in summary_part. The verdict is the result's
// own ok flag and is not worked out again from the two ratios shown, which are rounded.
std::vector<std::string> summary_row(const CheckedPurlin& p) {
  const CheckResult& r = p.result;
  return {p.purlin->mark, zone_of(p), p.input.designation_utf8, fixed(p.input.span_m, 2), fixed(p.input.spacing_m, 2),
          std::to_string(p.input.bracing.sag_rods), r.governing_case, fixed(r.max_ratio, 3),
          fixed(r.max_deflection_ratio, 3), r.ok ? "OK" : "NG"};
}

DocumentPart summary_part(const BuildingResults& results) {
  DocumentTable t{{column(u(u8"記号"), 14, ColumnAlign::left), column(u(u8"部位"), 18, ColumnAlign::left),
                   column(u(u8"断面"), 36, ColumnAlign::left), column(u(u8"スパン (m)"), 17), column(u(u8"間隔 (m)"), 15),
                   column(u(u8"ロッド"), 12, ColumnAlign::centre), column(u(u8"決定ケース"), 20, ColumnAlign::centre),
                   column(u(u8"最大検定比"), 18), column(u(u8"たわみ比"), 16), column(u(u8"判定"), 12, ColumnAlign::centre)},
                  {},
                  {}};
  for (const CheckedPurlin& p : results.purlins) {
    t.rows.push_back(summary_row(p));
    // Marks run parallel to the rows: one is added for each row, true for a purlin that fails, and
    // the sentence under the table calls these rows shaded.
    t.marked.push_back(!p.result.ok);
  }
  DocumentPart part{u(u8"一覧"), "", "", {t}};
  // The sentence below the table turns on this text: when it is empty, all purlins are said to
  // pass; otherwise the failing marks are listed after the colon.
  const std::string failing = failing_marks(results);
  part.blocks.push_back(DocumentText{{failing.empty() ? u(u8"全ての母屋が検定を満たす。")
                                                      : u(u8"検定を満たさない母屋（網掛け）：") + failing}});
  return part;
}

// The units come from the purlin's own check input, and both headers and cells use them, so a
// value and its label cannot disagree. The number of decimals also comes from the units, since the
// same force or stress has a different size in kgf and in SI.
DocumentTable cases_table(const CheckedPurlin& p) {
  const CheckUnits units{p.input.units};
  const std::string line = std::string(" (") + units.line_unit() + ")";
  const std::string stress = std::string(" (") + units.stress_unit() + ")";
  DocumentTable t{{column(u(u8"ケース"), 21, ColumnAlign::left), column(u(u8"期間"), 10, ColumnAlign::centre),
                   column("qn" + line, 17), column("qt" + line, 15), column("Mx (" + moment_unit(units) + ")", 17),
                   column("My (" + moment_unit(units) + ")", 17), column(u(u8"σx") + stress, 17),
                   column(u(u8"σy") + stress, 17), column("fb" + stress, 16), column("ft" + stress, 16),
                   column(u(u8"検定比"), 14), column(u(u8"判定"), 10, ColumnAlign::centre)},
                  {},
                  {}};
  for (const CaseCheck& k : p.result.cases) {
    // The verdict compares the unrounded ratio: 1.0004 is shown as "1.000" and is still NG, while
    // exactly 1 is OK. The star after fb flags lateral buckling and is explained in
    // purlin_result_lines.
    t.rows.push_back({k.name, k.term == Term::long_term ? u(u8"長期") : u(u8"短期"),
                      fixed(units.line(k.qn), units.line_decimals()), fixed(units.line(k.qt), units.line_decimals()),
                      fixed(units.moment(k.mx), units.moment_decimals()), fixed(units.moment(k.my), units.moment_decimals()),
                      fixed(units.stress(k.sigma_x), units.stress_decimals()),
                      fixed(units.stress(k.sigma_y), units.stress_decimals()),
                      fixed(units.stress(k.fb), units.stress_decimals()) + (k.buckling ? "*" : ""),
                      fixed(units.stress(k.ft), units.stress_decimals()), fixed(k.ratio, 3), k.ratio <= 1 ? "OK" : "NG"});
    // Must stay the exact opposite of the OK test in the row above, so that the marked rows are
    // those that say NG.
    t.marked.push_back(k.ratio > 1);
  }
  return t;
}

// Restates the inputs the check really used, taken from the check input and result, so a chosen
// section or a derived buckling length appears as worked. The buckling length is held in mm and
// printed in m: 2250 becomes "2.250 m". When self-weight is not added, its line says that G
// includes it.
std::vector<std::string> purlin_conditions(const CheckedPurlin& p) {
  const CheckInput& in = p.input;
  const CheckUnits units{in.units};
  std::vector<std::string> lines{
      u(u8"スパン L = ") + fixed(in.span_m, 2) + u(u8" m　間隔 S = ") + fixed(in.spacing_m, 2) +
          u(u8" m（屋根面に沿って）　屋根こう配 ") + fixed(in.slope, 1) + u(u8"　θ = ") + fixed(p.result.angle_deg, 2) + u(u8"°"),
      u(u8"固定荷重 G = ") + fixed(in.loads.dead, 1) + " " + units.area_unit() + u(u8"（屋根面）　自重 ") +
          fixed(in.properties.mass_kg_m, 2) + " kg/m" + (in.self_weight ? "" : u(u8"（G に含む）")),
      u(u8"サグロッド ") + std::to_string(in.bracing.sag_rods) + u(u8" 本　横座屈長さ lb = ") +
          fixed(p.result.lb_mm / 1000, 3) + " m" + (in.bracing.rod ? u(u8"　ロッド ") + *in.bracing.rod : "")};
  const std::string page = std::to_string(conditions_page);
  // A wind worked from the site comes first and only refers back to the conditions page and the
  // zone; a typed wind is printed with its value. With neither, no wind line is written.
  if (in.loads.wind_site)
    lines.push_back(u(u8"風圧力：敷地による（設計条件 ") + page + u(u8" ページ、部位 ") + zone_of(p) + u(u8"）"));
  else if (in.loads.wind)
    lines.push_back(u(u8"風圧力 P = ") + fixed(*in.loads.wind, 1) + " " + units.area_unit() + u(u8"（入力）"));
  // Same order of choice as for wind, but the site's snow is referred to by roof name, and the
  // roof shape factor is printed with it because it is taken from this purlin's result.
  if (in.loads.snow_site)
    lines.push_back(u(u8"積雪荷重：敷地による（設計条件 ") + page + u(u8" ページ、屋根 ") + p.purlin->roof + u(u8"）　μb = ") +
                    fixed(p.result.roof_shape, 4));
  else if (in.loads.snow)
    lines.push_back(u(u8"積雪荷重 Sn = ") + fixed(*in.loads.snow, 1) + " " + units.area_unit() + u(u8"（入力）"));
  // The file holds the word "lightest" instead of a designation, so the section that was selected
  // is named here with the reason for it.
  if (p.purlin->section == "lightest")
    lines.push_back(u(u8"断面 ") + in.designation_utf8 + u(u8"：全ての検定を満たす最も軽い断面として選定"));
  lines.push_back(u(u8"V = G·S + 自重 + μb·Sn·S·cosθ　qn = V·cosθ + P·S　qt = V·sinθ　（令第82条の組合せ）"));
  return lines;
}

// Section properties are printed in cm-based units under both unit systems, so nothing here goes
// through CheckUnits.
std::vector<std::string> purlin_section_lines(const CheckedPurlin& p) {
  const SectionProperties& s = p.input.properties;
  return {"A = " + fixed(s.area_cm2, 3) + u(u8" cm²　Ix = ") + fixed(s.ix_cm4, 0) + u(u8" cm4　Zx = ") + fixed(s.zx_cm3, 1) +
              u(u8" cm³　Iy = ") + fixed(s.iy_cm4, 1) + u(u8" cm4　Zy = ") + fixed(s.zy_cm3, 2) + u(u8" cm³　Cy = ") +
              fixed(s.cy_cm, 2) + " cm"};
}

std::string governing_words(GoverningCheck check) {
  switch (check) {
    case GoverningCheck::stress: return u(u8"応力度");
    case GoverningCheck::deflection: return u(u8"たわみ");
    case GoverningCheck::weak_axis_deflection: return u(u8"弱軸のたわみ");
    case GoverningCheck::rod: return u(u8"サグロッド");
  }
  return "";
}

// Declared ahead because purlin_result_lines uses it before its definition.
const CaseCheck& governing(const CheckedPurlin& p);

// Builds the closing lines in a fixed order and then slips in a rod line if there is one.
// Deflections are held in mm and printed in cm, so a limit of 22.5 mm reads "2.250 cm". The end
// reactions are those of the governing case, which means the result must have at least one case.
// The note on what is not covered is stored in two CP932 pieces, joined and then converted to
// UTF-8 like the rest.
std::vector<std::string> purlin_result_lines(const CheckedPurlin& p) {
  const CheckResult& r = p.result;
  const CheckUnits units{p.input.units};
  std::vector<std::string> lines{
      u(u8"たわみ（長期）δ = ") + fixed(r.max_deflection_mm / 10, 3) + u(u8" cm　制限 L/") + fixed(p.input.limit, 0) + " = " +
          fixed(r.deflection_limit_mm / 10, 3) + u(u8" cm　たわみ比 ") + fixed(r.max_deflection_ratio, 3),
      u(u8"最大検定比 ") + fixed(r.max_ratio, 3) + u(u8"（") + r.governing_case + u(u8"、") +
          governing_words(r.governing_check) + u(u8"）　判定 ") + (r.ok ? "OK" : "NG"),
      u(u8"端部反力（") + governing(p).name + u(u8"）Rn = ") + fixed(units.force(governing(p).rn), units.force_decimals()) +
          u(u8"　Rt = ") + fixed(units.force(governing(p).rt), units.force_decimals()) + " " + units.force_unit() +
          u(u8"（Rn < 0：引抜き）"),
      u(u8"fb の * は横座屈による（下フランジ圧縮：fb = 89000/(lb·h/Af)）。"),
      utf8_of_cp932(std::string(check_not_covered_japanese[0]) + std::string(check_not_covered_japanese[1]))};
  // Finds the case with the largest rod pull, passing over cases without one. The strict
  // comparison keeps the earlier case on a tie: pulls of 800, 1200 and 1200 select the second. The
  // pointer stays null when no case has a pull.
  const CaseCheck* rod = nullptr;
  for (const CaseCheck& k : r.cases)
    if (k.rod_pull_n && (rod == nullptr || *k.rod_pull_n > *rod->rod_pull_n)) rod = &k;
  // Position 2 puts the rod line after the deflection and the largest ratio and before the
  // reactions, so it depends on the order of the lines above. The rod's name is read only when
  // there is a rod ratio, so a ratio must come with a rod size; without one the line says the rod
  // is not checked.
  if (rod != nullptr)
    lines.insert(lines.begin() + 2, u(u8"サグロッドの引張（") + rod->name + u(u8"）") +
                                        fixed(units.force(*rod->rod_pull_n), units.force_decimals()) + " " +
                                        units.force_unit() +
                                        (rod->rod_ratio ? u(u8"　") + *p.input.bracing.rod + u(u8" 検定比 ") + fixed(*rod->rod_ratio, 3)
                                                        : u(u8"（ロッドの径が与えられず、検定しない）")));
  return lines;
}

// Looks the governing case up by name and falls back to the first case when no name matches. The
// list must not be empty, since front() of an empty vector is undefined.
const CaseCheck& governing(const CheckedPurlin& p) {
  for (const CaseCheck& k : p.result.cases)
    if (k.name == p.result.governing_case) return k;
  return p.result.cases.front();
}

// Sets out one purlin in the order of the calculation: conditions, section, stress check,
// deflection and result. The two later figures, the beam and the roof plan, appear only when their
// data is there.
DocumentPart purlin_part(const BuildingFile& file, const CheckedPurlin& p) {
  const CheckUnits units{p.input.units};
  DocumentPart part{p.purlin->mark + "  " + p.input.designation_utf8, p.purlin->mark, p.input.designation_utf8, {}};
  part.blocks.push_back(DocumentHeading{u(u8"設計条件")});
  part.blocks.push_back(DocumentText{purlin_conditions(p)});
  part.blocks.push_back(DocumentHeading{u(u8"断面性能")});
  part.blocks.push_back(DocumentText{purlin_section_lines(p)});
  const LipChannel& s = p.input.section;
  // The figure is dimensioned in mm, but Cy is held in cm, hence the factor of 10: 1.55 cm becomes
  // 15.5.
  part.blocks.push_back(DocumentFigure{SectionFigure{s.height, s.flange, s.lip, s.thickness, p.input.properties.cy_cm * 10},
                                       u(u8"断面（mm）")});
  part.blocks.push_back(DocumentHeading{u(u8"応力度の検定　σx/fb + σy/ft ≦ 1")});
  part.blocks.push_back(cases_table(p));
  // The beam figure shows the load and moment of the governing case, so there must be a case for
  // governing() to return.
  if (!p.result.cases.empty()) {
    const CaseCheck& k = governing(p);
    const std::string line = std::string(" ") + units.line_unit();
    // The normal load is passed twice, as a converted number and as a label. Both come from the
    // same case and the same conversion, so the number and the text agree.
    part.blocks.push_back(DocumentFigure{
        BeamFigure{p.input.span_m, p.input.bracing.sag_rods, units.line(k.qn), k.name,
                   "qn = " + fixed(units.line(k.qn), units.line_decimals()) + line,
                   "qt = " + fixed(units.line(k.qt), units.line_decimals()) + line,
                   "Mx = " + fixed(units.moment(k.mx), units.moment_decimals()) + " " + moment_unit(units),
                   "L = " + fixed(p.input.span_m, 2) + " m"},
        u(u8"決定ケース ") + k.name + u(u8" の荷重と曲げモーメント")});
  }
  part.blocks.push_back(DocumentHeading{u(u8"たわみと結果")});
  part.blocks.push_back(DocumentText{purlin_result_lines(p)});
  const BuildingShape& b = file.building;
  // The plan figure needs both sides, the height and a zone. If any of them is missing the figure
  // is left out, even when the others are given.
  if (b.plan_m && b.height_m && p.purlin->zone)
    part.blocks.push_back(DocumentFigure{PlanFigure{(*b.plan_m)[0], (*b.plan_m)[1], *b.height_m, *p.purlin->zone},
                                         u(u8"屋根伏図（部位 ") + *p.purlin->zone + u(u8"）")});
  return part;
}

}  // namespace

CalculationDocument building_document(const BuildingFile& file, const BuildingResults& results) {
  const BuildingProject& pr = file.project;
  // The version is joined to "purlin " as adjacent literals at compile time, so PURLIN_VERSION has
  // to be a string literal.
  CalculationDocument d{pr.name, pr.site, pr.designer, pr.date, pr.note, "purlin " PURLIN_VERSION, {}};
  // The conditions have to stay the first part: the purlin parts refer to them by the fixed page
  // number in conditions_page, which counts on only the cover coming before.
  d.parts.push_back(conditions_part(file, results));
  d.parts.push_back(summary_part(results));
  for (const CheckedPurlin& p : results.purlins) d.parts.push_back(purlin_part(file, p));
  return d;
}

namespace {

// The unit and the number format are kept apart from the header text, so the cells below can
// remain plain numbers.
WorkbookColumn book_column(std::string header, std::string unit, std::string format, double width = 12) {
  return {std::move(header), std::move(unit), std::move(format), width};
}

// Gives an empty cell where the document would print "-", which keeps text out of the number
// cells.
WorkbookCell number_or_empty(const std::optional<double>& value) {
  return value ? WorkbookCell(*value) : WorkbookCell();
}

std::vector<std::string> book_title(const BuildingProject& project) {
  return {project.name, u(u8"設計者：") + project.designer + u(u8"　") + project.date};
}

// Lists the shared conditions as item, value and unit, one value to a row, because the units
// change from row to row. The typed dead loads are already in the file's units, while the worked
// wind and snow pressures are converted.
WorkbookSheet conditions_sheet(const BuildingFile& file, const BuildingResults& results) {
  const CheckUnits units{file.building.units};
  const std::string area = units.area_unit();
  const BuildingSite& s = file.site;
  const BuildingShape& b = file.building;
  WorkbookSheet sheet{u(u8"条件"), book_title(file.project),
                      {book_column(u(u8"項目"), "", "", 36), book_column(u(u8"値"), "", "", 14),
                       book_column(u(u8"単位"), "", "", 10)},
                      {}};
  // Writes the three cells in the order of the three columns. It holds the sheet by reference, so
  // rows go straight into the sheet that is returned.
  auto row = [&sheet](std::string item, WorkbookCell value, std::string unit) {
    sheet.rows.push_back({std::move(item), std::move(value), std::move(unit)});
  };
  row(u(u8"基準風速 V0"), number_or_empty(s.v0_m_s), "m/s");
  row(u(u8"地表面粗度区分"), s.terrain.value_or(""), "");
  row(u(u8"垂直積雪量 D"), number_or_empty(s.snow_depth_cm), "cm");
  row(u(u8"高さ H"), number_or_empty(b.height_m), "m");
  row(u(u8"屋根こう配"), b.slope, "/100");
  row(u(u8"屋根の長さ Lr"), number_or_empty(b.roof_length_m), "m");
  for (const BuildingRoof& r : file.roofs) row(r.name + u(u8" 固定荷重 G"), r.dead, area);
  // Each item starts with its zone, which tells the rows of different zones apart in one flat
  // list. Where there is no positive pressure the W+ row is dropped, not dashed as in the
  // document's table.
  for (const WorkedWind& w : results.conditions.winds) {
    const std::string zone = zone_name(w.site.zone);
    row(zone + " Er", w.wind.er, "");
    row(zone + u(u8" 平均速度圧 q̄"), units.area(w.wind.q_bar), area);
    row(zone + " W-", units.area(w.wind.suction.w), area);
    if (w.wind.pressure) row(zone + " W+", units.area(w.wind.pressure->w), area);
  }
  for (const WorkedSnow& sn : results.conditions.snows) {
    row(sn.roof + u(u8" 積雪 R·D"), units.area(sn.snow.sn), area);
    row(sn.roof + u(u8" μb"), sn.mu_b, "");
    row(sn.roof + u(u8" α"), sn.snow.alpha, "");
    row(sn.roof + u(u8" α·Sn"), units.area(sn.snow.load()), area);
  }
  return sheet;
}

// Has the same ten columns as the document's summary, but the ratios go in unrounded and the
// column format does the rounding. A ratio of 1.0004 shows as 1.000 while the cell keeps the full
// value.
WorkbookSheet summary_sheet(const BuildingFile& file, const BuildingResults& results) {
  WorkbookSheet sheet{u(u8"一覧"), book_title(file.project),
                      {book_column(u(u8"記号"), "", "", 8), book_column(u(u8"部位"), "", "", 10),
                       book_column(u(u8"断面"), "", "", 18), book_column(u(u8"スパン"), "m", "0.00"),
                       book_column(u(u8"間隔"), "m", "0.00"), book_column(u(u8"ロッド"), "", "0", 8),
                       book_column(u(u8"決定ケース"), "", ""), book_column(u(u8"最大検定比"), "", "0.000"),
                       book_column(u(u8"たわみ比"), "", "0.000"), book_column(u(u8"判定"), "", "", 8)},
                      {}};
  // The rod count is turned into a double so that it goes in as a number cell like the span and
  // the spacing.
  for (const CheckedPurlin& p : results.purlins)
    sheet.rows.push_back({p.purlin->mark, zone_of(p), p.input.designation_utf8, p.input.span_m, p.input.spacing_m,
                          static_cast<double>(p.input.bracing.sag_rods), p.result.governing_case, p.result.max_ratio,
                          p.result.max_deflection_ratio, p.result.ok ? "OK" : "NG"});
  return sheet;
}

WorkbookSheet purlin_sheet(const BuildingFile& file, const CheckedPurlin& p) {
  // Called u_ because a local named u would hide the function u, which the headers below call.
  const CheckUnits u_{p.input.units};
  const std::string line = u_.line_unit(), stress = u_.stress_unit(), force = u_.force_unit();
  const std::string moment = u_.si() ? u(u8"kN·m") : u(u8"kgf·m");
  // The sheet is named by the purlin's mark. Unlike the document's cases table it has columns for
  // deflection and for the two end reactions of each case, and no verdict column.
  WorkbookSheet sheet{p.purlin->mark, {p.purlin->mark + " " + p.input.designation_utf8, file.project.name},
                      {book_column(u(u8"ケース"), "", ""), book_column(u(u8"期間"), "", "", 8),
                       book_column("qn", line, "0.0"), book_column("qt", line, "0.0"), book_column("Mx", moment, "0.000"),
                       book_column("My", moment, "0.000"), book_column(u(u8"σx"), stress, "0.0"),
                       book_column(u(u8"σy"), stress, "0.0"), book_column("fb", stress, "0.0"),
                       book_column("ft", stress, "0.0"), book_column(u(u8"検定比"), "", "0.000"),
                       book_column(u(u8"たわみ δ"), "cm", "0.000"), book_column("Rn", force, "0"),
                       book_column("Rt", force, "0")},
                      {}};
  // The fourteen cells follow the fourteen columns above. Deflection is converted from mm to cm to
  // match its header, and the cell stays empty for a case that has none.
  for (const CaseCheck& k : p.result.cases)
    sheet.rows.push_back({k.name, k.term == Term::long_term ? u(u8"長期") : u(u8"短期"), u_.line(k.qn), u_.line(k.qt),
                          u_.moment(k.mx), u_.moment(k.my), u_.stress(k.sigma_x), u_.stress(k.sigma_y),
                          u_.stress(k.fb), u_.stress(k.ft), k.ratio,
                          k.deflection_mm ? WorkbookCell(*k.deflection_mm / 10) : WorkbookCell(), u_.force(k.rn),
                          u_.force(k.rt)});
  return sheet;
}

}  // namespace

// Sheets are added in the same order as the document's parts, with one sheet for each purlin in
// the order of the results.
Workbook building_workbook(const BuildingFile& file, const BuildingResults& results) {
  Workbook book{file.project.name + u(u8" 母屋の構造計算書"), file.project.designer, "purlin " PURLIN_VERSION, {}};
  book.sheets.push_back(conditions_sheet(file, results));
  book.sheets.push_back(summary_sheet(file, results));
  for (const CheckedPurlin& p : results.purlins) book.sheets.push_back(purlin_sheet(file, p));
  return book;
}

}  // namespace purlin
