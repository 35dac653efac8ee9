#pragma once

#include <cups/cups.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/outcome.h"

/// The print queue a printout goes to, reached through the print system's own client library:
/// the destination it would pick itself, how that queue wants to be fed, and the sending of one
/// job. Everything is given a bounded time: a server that never answers does not hold the
/// program longer than the deadline.
namespace purlin {

/// A document format the program sends.
enum class DocumentFormat { raw, pdf };

class PrintDestination {
 public:
  /// Connects to the print server and finds the destination CUPS would choose (LPDEST, then
  /// PRINTER, then the user's and the system's default), all before `deadline`, and while
  /// `given_up` (when given) reads 0; or says why there is none.
  static Outcome<std::unique_ptr<PrintDestination>> find(double deadline,
                                                         const volatile sig_atomic_t* given_up = nullptr);
  PrintDestination(const PrintDestination&) = delete;
  PrintDestination& operator=(const PrintDestination&) = delete;

  /// A queue without a driver ("Local Raw Printer"): it passes the bytes to the printer as
  /// they are.
  bool is_raw_queue() const;
  /// The size of the queue's default media in PostScript points; false when it names none.
  bool default_media(double& width, double& height);

  /// Sends one job of one document, and asks the server whether it holds the whole of it; or
  /// says why not. A job the server holds, but not whole, is cancelled there, on a connection
  /// of its own and within a short bound of its own, and `cancelled` is told whether it was.
  Outcome<Done> send(std::string_view document, DocumentFormat format, const std::string& title,
                     const std::function<void(std::string_view words)>& cancelled);

 private:
  Outcome<Done> upload(int job_id, std::string_view document, DocumentFormat format,
                       const std::string& title);
  /// Done when the server holds the whole job; else why not, and `ended_by_the_server` says
  /// whether the server itself ended it.
  Outcome<Done> confirm_whole(int job_id, std::size_t document_size, bool& ended_by_the_server);
  /// What the server says it lacks of the job just sent; nothing when it holds it whole.
  static std::optional<std::string> what_is_not_held(ipp_t* job, std::size_t document_size);
  /// Cancels job `job_id` at the server, as a job sent in part: what became of it, in words.
  std::string cancel_part_sent(int job_id) const;
  /// The queue has an address to reach it by: its own URI, or its device's.
  bool has_address() const;
  PrintDestination(double deadline, const volatile sig_atomic_t* given_up)
      : deadline_(deadline), given_up_(given_up) {}
  Failure failure(std::string_view what) const;
  static int still_in_time(http_t* http, void* destination);

  double deadline_;  // monotonic_seconds()
  const volatile sig_atomic_t* given_up_;  // may be null
  std::unique_ptr<http_t, decltype(&httpClose)> http_{nullptr, httpClose};
  std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> dest_{nullptr, nullptr};
  std::unique_ptr<cups_dinfo_t, decltype(&cupsFreeDestInfo)> info_{nullptr, cupsFreeDestInfo};
};

}  // namespace purlin
