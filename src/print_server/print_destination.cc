/*
 * Delivers one document to the default CUPS queue and makes sure the server holds all of it. After
 * the search has set up connection, destination and description, a send runs in stages: create the
 * job, upload the document, ask the server what it stored, and cancel the job if either of the
 * last two fails, unless the server ended it itself. The waits on the main connection end at the
 * deadline or when the caller's flag is set; the cancel has its own connection and its own time.
 * Failures of the connection are told apart from refusals by the server, so that the reason given
 * fits.
 */
#include "print_server/print_destination.h"

#include <algorithm>
#include <optional>

#include "print_server/server_trouble.h"
#include "runtime/printable.h"
#include "runtime/monotonic_clock.h"

namespace purlin {
namespace {

// cupsFreeDests takes an array with its length; a single destination is an array of one.
void free_destination(cups_dest_t* dest) { cupsFreeDests(1, dest); }

/// How long the cancel of a job sent in part may take, past the delivery's own bound: the
/// delivering process is given a moment more than that (see delivery_process).
constexpr double cancel_seconds = 0.4;

// Timeout callback for the cancel's connection. It looks at that deadline alone, not at
// `given_up_`, so a delivery that was given up can still cancel its job.
int before_deadline(http_t*, void* deadline) {
  return monotonic_seconds() < *static_cast<const double*>(deadline) ? 1 : 0;
}

}  // namespace

Outcome<std::unique_ptr<PrintDestination>> PrintDestination::find(double deadline,
                                                                  const volatile sig_atomic_t* given_up) {
  // The constructor is private, so std::make_unique could not call it. The heap also keeps the
  // address steady for the timeout callback, which holds it after the pointer is returned.
  std::unique_ptr<PrintDestination> found(new PrintDestination(deadline, given_up));
  PrintDestination& d = *found;
  const std::string server = cupsServer();
  d.http_.reset(httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             milliseconds_until(deadline), nullptr));
  if (d.http_ == nullptr)
    return d.failure("no print server answers at " + printable(server) + " (" + why_unreachable(server, deadline) + ")");
  // Every wait for the server is cut short at the deadline.
  httpSetTimeout(d.http_.get(), 0.1, &PrintDestination::still_in_time, &d);
  d.dest_ = {cupsGetNamedDest(d.http_.get(), nullptr, nullptr), free_destination};
  if (d.dest_ == nullptr) {
    // A null destination can mean a broken connection as well as no default queue, so the
    // connection is asked about first.
    if (std::optional<std::string> broken = broken_exchange(d.http_.get()))
      return d.failure("the print server at " + printable(server) +
                       " stopped answering while the destination was looked up (" + *broken + ")");
    return d.failure(why_no_destination(d.http_.get()));
  }
  d.info_.reset(cupsCopyDestInfo(d.http_.get(), d.dest_.get()));
  if (d.info_ == nullptr) {
    // The same order as above: a broken exchange explains the missing description better than
    // anything known about the queue.
    if (std::optional<std::string> broken = broken_exchange(d.http_.get()))
      return d.failure("the print server stopped answering when asked about " +
                       std::string(d.dest_->name) + " (" + *broken + ")");
    // The library gives up on a queue without an address, and its last words are then stale.
    if (!d.has_address())
      return d.failure("the print server gave no address for " + std::string(d.dest_->name));
    return d.failure("the print server could not describe " + std::string(d.dest_->name) + " (" +
                     last_cups_error() + ")");
  }
  return found;
}

int PrintDestination::still_in_time(http_t*, void* destination) {
  const PrintDestination& d = *static_cast<PrintDestination*>(destination);
  // The flag is read anew on each call, about every 0.1 s of waiting, so setting it ends a wait
  // soon, well before the deadline. Without a flag only the deadline counts.
  if (d.given_up_ != nullptr && *d.given_up_ != 0) return 0;
  return monotonic_seconds() < d.deadline_ ? 1 : 0;
}

Failure PrintDestination::failure(std::string_view what) const {
  // Only the deadline changes the wording; a delivery given up earlier keeps the reason in `what`.
  if (monotonic_seconds() >= deadline_) return {"the print server did not answer in time"};
  return {std::string(what)};
}

bool PrintDestination::has_address() const {
  for (const char* option : {"printer-uri-supported", "device-uri"})
    if (cupsGetOption(option, dest_->num_options, dest_->options) != nullptr) return true;
  return false;
}

