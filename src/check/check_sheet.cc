/*
 * Lays out the check as a Japanese calculation sheet, showing formulas, intermediate values and
 * verdicts under numbered headings. SheetLines walks the input and the result once, appending
 * lines in code page 932 to a list that it hands over at the end; its figures are converted to the
 * sheet's units as they are printed. From that list come two forms: UTF-8 text with real
 * superscripts, and a printer file still in code page 932. The figures were settled by the check
 * beforehand, and the result must belong to the same input, because optional values of one are
 * dereferenced on the strength of the other.
 */
#include "check/check_sheet.h"
#include "sections/catalogue.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "check/check_units.h"
#include "codepage/cp932.h"
#include "record/collected_output.h"
#include "record/field_format.h"
#include "record/text_unit.h"

namespace purlin {
namespace {

/// A line of the sheet, formatted as printf formats, however long; its bytes are code page 932.
std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats twice, first to measure and then to write. A va_list is used up by the first pass, hence
// the copy taken before it. The extra byte is room for the terminator, which pop_back then
// removes. A failed measurement counts as length 0 and gives an empty line.
std::string line(const char* format, ...) {
  va_list values, again;
  va_start(values, format);
  va_copy(again, values);
  const int length = std::vsnprintf(nullptr, 0, format, values);
  va_end(values);
  std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  text.pop_back();
  return text;
}

/// A column of a table of the sheet, `width` characters: the value with `decimals` decimals
/// right-aligned after one blank at least, or asterisks across the column when it does not fit,
/// as a load table prints a load too large for its column. Examples (7, 1): 156.7 -> "  156.7",
/// 1272792.5 -> " ******".
std::string column(double value, int width, int decimals) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  // The leading blank is required as well as the fit, or neighbouring columns would run together:
  // 12345.6 fills a width of 7 exactly and still becomes asterisks.
  if (length >= 0 && length <= width && text[0] == ' ') return text;
  return std::string(1, ' ').append(static_cast<std::size_t>(width - 1), '*');
}

// The %-6s of the tables counts bytes. In code page 932 these two characters are four bytes and
// also four columns wide, so the padding lines up; it would not if the lines were formatted in
// UTF-8.
const char* term_text(Term term) { return term == Term::long_term ? "長期" : "短期"; }
// Exactly 1 passes. A ratio that is not a number fails the comparison and so reads NG.
const char* verdict(double ratio) { return ratio <= 1 ? "OK" : "NG"; }

// What is neither snow alone nor wind alone falls through to the text for both.
const char* missing_text(MissingLoad missing) {
  if (missing == MissingLoad::snow) return "積雪荷重なし";
  if (missing == MissingLoad::wind) return "風圧力なし";
  return "積雪荷重・風圧力なし";
}

// Stress is the fallthrough, so a new kind of check would be printed as stress until it gets a
// line here.
const char* check_text(GoverningCheck check) {
  if (check == GoverningCheck::deflection) return "たわみ";
  if (check == GoverningCheck::weak_axis_deflection) return "弱軸のたわみ";
  if (check == GoverningCheck::rod) return "サグロッド";
  return "応力度";
}

/// The sheet's units, as engineers write them, a power as ^2 (L^2, kg/m^2), which text in a
/// character set that has superscripts shows as L², kg/m²: kg/m^2, kg/m, kg・m, kg/cm^2 and cm
/// on a kgf sheet; N/m^2, N/m, kN・m, N/mm^2 and mm on an SI sheet.
struct SheetUnits {
  CheckUnits figures;

  bool si() const { return figures.si(); }
  const char* area() const { return si() ? "N/m^2" : "kg/m^2"; }
  const char* line() const { return si() ? "N/m" : "kg/m"; }
  const char* moment() const { return si() ? "kN・m" : "kg・m"; }
  const char* stress() const { return si() ? "N/mm^2" : "kg/cm^2"; }
  const char* force() const { return si() ? "N" : "kg"; }
  const char* length() const { return si() ? "mm" : "cm"; }
  const char* plate_area() const { return si() ? "mm^2" : "cm^2"; }
  /// A length in mm in the sheet's unit, and its decimals: 22.50 mm, 2.250 cm.
  double length_of(double mm) const { return si() ? mm : mm / 10; }
  // Two decimals of a millimetre and three of a centimetre are the same step, 0.01 mm, so neither
  // sheet is the coarser.
  int length_decimals() const { return si() ? 2 : 3; }
  /// A plate's area in mm2 in the sheet's unit: 115.0 mm2, 1.150 cm2.
  double plate_area_of(double mm2) const { return si() ? mm2 : mm2 / 100; }
  // One decimal in mm2 and three in cm2 are both steps of 0.1 mm2.
  int plate_area_decimals() const { return si() ? 1 : 3; }
};

/// The sheet, a line at a time.
class SheetLines {
 public:
  // Members are initialised in the order they are declared, and unit_ copies shown_, so shown_
  // must stay declared before it. The input and the result are held by reference and must outlive
  // this object.
  SheetLines(const CheckInput& in, const CheckResult& r)
      : in_(in), r_(r), e_(given_texts(in)), shown_{in.units}, unit_{shown_} {}

