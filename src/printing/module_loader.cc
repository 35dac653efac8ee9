#include "printing/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <string>

#include "printing/module_place.h"
#include "runtime/termination.h"
#include "printing/module_contract.h"

namespace purlin {
namespace {

/// The module's entries.
struct ModuleEntries {
  PurlinPrintEntry print = nullptr;
  PurlinTypesetEntry typeset = nullptr;
  PurlinChartEntry chart = nullptr;
  PurlinDocumentEntry document = nullptr;
  PurlinWorkbookEntry workbook = nullptr;
};

/// The module's entries, or why there are none.
Outcome<ModuleEntries> load_module() {
  const std::string path = printing_module_path();
  if (path.empty()) return Failure{"the printing module cannot be found: the program cannot tell its own folder"};
  if (::access(path.c_str(), F_OK) != 0)
    return Failure{"the printing module " + path + " is not installed"};
  // Kept loaded for the rest of the run: the print libraries may leave work behind. Bound
  // lazily: the module is linked with no undefined symbol and the versions its libraries must
  // offer are checked as they load, and binding now would bind every function of the fifty
  // libraries they bring (6 M instructions for a PDF file) where a run calls a few hundred.
  void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (module == nullptr)
    return Failure{std::string("the printing module could not be loaded: ") + ::dlerror()};
  ModuleEntries entries{
      reinterpret_cast<PurlinPrintEntry>(::dlsym(module, PURLIN_PRINT_ENTRY)),
      reinterpret_cast<PurlinTypesetEntry>(::dlsym(module, PURLIN_TYPESET_ENTRY)),
      reinterpret_cast<PurlinChartEntry>(::dlsym(module, PURLIN_CHART_ENTRY)),
      reinterpret_cast<PurlinDocumentEntry>(::dlsym(module, PURLIN_DOCUMENT_ENTRY)),
      reinterpret_cast<PurlinWorkbookEntry>(::dlsym(module, PURLIN_WORKBOOK_ENTRY))};
  if (entries.print == nullptr || entries.typeset == nullptr || entries.chart == nullptr ||
      entries.document == nullptr || entries.workbook == nullptr)
    return Failure{"the printing module " + path + " has not the entries " PURLIN_PRINT_ENTRY ", " PURLIN_TYPESET_ENTRY
                   ", " PURLIN_CHART_ENTRY ", " PURLIN_DOCUMENT_ENTRY " and " PURLIN_WORKBOOK_ENTRY};
  return entries;
}

/// The module, looked for on the first use only.
const Outcome<ModuleEntries>& module_entries() {
  static const Outcome<ModuleEntries> entries = load_module();
  return entries;
}

void append_to_string(void* sink, const char* bytes, std::size_t length) {
  static_cast<std::string*>(sink)->append(bytes, length);
}

/// The bytes an entry of the module makes, through `call` (the module, where the bytes go, the
/// failure buffer and its size; 1 for done), or why there are none. What a successful entry
/// leaves in the buffer is a warning, said on standard error.
template <typename Call>
Outcome<std::string> bytes_from_module(const Call& call) {
  const Outcome<ModuleEntries>& module = module_entries();
  if (!module) return Failure{module.reason()};
  std::array<char, 1024> why{};
  std::string bytes;
  if (call(*module, &bytes, why.data(), why.size()) != 1) return Failure{why.data()};
  if (why[0] != '\0') write_to_standard_error("purlin: " + std::string(why.data()) + "\n");
  return bytes;
}

}  // namespace

Outcome<PurlinPrintEntry> module_print_entry() {
  const Outcome<ModuleEntries>& module = module_entries();
  if (!module) return Failure{module.reason()};
  return (*module).print;
}

Outcome<std::string> typeset_printout(std::string_view job, std::string_view title,
                                      const std::string& paper) {
  return bytes_from_module([&](const ModuleEntries& module, std::string* pdf, char* why,
                               std::size_t capacity) {
    return module.typeset(job.data(), job.size(), title.data(), title.size(), paper.c_str(),
                          &append_to_string, pdf, why, capacity);
  });
}

Outcome<std::string> draw_chart_file(const ChartPlan& plan, ChartFormat format) {
  return bytes_from_module([&](const ModuleEntries& module, std::string* chart, char* why,
                               std::size_t capacity) {
    return module.chart(&plan, static_cast<int>(format), &append_to_string, chart, why, capacity);
  });
}

Outcome<std::string> typeset_document(const CalculationDocument& document) {
  return bytes_from_module([&](const ModuleEntries& module, std::string* pdf, char* why, std::size_t capacity) {
    return module.document(&document, &append_to_string, pdf, why, capacity);
  });
}

Outcome<std::string> write_workbook(const Workbook& workbook, const std::string& folder) {
  return bytes_from_module([&](const ModuleEntries& module, std::string* book, char* why, std::size_t capacity) {
    return module.workbook(&workbook, folder.c_str(), &append_to_string, book, why, capacity);
  });
}

}  // namespace purlin