bool PrintDestination::is_raw_queue() const {
  const char* model = cupsGetOption("printer-make-and-model", dest_->num_options, dest_->options);
  // A queue that names no model counts as one with a driver, and so gets PDF by default.
  return model != nullptr && std::string_view(model) == "Local Raw Printer";
}

bool PrintDestination::default_media(double& width, double& height) {
  cups_size_t size;
  if (!cupsGetDestMediaDefault(http_.get(), dest_.get(), info_.get(), 0, &size) ||
      size.width <= 0 || size.length <= 0)
    return false;
  // An inch is 2540 of these units and 72 points: a Letter sheet of 21590 by 27940 gives 612 by
  // 792. On false neither size has been written, and callers rely on that to keep their own.
  width = size.width * 72.0 / 2540.0;  // hundredths of a millimetre
  height = size.length * 72.0 / 2540.0;
  return true;
}

Outcome<Done> PrintDestination::send(std::string_view document, DocumentFormat format,
                                     const std::string& title,
                                     const std::function<void(std::string_view words)>& cancelled) {
  const std::string queue = dest_->name;
  int job_id = 0;
  const bool refused = cupsCreateDestJob(http_.get(), dest_.get(), info_.get(), &job_id,
                                         title.c_str(), 0, nullptr) > IPP_STATUS_OK_CONFLICTING;
  // `job_id` starts at 0, so a 0 here means no id was given even if the status was a success. No
  // cancel is tried on this path, as there is no id to cancel by.
  if (refused || job_id == 0) {
    if (std::optional<std::string> broken = broken_exchange(http_.get()))
      return failure("the print server stopped answering when the job was made (" + *broken + ")");
    if (refused) return failure(queue + " did not take the job (" + last_cups_error() + ")");
    // A job the server says it made, and names by no id, cannot be sent: its "successful-ok"
    // is no reason.
    return failure(queue + " did not take the job (the print server gave it no job id)");
  }
  Outcome<Done> sent = upload(job_id, document, format, title);
  // Stays false when the upload fails, since the server is then not asked; the job made above is
  // cancelled in that case.
  bool ended_by_the_server = false;
  // An upload that seemed to succeed is not yet Done: the server's own account of the job decides.
  if (sent) sent = confirm_whole(job_id, document.size(), ended_by_the_server);
  // Nothing half-sent, or not held whole, stays queued: a job the server ended itself is gone.
  if (!sent && !ended_by_the_server) cancelled(cancel_part_sent(job_id));
  // Still the first reason: how the cancel went is told only through `cancelled` and never
  // replaces it.
  return sent;
}

// The bound runs from the later of now and the delivery's deadline: with 3 s left the cancel may
// take 3.4 s, with the deadline 2 s past it still has 0.4 s. Every outcome comes back as words,
// since the delivery has already failed.
std::string PrintDestination::cancel_part_sent(int job_id) const {
  // A fresh connection: the one the job went on may have broken, or stand mid-request.
  const double deadline = std::max(monotonic_seconds(), deadline_) + cancel_seconds;
  const std::string server = cupsServer();
  const std::string job = "job " + std::to_string(job_id);
  std::unique_ptr<http_t, decltype(&httpClose)> http(
      httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                   milliseconds_until(deadline), nullptr),
      httpClose);
  if (http == nullptr) return job + " could not be cancelled at the print server (it did not answer)";
  // The callback keeps a pointer to the local `deadline`, which outlives the connection because it
  // is declared before it. The cast only fits the void* parameter; the callback reads the value as
  // const.
  httpSetTimeout(http.get(), 0.1, &before_deadline, const_cast<double*>(&deadline));
  if (cupsCancelDestJob(http.get(), dest_.get(), job_id) <= IPP_STATUS_OK_CONFLICTING)
    return job + " was cancelled at the print server";
  // Checked ahead of the library's error, which after a wait cut short would say less.
  if (monotonic_seconds() >= deadline) return job + " could not be cancelled at the print server (it did not answer in time)";
  return job + " could not be cancelled at the print server (" +
         broken_exchange(http.get()).value_or(last_cups_error()) + ")";
}