  // The order of the calls sets the heading numbers. The loads must stay third, because the
  // conditions refer the reader to heading 3 in fixed text. The rods print no heading when there
  // are none, so the reactions are then number 6 and otherwise 7. The list is moved out, so an
  // object gives its lines once.
  std::vector<std::string> lines() {
    title();
    conditions();
    properties();
    loads();
    stresses();
    deflections();
    rods();
    reactions();
    result();
    return std::move(lines_);
  }

 private:
  void add(std::string text) { lines_.push_back(std::move(text)); }
  /// A section's heading, numbered in turn.
  void heading(const char* text) {
    add("");
    add(line(" %d. %s", ++sections_, text));
  }
  /// Whether the load has a part along the roof: the weak axis is then bent.
  bool weak_axis_loaded() const { return r_.sin_angle > 0; }
  // Lateral buckling is explained on the sheet if at least one case was checked for it; bracing()
  // and buckling() both ask here so that they agree.
  bool has_suction() const {
    for (const CaseCheck& k : r_.cases)
      if (k.buckling) return true;
    return false;
  }
  int stress_decimals() const { return shown_.stress_decimals(); }

  void title() {
    add(line("                    もや（母屋）の検定計算書"));
    add(line("    断面 %s　（単純ばり、等分布荷重）", in_.designation.c_str()));
  }

  void conditions() {
    heading("設計条件");
    add(line("    スパン L = %s m　もや間隔 S = %s m（屋根面に沿って）", e_.span.c_str(), e_.spacing.c_str()));
    // The slope is a rise per 100: 30 gives atan(0.30) = 16.70 degrees, cos 0.9578 and sin 0.2873.
    add(line("    屋根こう配 %s　θ = atan(%s/100) = %.2f度　cosθ = %.4f　sinθ = %.4f", e_.slope.c_str(),
             e_.slope.c_str(), r_.angle_deg, r_.cos_angle, r_.sin_angle));
    // The section's own weight is printed even when it was not counted, and is then marked as
    // such.
    add(line("    固定荷重 G = %s %s（屋根面）　自重 %s kg/m%s", e_.dead.c_str(), unit_.area(),
             decimal_text(in_.properties.mass_kg_m, 2).c_str(), in_.self_weight ? "" : "（数えず）"));
    // A load given directly is printed here; one worked out from a snow depth is left to the steps
    // under the loads, and this line just points there. The wind below follows the same pattern.
    if (in_.loads.snow)
      add(line("    積雪荷重 Sn = %s %s（水平投影面）　屋根形状係数 μb = %.3f%s", e_.snow.c_str(),
               unit_.area(), r_.roof_shape, in_.loads.snow_guards ? "（雪止め）" : ""));
    else if (r_.snow)
      add(line("    積雪荷重 垂直積雪量による（3. 荷重）　屋根形状係数 μb = %.3f%s", r_.roof_shape,
               in_.loads.snow_guards ? "（雪止め）" : ""));
    else
      add(line("    積雪荷重 なし"));
    if (in_.loads.heavy_snow) add(line("    多雪区域：長期 G と G+0.7S、短期 G+S、G+W と G+0.35S+W"));
    if (in_.loads.wind)
      add(line("    風圧力 P = %s %s（屋根面に直交、負は吹上げ）", e_.wind.c_str(), unit_.area()));
    else if (r_.wind)
      add(line("    風圧力 屋根ふき材として敷地の条件による（3. 荷重）"));
    else
      add(line("    風圧力 なし"));
    bracing();
    steel();
    // The limit is the span over the given number: 5 m at L/200 is 25.00 mm, or 2.500 cm on a kgf
    // sheet.
    add(line("    たわみの制限 L/%s = %.*f %s　E = %.0f %s", e_.limit.c_str(), unit_.length_decimals(),
             unit_.length_of(r_.deflection_limit_mm), unit_.length(), shown_.stress(steel_e), unit_.stress()));
  }

