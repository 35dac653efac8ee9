/*
 * Sends one document to the default CUPS queue within a deadline. The search opens the connection,
 * then looks up the destination, then copies its description; each step needs the one before, and
 * the later calls use all three. Sending creates a job, opens its one document, writes the bytes
 * and finishes it. The deadline is kept in the object, where both the timeout callback and the
 * wording of failures read it.
 */
#include "print_module/print_destination.h"

#include <time.h>

#include <algorithm>

namespace purlin {
namespace {

void free_destination(cups_dest_t* dest) { cupsFreeDests(1, dest); }

/// What the library said of the last request, in a form fit for the user.
std::string last_cups_error() {
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : ippErrorString(cupsLastError());
}

int milliseconds_until(double deadline) {
  // Never below 1, so the connect call gets a positive timeout even when the deadline has passed:
  // 2.5 s left gives 2500, while 0.2 s too late would give -200 and is raised to 1.
  return static_cast<int>(std::max(1.0, (deadline - monotonic_seconds()) * 1000));
}

}  // namespace

double monotonic_seconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Outcome<std::unique_ptr<PrintDestination>> PrintDestination::find(double deadline) {
  std::unique_ptr<PrintDestination> found(new PrintDestination(deadline));
  // The object is on the heap, so its address holds when the pointer is returned; the timeout
  // callback set below keeps that address.
  PrintDestination& d = *found;
  const std::string server = cupsServer();
  d.http_.reset(httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             milliseconds_until(deadline), nullptr));
  if (d.http_ == nullptr)
    return d.failure("no print server answers at " + server + " (" + last_cups_error() + ")");
  // Every wait for the server is cut short at the deadline.
  httpSetTimeout(d.http_.get(), 1.0, &PrintDestination::still_in_time, &d);
  d.dest_ = {cupsGetNamedDest(d.http_.get(), nullptr, nullptr), free_destination};
  if (d.dest_ == nullptr) return d.failure(last_cups_error());
  d.info_.reset(cupsCopyDestInfo(d.http_.get(), d.dest_.get()));
  if (d.info_ == nullptr)
    return d.failure("the print server sent nothing about " + std::string(d.dest_->name) + " (" +
                     last_cups_error() + ")");
  return found;
}

int PrintDestination::still_in_time(http_t*, void* destination) {
  // CUPS asks this when a wait has lasted the interval set in find, one second: 1 waits on, 0
  // gives up. A wait can thus overrun the deadline by about that interval.
  return monotonic_seconds() < static_cast<PrintDestination*>(destination)->deadline_ ? 1 : 0;
}

Failure PrintDestination::failure(std::string_view what) const {
  // Past the deadline the library's error is likely just the wait cut short, so the plain reason
  // replaces `what`.
  if (monotonic_seconds() >= deadline_) return {"the print server did not answer in time"};
  return {std::string(what)};
}

bool PrintDestination::is_raw_queue() const {
  const char* model = cupsGetOption("printer-make-and-model", dest_->num_options, dest_->options);
  return model != nullptr && std::string_view(model) == "Local Raw Printer";
}

bool PrintDestination::default_media(double& width, double& height) {
  cups_size_t size;
  if (!cupsGetDestMediaDefault(http_.get(), dest_.get(), info_.get(), 0, &size) ||
      size.width <= 0 || size.length <= 0)
    return false;
  // An inch is 2540 of these units and 72 points, so an A4 width of 21000 gives about 595.3.
  width = size.width * 72.0 / 2540.0;  // hundredths of a millimetre
  height = size.length * 72.0 / 2540.0;
  return true;
}

Outcome<Done> PrintDestination::send(std::string_view document, DocumentFormat format,
                                     const std::string& title) {
  int job_id = 0;
  // IPP statuses up to this one are all forms of success, some with a remark.
  if (cupsCreateDestJob(http_.get(), dest_.get(), info_.get(), &job_id, title.c_str(), 0,
                        nullptr) > IPP_STATUS_OK_CONFLICTING)
    return failure(std::string(dest_->name) + " did not take the job (" + last_cups_error() + ")");
  const char* mime_type = format == DocumentFormat::raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
  if (cupsStartDestDocument(http_.get(), dest_.get(), info_.get(), job_id, title.c_str(),
                            mime_type, 0, nullptr, 1) != HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(http_.get(), document.data(), document.size()) !=
          HTTP_STATUS_CONTINUE) {
    // The open request is ended before the cancel goes out on the same connection.
    cupsFinishDestDocument(http_.get(), dest_.get(), info_.get());
    cupsCancelDestJob(http_.get(), dest_.get(), job_id);
    return failure("the job could not be sent to " + std::string(dest_->name) + " (" +
                   last_cups_error() + ")");
  }
  // The server's verdict on the document comes only with this call, after all bytes are written.
  if (cupsFinishDestDocument(http_.get(), dest_.get(), info_.get()) > IPP_STATUS_OK_CONFLICTING)
    return failure(std::string(dest_->name) + " refused the job (" + last_cups_error() + ")");
  return Done{};
}

}  // namespace purlin
