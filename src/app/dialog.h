#pragma once

#include <span>
#include <string_view>

#include "app/load_table_input.h"
#include "app/session.h"
#include "console/console.h"

/// The console dialog: the start screen, the six questions of a calculation, the table on the
/// chosen device, and the menu that recalculates, starts anew or ends the program.
namespace purlin {

class Dialog {
 public:
  explicit Dialog(Session& session);

  /// Runs until the menu's stop, and returns its exit status; a run-time error end leaves it
  /// as ProgramEnd.
  int run();

 private:
  void show_start_screen();
  void ask_stress_choice();
  void ask_print_choice();
  void ask_purlin_name();
  void ask_slope(bool zero_accepted);
  float ask_section_value(std::string_view prompt);
  void produce_table();
  void write_table(TextUnit& output_unit);
  int ask_menu();
  /// Reads an answer with the console's `read`; the screen, and the notices held on it, have
  /// been answered. (`read` is fixed when compiled: each question reads one kind of answer.)
  template <auto read, typename T>
  io_status read_answer(OnFailure on_failure, T& value);

  /// A box of lines after one empty line, then an empty record.
  void write_box(std::span<const std::string_view> lines);
  void write_prompt(std::string_view prompt);
  void write_message(std::string_view message);
  void write_empty_record();
  void clear_screen();

  Session& session_;
  Console& console_;
  TextUnit& screen_;
  LoadTableInput input_;
};

}  // namespace purlin