  void bracing() {
    const Bracing& b = in_.bracing;
    // A count other than 0 or 1 is described as two rods at the third points.
    const char* where = b.sag_rods == 0 ? "なし" : b.sag_rods == 1 ? "1 本（スパン中央）" : "2 本（スパン 3 等分点）";
    add(line("    サグロッド %s", where));
    // The unbraced length matters to the compressed lower flange under uplift, so without such a
    // case it is not printed.
    if (!has_suction()) return;
    const char* rule = b.unbraced == Bracing::Unbraced::given ? "指定による"
                       : b.unbraced == Bracing::Unbraced::between_rods
                           ? "ロッドが下フランジを拘束する"
                           : "スパン：ロッドは下フランジを拘束しない";
    add(line("    横座屈長さ lb = %.3f m（%s）", r_.lb_mm / 1000, rule));
  }

  void steel() {
    const int s = stress_decimals();
    // A stress given to match a load table replaces the steel's strength. It was typed in kg/cm^2,
    // so the kgf sheet prints the typed text itself and avoids a conversion there and back, while
    // the SI sheet shows the converted value and quotes the typed one on a line below.
    if (!e_.table_stress.empty()) {
      if (shown_.si()) {
        add(line("    許容応力度 長期 ft = %.1f N/mm^2　短期 %g 倍 = %.1f N/mm^2", r_.ft_long, long_term_factor,
                 r_.ft_short));
        add(line("    （荷重表の %s kg/cm^2 に合わせるための値：鋼材の F によらない）", e_.table_stress.c_str()));
      } else {
        add(line("    許容応力度 長期 ft = %s kg/cm^2　短期 %g 倍 = %.0f kg/cm^2", e_.table_stress.c_str(),
                 long_term_factor, shown_.stress(r_.ft_short)));
        add(line("    （荷重表に合わせるための値：鋼材の F によらない）"));
      }
      return;
    }
    add(line("    鋼材 SSC400 F = %.*f　長期 ft = F/%g = %.*f　短期 ft = F = %.*f (%s)", s, shown_.stress(steel_f),
             long_term_factor, s, shown_.stress(r_.ft_long), s, shown_.stress(r_.ft_short), unit_.stress()));
  }

  // The note on a section outside the catalogue comes before the values, since it tells where they
  // are from: they are calculated from the dimensions.
  void properties() {
    const SectionProperties& p = in_.properties;
    const LipChannel& c = in_.section;
    heading("断面性能");
    if (!in_catalogue(c)) add(line("    標準断面の表にない断面：次の値は寸法から計算したもの"));
    add(line("    A = %s cm^2　質量 %s kg/m　Ix = %s cm^4　Zx = %s cm^3", significant_text(p.area_cm2, 4).c_str(),
             significant_text(p.mass_kg_m, 3).c_str(), significant_text(p.ix_cm4, 3).c_str(),
             significant_text(p.zx_cm3, 3).c_str()));
    add(line("    Cy = %s cm　Iy = %s cm^4　Zy = %s cm^3　iy = %s cm　Af = %.*f %s",
             significant_text(p.cy_cm, 3).c_str(), significant_text(p.iy_cm4, 3).c_str(),
             significant_text(p.zy_cm3, 3).c_str(), significant_text(p.radius_y_cm, 3).c_str(),
             unit_.plate_area_decimals(), unit_.plate_area_of(flange_area_mm2(c)), unit_.plate_area()));
    add(line("    幅厚比 H/t = %.1f　A/t = %.1f　C/t = %.1f（局部座屈は設計者の判断による）",
             c.height / c.thickness, c.flange / c.thickness, c.lip / c.thickness));
  }

