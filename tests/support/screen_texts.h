#pragma once

#include <string>

/// Fragments of the program's screens that the tests search for, and the few texts they
/// assemble around a transcript. Whole sessions are transcripts in tests/golden/sessions. A
/// record's line end is owed and comes with the next record, so each text here starts with its
/// own line-start bytes where it has them.
namespace purlin::testing {

inline const std::string clear_screen = "\x1b[2J";
/// On a terminal the clear-screen record also sends the cursor to the top-left corner.
inline const std::string terminal_clear_screen = "\x1b[2J\x1b[H";
inline const std::string line_end = "\r\n";
inline const std::string new_page = "\r\n\f\b \r";

inline const std::string stress_prompt = " 番号(1 or 2)を選んで下さい：";
inline const std::string input_error = " 入力エラーです。";
inline const std::string wrong_number = "　番号選択間違いです。";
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
         "\r\n 番号(1･･･3)を選んで下さい。: ";
}

}  // namespace purlin::testing
