#pragma once

#include <string>
#include <vector>

#include "support/program_run.h"

/// A print server of the tests' own: a private cupsd with its own configuration, spool and Unix
/// socket in a temporary folder, which keeps every job's document. It serves three queues:
/// "raw" (no driver), "office" (a driver queue taking PDF, US Letter by default) and "closed"
/// (a driver queue that rejects jobs). It is stopped, and its folder removed, with the object.
namespace purlin::testing {

struct PrintedJob {
  int id;
  std::string queue;
  std::string title;
  std::string document;  // the bytes the queue received
  int state;             // its ipp_jstate_t: 7 canceled, 9 completed
};

class PrintServer {
 public:
  PrintServer();
  ~PrintServer();
  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;

  /// The value of CUPS_SERVER that reaches this server.
  const std::string& socket_path() const { return socket_; }
  /// The environment a program needs to print here, with `queue` as its destination.
  std::vector<std::pair<std::string, std::string>> environment(const std::string& queue) const;
  /// Every job received since the job with id `after`, oldest first.
  std::vector<PrintedJob> jobs_after(int after) const;
  /// The id of the newest job, 0 before the first.
  int last_job_id() const;
  /// The folder where a test may keep files of its own.
  std::string scratch(const std::string& name) const { return dir_.file(name); }

 private:
  void write_configuration() const;
  void wait_until_listening() const;
  void add_queues() const;

  TempDir dir_;
  std::string socket_;
  int daemon_ = -1;
};

/// Runs `argv` to its end with `environment` added; its standard output, or throws.
std::string output_of(const std::vector<std::string>& argv,
                      const std::vector<std::pair<std::string, std::string>>& environment = {});

}  // namespace purlin::testing