  void loads() {
    heading("荷重（もや 1 m あたり）");
    // The steps for wind and snow come before the table of cases because they derive the P and Sn
    // that its formulas use. The site is dereferenced because a wind result exists.
    if (r_.wind) wind_steps(*in_.loads.wind_site, *r_.wind);
    if (r_.snow) snow_steps(*r_.snow);
    add(line("    V = G・S + 自重 + μb・Sn・S・cosθ　qn = V・cosθ + P・S　qt = V・sinθ"));
    // The heading is spaced by hand to match the widths in the loop below: 11 for the name, 6 for
    // the term, then 11, 12 and 12 for the figures.
    add(line("    ケース     期間          V          qn          qt  (%s)", unit_.line()));
    const int d = shown_.line_decimals();
    for (const CaseCheck& k : r_.cases)
      add(line("    %-11s%-6s%s%s%s", k.name.c_str(), term_text(k.term), column(shown_.line(k.v), 11, d).c_str(),
               column(shown_.line(k.qn), 12, d).c_str(), column(shown_.line(k.qt), 12, d).c_str()));
    left_out();
  }

  /// The cases left out, each in its columns: the name, the term, and why in place of its figures.
  void left_out() {
    const char* const short_term = term_text(Term::short_term);
    for (const CaseLeftOut& k : r_.left_out)
      add(line("    %-11s%-6s   省略（%s）", k.name.c_str(), term_text(k.term), missing_text(k.missing)));
    // The wind calculation leaves out the positive pressure of a closed building at a low slope.
    // These rows account for the cases that would have used it, the second one existing just in a
    // heavy-snow area.
    if (r_.wind && !r_.wind->pressure) {
      add(line("    %-11s%-6s   省略（θ < 10°：閉鎖型では正圧は支配しない）", "G+W+", short_term));
      if (in_.loads.heavy_snow) add(line("    %-11s%-6s   省略（同上）", "G+0.35S+W+", short_term));
    }
  }

  /// The area load `n_m2` in the units asked: "437.2 N/m^2", or "437.2 N/m^2 = 44.59 kg/m^2" (the
  /// notices' formulas are in N/m2).
  std::string area_text(double n_m2) const {
    if (shown_.si()) return line("%.1f N/m^2", n_m2);
    return line("%.1f N/m^2 = %.2f kg/m^2", n_m2, shown_.area(n_m2));
  }

  // Prints the wind pressure in the order it is derived: terrain and height give Er, Er gives the
  // velocity pressure q, and q times Cf gives the pressure for each sign. The numbers are read
  // from the result; the terrain's constants are looked up again for display.
  void wind_steps(const WindSite& site, const WindOnRoofing& w) {
    // Indexed by the numeric value of the zone, so these names must keep the order of its
    // enumerators.
    static const char* const zones[] = {"一般部", "周辺部", "隅角部", "棟端部"};
    const TerrainParameters t = terrain_parameters(site.terrain);
    add(line("    風圧力（屋根ふき材：平成12年建設省告示第1458号、Er は同第1454号）"));
    add(line("      V0 = %g m/s　地表面粗度区分 %s%s：Zb = %g m、ZG = %g m、α = %.2f", site.v0,
             terrain_name(site.terrain), site.terrain == Terrain::iv ? "（IIIの値）" : "", t.zb,
             t.zg, t.alpha));
    add(line("      H = %g m（建物の高さと軒の高さの平均）", site.height_m));
    add(line("      Er = 1.7・(max(H, Zb)/ZG)^α = %.4f", w.er));
    add(line("      平均速度圧 q = 0.6・Er^2・V0^2 = %s", area_text(w.q_bar).c_str()));
    add(line("      部位 %s　%s%s　%s", zones[static_cast<int>(site.zone)],
             site.roof == RoofForm::gable ? "切妻" : "片流れ", w.gable_as_mono ? "（θ ≦ 10°：片流れの値）" : "",
             site.closure == Closure::closed ? "閉鎖型" : "開放型（卓越した開口あり）"));
    // A zone width exists when a plan was given, which is why the plan is dereferenced. For a 12
    // by 20 m plan with H = 10 m, a' = min(12, 20, 30) = 12.0 m and the edge strip is 1.20 m.
    if (w.zone_a_m)
      add(line("      平面 %g×%g m　a' = min(短辺, 2H, 30) = %.1f m　周辺部 0.1a' = %.2f m", site.plan->a_m,
               site.plan->b_m, *w.zone_a_m, 0.1 * *w.zone_a_m));
    add(line("      W = q・Cf　Cf = Cpe - Cpi（ピーク外圧係数、ピーク内圧係数）"));
    add(line("      負圧 Cpe = %.3f　Cpi = %.3f　Cf = %.3f", w.suction.cpe, w.suction.cpi, w.suction.cf));
    add(line("           W- = q・Cf = %s", area_text(w.suction.w).c_str()));
    if (w.pressure) {
      const WindSign& p = *w.pressure;
      // In this case the external coefficient is 0 and has no factors to show. The other branch
      // dereferences cpe_0 and gpe, so the calculation must set both whenever it takes another
      // case with pressure.
      if (w.pressure_case == PressureCase::open_below_10)
        add(line("      正圧 θ < 10°：Cpe = 0（風下の開口のみ）　Cpi = %.3f　Cf = %.3f", p.cpi, p.cf));
      else
        add(line("      正圧 Cpe = Cpe0・Gpe = %.4f×%.4f = %.4f　Cpi = %.3f　Cf = %.4f", *p.cpe_0, *p.gpe, p.cpe,
                 p.cpi, p.cf));
      add(line("           W+ = q・Cf = %s", area_text(p.w).c_str()));
    } else {
      add(line("      正圧 省略：θ < 10°、閉鎖型では支配しない"));
    }
    add(line("      P = W- または W+（屋根のない独立上家は別の表により、対象外）"));
  }

