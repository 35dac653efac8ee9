#include "app/dialog.h"

#include "runtime/version.h"
#include "calc/load_calculation.h"
#include "report/report_writer.h"
#include "app/pause_stop.h"
#include "runtime/signals.h"
#include "codepage/compiled_texts.h"
#include "runtime/exit_status.h"

namespace purlin {
namespace {

// A question that can ask again takes its failures back; the others end the program on one.
constexpr OnFailure asks_again = OnFailure::return_status;
constexpr OnFailure ends_on_failure = OnFailure::end_program;
// A flat roof is accepted when the slope is first asked, not when it is asked again.
constexpr bool flat_roof_accepted = true;
// A prompt's record leaves its line open for the answer.
constexpr bool leaves_line_open = true;

constexpr std::string_view input_error = " 入力エラーです。";
constexpr std::string_view wrong_data = " 入力データが正しくありません";

constexpr std::string_view banner_notice = " *  purlin for Linux consoles *";

constexpr std::string_view banner_box[] = {
    " ******************************",
    " *  母屋（もや）の最大荷重表  *",
    " * (Single-beam:Uniform load) *",
    banner_notice,
    " *  Ver. 4.30                 *",
    " ******************************",
};

constexpr std::string_view stress_box[] = {
    " ***************************************",
    " *          許容応力の選択             *",
    " * ----------------------------------- *",
    " *  1.長期：1600 Kg/cm2  短期は1.5 倍  *",
    " *  2.長期：1400 Kg/cm2  短期は1.5 倍  *",
    " ***************************************",
};

constexpr std::string_view menu_box[] = {
    " ****************************",
    " *  1･･再計算(Ix,Zx)        *",
    " *  2･･こう配再入力(KOUBAI) *",
    " *  3･･つぎの計算をする     *",
    " *  4･･終　了               *",
    " ****************************",
};

template <std::size_t N>
constexpr bool all_columns(const std::string_view (&lines)[N], std::size_t columns) {
  for (std::string_view line : lines)
    if (!is_columns(line, columns + 1)) return false;
  return true;
}
static_assert(all_columns(banner_box, 30) && all_columns(stress_box, 39) &&
              all_columns(menu_box, 28));
static_assert(banner_box[4].starts_with(" *  Ver. " PURLIN_VERSION " "),
              "the banner shows the version the build and the package carry");

}  // namespace

Dialog::Dialog(Session& session)
    : session_(session), console_(session.console()), screen_(session.console().output()) {}

int Dialog::run() {
  for (;;) {
    show_start_screen();
    ask_stress_choice();
    ask_print_choice();
    ask_purlin_name();
    ask_slope(flat_roof_accepted);
    input_.ix = ask_section_value(" 断面２次モメント Ix(cm4): ");
    input_.zx = ask_section_value(" 断  面  係  数   Zx(cm3): ");
    for (int choice = 0; choice != 3;) {
      produce_table();
      choice = ask_menu();
      if (choice == 4) {  // accepted although the prompt offers 1 to 3
        stop(console_);
        return exit_normal_end;
      }
      if (choice == 1) {
        input_.ix = ask_section_value(" 断面２次モメント（Ｘ軸）Ix(cm4): ");
        input_.zx = ask_section_value(" 断  面  係  数 （Ｘ軸） Zx(cm3): ");
      } else if (choice == 2) {
        ask_slope(!flat_roof_accepted);
      }
    }
  }
}

void Dialog::show_start_screen() {
  clear_screen();
  for (std::string_view line : banner_box) screen_.write_text(' ', line);
  write_box(stress_box);
}

void Dialog::ask_stress_choice() {
  for (;;) {
    write_prompt(" 番号(1 or 2)を選んで下さい：");
    std::int32_t choice = 0;
    if (read_answer<&Console::read_choice>(asks_again, choice) != io_ok) {
      write_empty_record();
      write_message(input_error);
    } else if (choice != 1 && choice != 2) {
      write_message("　番号選択間違いです。");
    } else {
      input_.stress_choice = choice;
      return;
    }
  }
}

void Dialog::ask_print_choice() {
  std::int32_t choice = 0;
  do {
    write_empty_record();
    write_message(" 計算結果は、印字しますか？");
    write_prompt(" 1･･･印字する  2･･･印字しない：");
    read_answer<&Console::read_choice>(ends_on_failure, choice);
  } while (choice != 1 && choice != 2);
  input_.print_choice = choice;
}

void Dialog::ask_purlin_name() {
  write_empty_record();
  write_prompt(" もやの種類 (半角30字): ");
  read_answer<&Console::read_text>(ends_on_failure, input_.purlin_name);
}

void Dialog::ask_slope(bool zero_accepted) {
  for (;;) {
    write_empty_record();
    write_prompt(" こう配を入力（例: 2寸5分 = 25）: ");
    float slope = 0;
    if (read_answer<&Console::read_real>(asks_again, slope) == io_ok &&
        (slope > 0 || (zero_accepted && slope == 0))) {
      input_.slope = slope;
      return;
    }
    write_message(input_error);
  }
}

float Dialog::ask_section_value(std::string_view prompt) {
  for (;;) {
    write_empty_record();
    write_prompt(prompt);
    float value = 0;
    if (read_answer<&Console::read_real>(asks_again, value) != io_ok) {
      write_message(input_error);
    } else if (value <= 0) {
      write_message(wrong_data);
    } else {
      return value;
    }
  }
}

void Dialog::produce_table() {
  if (input_.print_choice == 1) {
    TextUnit& printer = session_.open_printer(bytes_of(input_.purlin_name));
    write_empty_record();
    write_message(" 用紙をセットしてください： ");
    {
      // From before the answer to the paper pause until the printout is delivered or kept, an
      // ending signal is only recorded: one during the pause ends the run with nothing to
      // print yet, one after its answer leaves the printout kept.
      SignalsRecorded until_the_printout_is_out;
      pause(session_);
      write_table(printer);
    }
    clear_screen();
  } else {
    clear_screen();
    write_table(screen_);
    pause(session_);
  }
  clear_screen();
}

void Dialog::write_table(TextUnit& output_unit) {
  write_load_table(output_unit, input_.request());
  session_.close_unit(output_unit);
}

int Dialog::ask_menu() {
  for (;;) {
    write_box(menu_box);
    write_prompt(" 番号(1･･･3)を選んで下さい。: ");
    std::int32_t choice = 0;
    read_answer<&Console::read_choice>(ends_on_failure, choice);
    if (choice >= 1 && choice <= 4) return choice;
  }
}

template <auto read, typename T>
io_status Dialog::read_answer(OnFailure on_failure, T& value) {
  io_status status = (console_.*read)(on_failure, value);
  session_.notices().were_seen();
  return status;
}

void Dialog::write_box(std::span<const std::string_view> lines) {
  screen_.write_text('0', lines.front());  // one empty line above the box
  for (std::string_view line : lines.subspan(1)) screen_.write_text(' ', line);
  write_empty_record();
}

void Dialog::write_prompt(std::string_view prompt) {
  screen_.write_text(' ', prompt, leaves_line_open);
}

void Dialog::write_message(std::string_view message) { screen_.write_plain({message}); }

void Dialog::write_empty_record() { screen_.write_plain({}); }

void Dialog::clear_screen() {
  // A terminal erases on ESC [2J but leaves the cursor where it was; the dialog is drawn from
  // the top-left corner, so a terminal is also sent home.
  if (console_.output_is_terminal()) {
    screen_.write_plain({"\x1b", "[2J", "\x1b", "[H"});
    session_.notices().show_held();  // above the next screen, where they stay readable
  } else {
    screen_.write_plain({"\x1b", "[2J"});
  }
}

}  // namespace purlin
