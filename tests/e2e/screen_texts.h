#pragma once

#include <string>

/// The exact bytes of the program's screens, as the tests expect them. A record's line end is
/// owed and comes with the next record, so each text here starts with its own line-start
/// bytes where it has them.
namespace purlin::testing {

inline const std::string clear_screen = "\x1b[2J";
/// On a terminal the clear-screen record also sends the cursor to the top-left corner.
inline const std::string terminal_clear_screen = "\x1b[2J\x1b[H";
inline const std::string line_end = "\r\n";
inline const std::string new_page = "\r\n\f\b \r";

inline const std::string stress_prompt = " 番号(1 or 2)を選んで下さい：";
inline const std::string print_prompt = " 1･･･印字する  2･･･印字しない：";
inline const std::string print_question = " 計算結果は、印字しますか？";
inline const std::string name_prompt = " もやの種類 (半角30字): ";
inline const std::string slope_prompt = " こう配を入力（例: 2寸5分 = 25）: ";
inline const std::string ix_prompt = " 断面２次モメント Ix(cm4): ";
inline const std::string zx_prompt = " 断  面  係  数   Zx(cm3): ";
inline const std::string new_ix_prompt = " 断面２次モメント（Ｘ軸）Ix(cm4): ";
inline const std::string new_zx_prompt = " 断  面  係  数 （Ｘ軸） Zx(cm3): ";
inline const std::string menu_prompt = " 番号(1･･･3)を選んで下さい。: ";
inline const std::string input_error = " 入力エラーです。";
inline const std::string wrong_data = " 入力データが正しくありません";
inline const std::string wrong_number = "　番号選択間違いです。";
inline const std::string paper_message = " 用紙をセットしてください： ";
inline const std::string pause_text =
    "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";
inline const std::string stop_text = "Stop - Program terminated.\r\n";
inline const std::string eof_report =
    "\r\nrun-time error F6501: READ(CON)\r\n- the input has ended\r\n";

/// The bytes a terminal receives where a pipe receives `pipe_bytes`: each clear-screen record
/// with the cursor sent home.
inline std::string terminal_bytes(std::string pipe_bytes) {
  for (std::size_t at = 0; (at = pipe_bytes.find(clear_screen, at)) != std::string::npos;
       at += terminal_clear_screen.size())
    pipe_bytes.replace(at, clear_screen.size(), terminal_clear_screen);
  return pipe_bytes;
}

/// From the clear-screen record's text to the stress prompt (no line end owed before it).
inline std::string start_screen() {
  return clear_screen +
         "\r\n ******************************"
         "\r\n *  母屋（もや）の最大荷重表  *"
         "\r\n * (Single-beam:Uniform load) *"
         "\r\n *  purlin for Linux consoles *"
         "\r\n *  Ver. 4.30                 *"
         "\r\n ******************************"
         "\r\n\r\n ***************************************"
         "\r\n *          許容応力の選択             *"
         "\r\n * ----------------------------------- *"
         "\r\n *  1.長期：1600 Kg/cm2  短期は1.5 倍  *"
         "\r\n *  2.長期：1400 Kg/cm2  短期は1.5 倍  *"
         "\r\n ***************************************"
         "\r\n"
         "\r\n" + stress_prompt;
}

/// The menu box and prompt; `owed` says whether a line end is owed before its "0" record.
inline std::string menu(bool owed) {
  return std::string(owed ? "\r\n\r\n" : "\r\n") +
         " ****************************"
         "\r\n *  1･･再計算(Ix,Zx)        *"
         "\r\n *  2･･こう配再入力(KOUBAI) *"
         "\r\n *  3･･つぎの計算をする     *"
         "\r\n *  4･･終　了               *"
         "\r\n ****************************"
         "\r\n"
         "\r\n" + menu_prompt;
}

/// The title, data and allowable-stress blocks, up to the "0" record that follows them,
/// without the first record's line-start bytes. Fields are given as the report edits them.
inline std::string heading_blocks(const std::string& name, const std::string& koubai,
                                  const std::string& ix, const std::string& zx, int stress) {
  const std::string indent(22, ' ');
  return indent + "***** もや（母屋）の最大荷重表 *****" +
         "\r\n" + indent + "      （単純ばり）･ 等分布荷重 " +
         "\r\n" + indent + "       Ver. 4.30   (H4.08.14) " +
         "\r\n" + indent + "   purlin for Linux consoles" +
         "\r\n" + std::string(67, ' ') + "Unit:Kg/m2" +
         "\r\n    はりの種類：" + name + std::string(30 - name.size(), ' ') +
         "\r\n    屋根こう配：" + koubai + "   (ﾊﾟｰｾﾝﾄ)" +
         "\r\n    断面２次モ－メント（Ｘ軸）" + ix + " (cm4)   断面係数（Ｘ軸）" + zx + " (cm3)" +
         (stress == 1 ? "\r\n    許容応力度　長期：1600 Kg/cm2  短期は1.5 倍"
                      : "\r\n    許容応力度　長期：1400 Kg/cm2  短期は1.5 倍") +
         "\r\n\r\n";
}

/// The column heading and the empty record after it.
inline const std::string column_heading =
    "\r\n(SPAN) (L/180) (L/200) (L/300) (L/360) (L/400) (L/450) (L/600)    長期    短期"
    "\r\n";

inline std::string page_heading(const std::string& name, const std::string& koubai,
                                const std::string& ix, const std::string& zx, int stress) {
  return heading_blocks(name, koubai, ix, zx, stress) + column_heading;
}

}  // namespace purlin::testing