  // Prints the snow load from its depth: the unit load times the depth, then the increase for
  // rain, then their product. s.sn is the value before the increase and s.load() the one after it.
  void snow_steps(const SnowFromDepth& s) {
    add(line("    積雪荷重（令第86条、平12建告第1455号、降雨による割増し：平19国交告第594号）"));
    add(line("      単位荷重 R = %g N/m^2/cm　垂直積雪量 D = %g cm", s.unit, s.depth_cm));
    // Where snow is cleared by custom the counted depth may be less than the measured one.
    // Comparing the two tells a real reduction from a depth that was already low enough.
    if (in_.loads.snow_site->snow_removal && s.counted_cm != s.depth_cm)
      add(line("      雪下ろしの慣習により D を %g cm とする（その旨を建築物に表示すること）", s.counted_cm));
    else if (in_.loads.snow_site->snow_removal)
      add(line("      雪下ろしの慣習あり：D ≦ 100 cm のため低減なし"));
    add(line("      R・D = %s（水平投影面）", area_text(s.sn).c_str()));
    add(line("      降雨の割増し：多雪区域外、D ≧ 15 cm、θ ≦ 15°、Lr ≧ 10 m のとき"));
    // One branch for each outcome of the rain rule, so the sheet states which condition ruled the
    // increase out.
    switch (s.rain) {
      case RainOnSnow::applies: {
        const SnowSite& site = *in_.loads.snow_site;
        add(line("      Lr = %g m　θ = %.3f°　dr = %.5f（Lr 10～50 m、θ 2～15°で双線形）", *site.roof_length_m,
                 r_.angle_deg, *s.dr));
        add(line("      α = max(1, 0.7 + √(dr/(μb・d)))　μb = %.5f　d = D/100 = %.2f m", r_.roof_shape,
                 s.counted_cm / 100));
        // The depth used is the counted one, after any reduction, in metres. With dr = 0.05, a
        // shape factor of 1 and 50 cm, the root of 0.05/0.5 is 0.3162 and the factor is 1.0162; a
        // sum below 1 is raised to 1.
        add(line("        = max(1, 0.7 + √(%.5f/(%.5f×%.2f))) = %.4f", *s.dr, r_.roof_shape, s.counted_cm / 100,
                 s.alpha));
        break;
      }
      case RainOnSnow::heavy_snow_area: add(line("      多雪区域：割増しなし　α = 1")); break;
      case RainOnSnow::shallow: add(line("      D < 15 cm：割増しなし　α = 1")); break;
      case RainOnSnow::steep: add(line("      θ = %.2f° > 15°：割増しなし　α = 1", r_.angle_deg)); break;
      case RainOnSnow::short_roof:
        add(line("      Lr = %g m < 10 m：割増しなし　α = 1", *in_.loads.snow_site->roof_length_m));
        break;
      case RainOnSnow::no_roof_length: break;  // a usage error before the check
    }
    add(line("      Sn = α・R・D = %s", area_text(s.load()).c_str()));
  }

