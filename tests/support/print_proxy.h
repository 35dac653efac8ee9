#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// A print server that misbehaves on cue: a proxy on a Unix socket of its own in front of the
/// tests' private cupsd, passing every exchange through until its fault, which it then commits.
namespace purlin::testing {

/// IPP operations, as a fault names them.
inline constexpr int create_job = 0x0005;
inline constexpr int send_document = 0x0006;
inline constexpr int get_job_attributes = 0x0009;
inline constexpr int get_printer_attributes = 0x000B;

struct ProxyFault {
  enum class Kind {
    none,
    close_at_request,   // take request number `request` whole, then close without an answer
    garbage_answer,     // answer request number `request` with bytes that are no HTTP
    fail_operation,     // answer requests of `operation` itself: `answer_status`, `answer_job`
    close_after_answer, // close once the answer to `operation` has been passed on
    cut_in_operation,   // close after `bytes` bytes of the request of `operation`
    stall_in_operation, // pass on `bytes` bytes of the request of `operation`, then nothing more
    trickle,            // pass answers on a byte every `seconds` (from `operation` on, if set)
    delay_first_answer, // hold the first answer (to `operation`, if set) for `seconds`
    continue_then_refuse, // say 100 Continue to requests of `operation`, then `http_status` at
                          // once, and take the rest of them unanswered
    continue_then_close,  // say 100 Continue to requests of `operation`, having stopped reading
                          // the connection, and close it: their documents meet a closed pipe
  };
  Kind kind = Kind::none;
  int request = 1;
  int operation = 0;
  int from_occurrence = 1;  // the first request of `operation` the fault applies to
  int to_occurrence = 0;    // the last one (0: every one after the first)
  int answer_status = 0x0500;  // server-error-internal-error
  /// Job attributes the answer carries: job-state (0: none), job-state-reasons (empty: none),
  /// number-of-documents and job-k-octets (negative: none).
  int job_state = 0;
  std::string job_state_reason;
  int documents = -1;
  int k_octets = -1;
  std::size_t bytes = 0;
  double seconds = 0;
  /// The HTTP status of the answer; any but 200 comes without a body.
  int http_status = 200;
  /// The answer's status-message (none when unset), job-id (negative: none), and printer
  /// attributes (none when empty), as a server describing a queue gives them.
  std::optional<std::string> status_message;
  int job_id = -1;
  struct Attribute {
    char tag;  // 0x45 uri, 0x41 text, 0x42 name, 0x44 keyword
    std::string name, value;
  };
  std::vector<Attribute> printer;
};

class PrintProxy {
 public:
  PrintProxy(std::string upstream, std::string own_socket, ProxyFault fault);
  ~PrintProxy();
  PrintProxy(const PrintProxy&) = delete;
  PrintProxy& operator=(const PrintProxy&) = delete;

  /// The value of CUPS_SERVER that reaches the proxy.
  const std::string& socket_path() const { return own_socket_; }

 private:
  void accept_connections();
  void relay(int client);

  std::string upstream_;
  std::string own_socket_;
  ProxyFault fault_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<int> requests_{0};  // over every connection, in order
  int count_occurrence(int operation);
  std::mutex occurrences_lock_;
  std::map<int, int> occurrences_;  // requests of each operation so far, over every connection
  std::thread acceptor_;
  std::vector<std::thread> relays_;
};

}  // namespace purlin::testing