Outcome<Done> PrintDestination::upload(int job_id, std::string_view document, DocumentFormat format,
                                       const std::string& title) {
  const std::string queue = dest_->name;
  const char* mime_type = format == DocumentFormat::raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
  // The && stops at the first failure, so no bytes are written unless the server agreed to take
  // the document. The 1 marks it as the job's last document.
  const bool sent =
      cupsStartDestDocument(http_.get(), dest_.get(), info_.get(), job_id, title.c_str(),
                            mime_type, 0, nullptr, 1) == HTTP_STATUS_CONTINUE &&
      cupsWriteRequestData(http_.get(), document.data(), document.size()) == HTTP_STATUS_CONTINUE;
  // Called even when the start or the write failed, to end the request; its status counts only if
  // the connection held.
  const ipp_status_t finished = cupsFinishDestDocument(http_.get(), dest_.get(), info_.get());
  std::optional<std::string> broken = broken_exchange(http_.get());
  // Trouble with the connection is reported before a refusal, because `finished` says little about
  // the queue when the exchange itself broke.
  if (!sent || broken)
    return failure("the connection to the print server broke during the upload to " + queue +
                   " (" + broken.value_or(last_cups_error()) + ")");
  if (finished > IPP_STATUS_OK_CONFLICTING)
    return failure(queue + " refused the job (" + last_cups_error() + ")");
  return Done{};
}

Outcome<Done> PrintDestination::confirm_whole(int job_id, std::size_t document_size,
                                              bool& ended_by_the_server) {
  const std::string queue = dest_->name;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  // The job is named by a printer URI together with its id; a destination without that option
  // falls back to the local server's address.
  const char* uri = cupsGetOption("printer-uri-supported", dest_->num_options, dest_->options);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               uri != nullptr ? uri : "ipp://localhost/");
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  // These are the four attributes what_is_not_held reads; a new check there needs its attribute
  // added here.
  static const char* const wanted[] = {"job-state", "job-state-reasons", "number-of-documents",
                                       "job-k-octets"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(wanted)), nullptr, wanted);
  // cupsDoRequest frees the request itself, so only the answer needs an owner.
  std::unique_ptr<ipp_t, decltype(&ippDelete)> job(cupsDoRequest(http_.get(), request, "/"), ippDelete);
  // No usable answer counts as a failure, although the job may be whole. `ended_by_the_server`
  // stays false, so send goes on to cancel it.
  if (job == nullptr || ippGetStatusCode(job.get()) > IPP_STATUS_OK_CONFLICTING)
    return failure("the print server did not say whether " + queue + " holds the whole job (" +
                   broken_exchange(http_.get()).value_or(last_cups_error()) + ")");
  std::optional<std::string> short_of_whole = what_is_not_held(job.get(), document_size);
  // This depends on the opening words what_is_not_held uses for a canceled or aborted job. If they
  // change there alone, send would try to cancel a job that is already gone.
  ended_by_the_server = short_of_whole && short_of_whole->starts_with("ended the job");
  if (short_of_whole) return failure("the print server " + *short_of_whole + " for " + queue);
  return Done{};
}

std::optional<std::string> PrintDestination::what_is_not_held(ipp_t* job, std::size_t document_size) {
  ipp_attribute_t* state = ippFindAttribute(job, "job-state", IPP_TAG_ENUM);
  // The final states are numbered canceled, aborted, completed, in that order, so this picks the
  // first two. A completed job goes on to the checks below.
  if (state != nullptr && ippGetInteger(state, 0) >= IPP_JSTATE_CANCELED &&
      ippGetInteger(state, 0) != IPP_JSTATE_COMPLETED)
    return "ended the job (" + std::string(ippEnumString("job-state", ippGetInteger(state, 0))) + ")";
  // Either sign is enough: the server is still receiving the job, or it counts no document in it.
  ipp_attribute_t* reasons = ippFindAttribute(job, "job-state-reasons", IPP_TAG_KEYWORD);
  ipp_attribute_t* documents = ippFindAttribute(job, "number-of-documents", IPP_TAG_INTEGER);
  if ((reasons != nullptr && ippContainsString(reasons, "job-incoming")) ||
      (documents != nullptr && ippGetInteger(documents, 0) < 1))
    return std::string("holds the job without its whole document");
  // Kilobytes, rounded up, as the server counts what it stored.
  ipp_attribute_t* size = ippFindAttribute(job, "job-k-octets", IPP_TAG_INTEGER);
  // 2500 bytes give 3523 / 1024 = 3, and exactly 2048 give 3071 / 1024 = 2.
  const std::size_t sent = (document_size + 1023) / 1024;
  // Only a smaller count is a lack; a server that counts more than was sent passes.
  if (size != nullptr && static_cast<std::size_t>(ippGetInteger(size, 0)) < sent)
    return "holds " + std::to_string(ippGetInteger(size, 0)) + " KB of the " + std::to_string(sent) +
           " KB sent";
  // An attribute the server left out is not held against the job, so an answer with none of the
  // four counts as whole.
  return std::nullopt;
}

}  // namespace purlin