  void stresses() {
    heading("応力度の検定");
    // On a flat roof nothing acts along the surface, so the weak-axis formulas and the two columns
    // My and σy are dropped from the headings here and from the rows below.
    if (weak_axis_loaded()) {
      add(line("    Mx = |qn|・L^2/8　My = qt・L^2/%.0f　σx = Mx/Zx　σy = My/Zy",
               weak_moment_divisor(in_.bracing.sag_rods)));
      add(line("    検定比 = σx/fb + σy/ft ≦ 1"));
    } else {
      add(line("    Mx = |qn|・L^2/8　σx = Mx/Zx　検定比 = σx/fb ≦ 1（弱軸方向の荷重なし）"));
    }
    buckling();
    add(line("    qn ≧ 0 では上フランジが屋根材に支えられる：fb = ft"));
    if (weak_axis_loaded()) {
      add(line("    （Mx、My：%s　σx、σy、fb、ft：%s）", unit_.moment(), unit_.stress()));
      add(line("    ケース     期間       Mx     My    σx    σy     fb     ft 検定比 判定"));
    } else {
      add(line("    （Mx：%s　σx、fb、ft：%s）", unit_.moment(), unit_.stress()));
      add(line("    ケース     期間       Mx    σx     fb     ft 検定比 判定"));
    }
    const int m = shown_.moment_decimals(), s = stress_decimals();
    for (const CaseCheck& k : r_.cases) {
      const std::string strong = column(shown_.moment(k.mx), 7, m);
      // An empty string takes no width under %s, so one row format serves the tables with and
      // without the weak axis.
      const std::string weak = weak_axis_loaded() ? column(shown_.moment(k.my), 7, m) : "";
      const std::string sigma_x = column(shown_.stress(k.sigma_x), 7, s);
      const std::string sigma_y = weak_axis_loaded() ? column(shown_.stress(k.sigma_y), 7, s) : "";
      // The ratio has 7 places with three decimals, so 99.999 is the largest that still prints;
      // 100 leaves no blank in front and shows as asterisks. The verdict beside it is taken from
      // the number and stays readable.
      add(line("    %-11s%-6s%s%s%s%s%s%s%s %s", k.name.c_str(), term_text(k.term), strong.c_str(), weak.c_str(),
               sigma_x.c_str(), sigma_y.c_str(), column(shown_.stress(k.fb), 7, s).c_str(),
               column(shown_.stress(k.ft), 7, s).c_str(), column(k.ratio, 7, 3).c_str(), verdict(k.ratio)));
    }
  }

  /// Lateral buckling, when a case has suction: lb h / Af in the sheet's lengths, and the
  /// constant 89 000 N/mm2 in its stress unit (907 547 kg/cm2).
  void buckling() {
    if (!has_suction()) return;
    const int s = stress_decimals();
    add(line("    吹上げ（qn < 0）では下フランジが圧縮され、横座屈する："));
    // lb·h/Af is a pure number, the same in mm or cm. With lb = 5000 mm, h = 125 mm and Af = 115
    // mm2 it is 5434.8, as 500×12.5/1.150 also is, and fb = 89000/5434.8 = 16.4 N/mm^2.
    add(line("      lb・h/Af = %.1f×%.1f/%.*f = %.1f　fb = %.0f/(lb・h/Af) %s", unit_.length_of(r_.lb_mm),
             unit_.length_of(in_.section.height), unit_.plate_area_decimals(),
             unit_.plate_area_of(flange_area_mm2(in_.section)), r_.lb_h_over_af, shown_.stress(buckling_constant),
             unit_.stress()));
    // The short-term factor is applied to the buckling stress before the comparison, so the
    // short-term ft still caps it.
    add(line("      長期 fb = min(ft, fb) = %.*f　短期 fb = min(ft, %g fb) = %.*f %s", s, shown_.stress(r_.fb_long),
             long_term_factor, s, shown_.stress(r_.fb_short), unit_.stress()));
  }

  void deflections() {
    heading("たわみ（長期、および積雪時 G+S）");
    add(line("    δ = 5・qn・L^4/(384・E・Ix) ≦ L/%s = %.*f %s（長期）", e_.limit.c_str(), unit_.length_decimals(),
             unit_.length_of(r_.deflection_limit_mm), unit_.length()));
    // The line on the snow limit is printed when a snow deflection was worked out, whether or not
    // it is judged.
    if (r_.snow_deflection_mm) snow_limit_line("δ");
    for (const CaseCheck& k : r_.cases)
      if (k.deflection_mm) deflection_line(k.name, "δ", *k.deflection_mm, k.deflection_ratio);
    // The weak-axis deflection is reported for a sloping roof without rods; otherwise the section
    // ends here.
    if (in_.bracing.sag_rods > 0 || !weak_axis_loaded()) return;
    add(line("    サグロッドなし：弱軸 δy = 5・qt・L^4/(384・E・Iy)、制限は強軸と同じ"));
    for (const CaseCheck& k : r_.cases)
      if (k.weak_deflection_mm) deflection_line(k.name, "δy", *k.weak_deflection_mm, k.weak_deflection_ratio);
  }

  // A snow limit in the result implies one in the input, which is dereferenced for its L/n text.
  // Without it the deflection is given for reference.
  void snow_limit_line(const char* symbol) {
    if (r_.snow_deflection_limit_mm)
      add(line("    G+S（積雪時）%s ≦ L/%g = %.*f %s", symbol, *in_.snow_limit, unit_.length_decimals(),
               unit_.length_of(*r_.snow_deflection_limit_mm), unit_.length()));
    else
      add(line("    G+S（積雪時）は参考（--snow-limit none）"));
  }

  void deflection_line(const std::string& name, const char* symbol, double mm, const std::optional<double>& ratio) {
    const int d = unit_.length_decimals();
    // No ratio means that the deflection has no limit to meet: it is printed as a reference value,
    // without a verdict.
    if (ratio)
      add(line("    %-11s%s = %.*f %s　比 %.3f　%s", name.c_str(), symbol, d, unit_.length_of(mm), unit_.length(), *ratio,
               verdict(*ratio)));
    else
      add(line("    %-11s%s = %.*f %s（参考）", name.c_str(), symbol, d, unit_.length_of(mm), unit_.length()));
  }

  // Returns before heading() so that a purlin without rods uses up no section number.
  void rods() {
    const Bracing& b = in_.bracing;
    if (b.sag_rods == 0) return;
    heading("サグロッド");
    add(line("    1 本の引張力 T = %.3f・qt・L × %d（ロッド 1 本が定着まで集めるもやの数）", rod_share(b.sag_rods),
             b.purlins_per_rod));
    const int s = stress_decimals();
    // The rod's area and allowable stresses need a named size. Without one the pulls are still
    // listed, and the closing line says that the rod was not checked.
    if (b.rod)
      add(line("    %s　有効断面積 Ae = %.*f %s　SS400 ft 長期 %.*f　短期 %.*f %s", b.rod->c_str(),
               unit_.plate_area_decimals(), unit_.plate_area_of(rod_area_mm2(*b.rod)), unit_.plate_area(), s,
               shown_.stress(rod_allowable(Term::long_term)), s, shown_.stress(rod_allowable(Term::short_term)),
               unit_.stress()));
    const int f = shown_.force_decimals();
    for (const CaseCheck& k : r_.cases) {
      if (!k.rod_pull_n) continue;
      // A rod ratio is taken to come with a rod stress, which is dereferenced beside it.
      if (k.rod_ratio)
        add(line("    %-11sT = %.*f %s　σ = T/Ae = %.*f %s　比 %.3f　%s", k.name.c_str(), f,
                 shown_.force(*k.rod_pull_n), unit_.force(), s, shown_.stress(*k.rod_stress), unit_.stress(),
                 *k.rod_ratio, verdict(*k.rod_ratio)));
      else
        add(line("    %-11sT = %.*f %s", k.name.c_str(), f, shown_.force(*k.rod_pull_n), unit_.force()));
    }
    if (!b.rod) add(line("    ロッドは検定していない（--rod M12 または M16 で検定する）"));
  }

  void reactions() {
    const int rods = in_.bracing.sag_rods;
    heading("支点反力（接合部の設計用）");
    add(line("    Rn = qn・L/2（屋根面に直交、負は吹上げ：ボルトは引張）"));
    // The fractions are end reactions of a continuous beam over equal spans. One rod makes two
    // spans of L/2, so 3/8·qt·L/2 = 3/16·qt·L; two rods make three of L/3, so 0.4·qt·L/3 =
    // 2/15·qt·L. They are text alone: the figures below come from k.rt, and a change to that
    // calculation must be repeated here.
    add(line("    Rt = %s・qt・L（屋根面に沿って%s）", rods == 0 ? "1/2" : rods == 1 ? "3/16" : "2/15",
             rods == 0 ? "" : "、定着したロッド上で連続するはりとして"));
    add(line("    ケース     期間           Rn           Rt  (%s)", unit_.force()));
    const int f = shown_.force_decimals();
    for (const CaseCheck& k : r_.cases)
      add(line("    %-11s%-6s%12.*f %12.*f", k.name.c_str(), term_text(k.term), f, shown_.force(k.rn), f,
               shown_.force(k.rt)));
    add(line("    接合部とボルトは検定していない"));
  }

  void result() {
    heading("結果");
    // The overall verdict is taken from the result and not worked out again from the ratio printed
    // beside it.
    add(line("    最大の検定比 %.3f（%s、%s）　判定 %s", r_.max_ratio, r_.governing_case.c_str(),
             check_text(r_.governing_check), r_.ok ? "OK" : "NG"));
    add("    " + std::string(check_not_covered_japanese[0]));
    add("      " + std::string(check_not_covered_japanese[1]));
  }

  const CheckInput& in_;
  const CheckResult& r_;
  // The inputs as typed, made once. An empty text stands for a value that was not given, as
  // steel() relies on.
  const GivenTexts e_;
  CheckUnits shown_;
  SheetUnits unit_;
  int sections_ = 0;
  std::vector<std::string> lines_;
};

/// "^2", "^3" and "^4" as the superscripts ², ³ and ⁴, in UTF-8 text.
std::string with_superscripts(std::string text) {
  // The u8 literals are UTF-8 whatever character set the ordinary literals of this file are
  // compiled to, and the output of this function is UTF-8.
  static constexpr std::pair<char, const char8_t*> powers[] = {{'2', u8"²"}, {'3', u8"³"}, {'4', u8"⁴"}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    // The bound check lets a caret end the text. A caret before something else stays as it is, so
    // the exponent α in the formula for Er keeps its caret.
    if (text[i] == '^' && i + 1 < text.size())
      for (const auto& [digit, superscript] : powers)
        if (text[i + 1] == digit) {
          out += reinterpret_cast<const char*>(superscript);
          // Skips the digit, and the loop's own step then passes the caret: "kg/m^2" becomes
          // "kg/m²".
          ++i;
          replaced = true;
          break;
        }
    if (!replaced) out += text[i];
  }
  return out;
}

// By the old printer convention a record's first character controls the paper: 1 starts a new
// page, and the blank that check_sheet gives its lines moves down one.
constexpr RecordLayout new_page{text("1")};

}  // namespace

// The initialiser is positional, so its order must follow the members of GivenTexts. The empty
// places are snow, wind and table stress, filled below when they were given.
GivenTexts given_texts(const CheckInput& in) {
  // Each value was given as a single and is kept as a double: written as the single it was.
  auto typed = [](double value, int decimals = 0) { return shortest_text(static_cast<float>(value), decimals); };
  GivenTexts t{typed(in.span_m, 2), typed(in.spacing_m), typed(in.slope), typed(in.loads.dead), "", "",
               typed(in.limit), ""};
  if (in.loads.snow) t.snow = typed(*in.loads.snow);
  if (in.loads.wind) t.wind = typed(*in.loads.wind);
  if (in.table_stress) t.table_stress = typed(*in.table_stress);
  return t;
}

std::vector<std::string> check_sheet_lines(const CheckInput& input, const CheckResult& result, SheetCharset charset) {
  std::vector<std::string> lines = SheetLines(input, result).lines();
  // The conversion to UTF-8 has to come before the superscripts: in code page 932 the second byte
  // of a character can equal the caret's code, and a search there could break a character in two.
  if (charset == SheetCharset::utf8)
    for (std::string& text_line : lines) text_line = with_superscripts(utf8_of_cp932(text_line));
  return lines;
}

// The last line ends with a newline too, so the text can be written out as it stands.
std::string check_sheet_utf8_text(const CheckInput& input, const CheckResult& result) {
  std::string text;
  for (const std::string& text_line : check_sheet_lines(input, result, SheetCharset::utf8)) text += text_line + "\n";
  return text;
}

// Stays in code page 932 and keeps the powers as ^2. The unit writes into the collected output
// through a pointer, so the output is declared first and outlives it.
std::string check_sheet(const CheckInput& input, const CheckResult& result) {
  CollectedOutput sheet;
  TextUnit unit(&sheet, "PRN");
  for (const std::string& text_line : SheetLines(input, result).lines())
    unit.write_text(' ', text_line);
  // The page feed comes after the sheet, so whatever is printed next starts on a fresh page. The
  // line is finished before the bytes are taken.
  unit.write_record(new_page);
  unit.finish_line();
  return sheet.take();
}

}  // namespace purlin
