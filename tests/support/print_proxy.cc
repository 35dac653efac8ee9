/*
 * Relays bytes between clients and an upstream server, both on Unix sockets, and commits one
 * configured fault on the way. An acceptor thread gives each connection a relay thread, which
 * feeds the client's bytes one by one through a tracker that finds where requests begin and end
 * and which IPP operation they carry. From that the relay decides whether to pass bytes on, hold
 * them back, answer by itself or close. Request and operation counts are shared by the relays, so
 * a fault can name a request across connections. One byte in the stop pipe, never read, wakes
 * every thread when the proxy is destroyed.
 */
#include "support/print_proxy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <stdexcept>

namespace purlin::testing {
namespace {

// Returns a connected descriptor that the caller must close, or -1 with nothing left open.
int connect_to(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the field holds; the zeroed struct supplies the terminator.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an
// error instead of a SIGPIPE that would end the test program; the error just stops the sending and
// the caller is not told.
void send_all(int fd, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

/// Waits `seconds`, or less when `stop` becomes readable; true when it did.
bool stopped_while_waiting(int stop, double seconds) {
  pollfd stopping{stop, POLLIN, 0};
  // poll counts whole milliseconds: 0.25 seconds becomes 250, and anything below 0.001 becomes 0,
  // which returns at once.
  return poll(&stopping, 1, static_cast<int>(seconds * 1000)) > 0;
}

/// Follows the requests a client sends on one connection: where each begins and ends, and the
/// IPP operation of each, read from the first bytes of its body.
class RequestTracker {
 public:
  struct Step {
    bool begins = false;          // the byte begins a request
    std::optional<int> operation; // known with this byte
    bool ends = false;            // the byte ends the request
  };

  // Works on single bytes and keeps its state between calls, so it does not matter how recv splits
  // or joins requests. The byte that leaves idle is also the first header byte, hence the switch
  // after the idle check.
  Step take(char c) {
    Step step;
    if (state_ == State::idle) {
      state_ = State::headers;
      headers_.clear();
      body_start_.clear();
      step.begins = true;
    }
    switch (state_) {
      case State::headers:
        headers_ += c;
        if (headers_.ends_with("\r\n\r\n")) start_body(step);
        break;
      case State::sized_body:
        // Runs before the count reaches zero, so a body of exactly four bytes reports its
        // operation and its end in the same step.
        body_byte(c, step);
        if (--left_ == 0) finish(step);
        break;
      case State::chunk_size:
        line_ += c;
        if (line_.ends_with("\r\n")) {
          // The size line is hexadecimal: "1000" gives 4096 bytes of data. stoul stops at the
          // carriage return, and a size of 0 announces the end of the body.
          left_ = std::stoul(line_, nullptr, 16);
          line_.clear();
          state_ = left_ == 0 ? State::last_chunk_end : State::chunk_data;
        }
        break;
      case State::chunk_data:
        body_byte(c, step);
        if (--left_ == 0) state_ = State::chunk_end;
        break;
      // Takes the line break that follows the chunk's data, which would otherwise be read as the
      // start of the next size line.
      case State::chunk_end:
        line_ += c;
        if (line_ == "\r\n") {
          line_.clear();
          state_ = State::chunk_size;
        }
        break;
      case State::last_chunk_end:
        line_ += c;
        if (line_.ends_with("\r\n")) {
          line_.clear();
          finish(step);
        }
        break;
      case State::idle:
        break;
    }
    return step;
  }

 private:
  enum class State { idle, headers, sized_body, chunk_size, chunk_data, chunk_end, last_chunk_end };

  // Chooses how the end of the body will be found. Header names are case-insensitive in HTTP, so
  // the search runs on a lowercase copy; chunked encoding is looked for first and wins over a
  // length.
  void start_body(Step& step) {
    std::string lower;
    for (char h : headers_) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(h)));
    if (lower.find("transfer-encoding: chunked") != std::string::npos) {
      state_ = State::chunk_size;
      return;
    }
    std::size_t length = lower.find("content-length:");
    // 15 is the length of "content-length:", and stoul skips the space after it. Without the
    // header the body counts as empty, and the request ends with the last byte of its headers.
    left_ = length == std::string::npos ? 0 : std::stoul(lower.substr(length + 15));
    state_ = State::sized_body;
    if (left_ == 0) finish(step);
  }

  void body_byte(char c, Step& step) {
    if (body_start_.size() >= 4) return;
    body_start_ += c;
    // An IPP body opens with two version bytes, then the operation with its high byte first: 00 0B
    // gives 0x000B. This is set on the fourth body byte only, so the relay sees the operation once
    // per request.
    if (body_start_.size() == 4)
      step.operation = static_cast<unsigned char>(body_start_[2]) << 8 | static_cast<unsigned char>(body_start_[3]);
  }

  void finish(Step& step) {
    step.ends = true;
    state_ = State::idle;
  }

  State state_ = State::idle;
  // `line_` serves three states in turn, the chunk sizes and both kinds of chunk end; each must
  // leave it empty for the next.
  std::string headers_, body_start_, line_;
  // Bytes still to come in the sized body or in the current chunk.
  std::size_t left_ = 0;
};

/// An HTTP answer of `status` without a body.
std::string bare_answer(int status) {
  // A status not in the list keeps its number but gets the last phrase, so 503 reads "503 Internal
  // Server Error".
  const char* reason = status == 100   ? "Continue"
                       : status == 401 ? "Unauthorized"
                       : status == 403 ? "Forbidden"
                       : status == 404 ? "Not Found"
                       : status == 413 ? "Request Entity Too Large"
                       : status == 426 ? "Upgrade Required"
                                       : "Internal Server Error";
  // 100 is an interim answer, with the final one following on the same connection, so it carries
  // no length. The others state a length of 0, which tells the client not to wait for a body.
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         (status == 100 ? "\r\n\r\n" : "\r\nContent-Length: 0\r\n\r\n");
}

/// The answer the fault gives to the request whose body began `request_start`.
std::string answer_of(const ProxyFault& fault, const std::string& request_start) {
  if (fault.http_status != 200) return bare_answer(fault.http_status);
  std::string ipp = {2, 0, static_cast<char>(fault.answer_status >> 8), static_cast<char>(fault.answer_status)};
  ipp += request_start.size() >= 8 ? request_start.substr(4, 4) : std::string(4, '\0');
  // Appends one IPP attribute: tag, two-byte name length, name, two-byte value length, value. For
  // "job-id" the name length is 00 06.
  auto attribute = [&](char tag, const std::string& name, const std::string& value) {
    ipp += tag;
    ipp += static_cast<char>(name.size() >> 8);
    ipp += static_cast<char>(name.size());
    ipp += name;
    ipp += static_cast<char>(value.size() >> 8);
    ipp += static_cast<char>(value.size());
    ipp += value;
  };
  // IPP integers are four bytes, highest first: 258 becomes 00 00 01 02.
  auto four_bytes = [](int value) {
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
  };
  // Group tags divide the attributes that follow them: 1 operation, 4 printer, 2 job, and 3 ends
  // the message. IPP wants the charset and then the language first in the operation group.
  ipp += '\x01';
  attribute('\x47', "attributes-charset", "utf-8");
  attribute('\x48', "attributes-natural-language", "en");
  if (fault.status_message) attribute('\x41', "status-message", *fault.status_message);
  if (!fault.printer.empty()) {
    ipp += '\x04';
    for (const ProxyFault::Attribute& a : fault.printer) attribute(a.tag, a.name, a.value);
  }
  ipp += '\x02';
  if (fault.job_id >= 0) attribute('\x21', "job-id", four_bytes(fault.job_id));
  if (fault.job_state != 0) attribute('\x23', "job-state", four_bytes(fault.job_state));
  if (!fault.job_state_reason.empty()) attribute('\x44', "job-state-reasons", fault.job_state_reason);
  if (fault.documents >= 0) attribute('\x21', "number-of-documents", four_bytes(fault.documents));
  if (fault.k_octets >= 0) attribute('\x21', "job-k-octets", four_bytes(fault.k_octets));
  ipp += '\x03';
  return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
         std::to_string(ipp.size()) + "\r\n\r\n" + ipp;
}

}  // namespace

PrintProxy::PrintProxy(std::string upstream, std::string own_socket, ProxyFault fault)
    : upstream_(std::move(upstream)), own_socket_(std::move(own_socket)), fault_(fault) {
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A socket file left behind at this path would make bind fail.
  unlink(own_socket_.c_str());
  own_socket_.copy(address.sun_path, sizeof address.sun_path - 1);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 || pipe2(stop_, O_CLOEXEC) != 0)
    throw std::runtime_error("the proxy cannot listen");
  // Started last, because the thread uses `listener_` and `stop_` at once.
  acceptor_ = std::thread([this] { accept_connections(); });
}

PrintProxy::~PrintProxy() {
  (void)!write(stop_[1], "x", 1);
  // The acceptor is joined first: it alone adds to `relays_`, so the list can no longer change
  // while the loop below walks it. The descriptors stay open until no thread can be polling them.
  acceptor_.join();
  for (std::thread& relay : relays_) relay.join();
  close(listener_);
  close(stop_[0]);
  close(stop_[1]);
  unlink(own_socket_.c_str());
}

void PrintProxy::accept_connections() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    // Waits without limit; an interrupted poll comes back negative and is simply tried again.
    if (poll(fds, 2, -1) <= 0) continue;
    if (fds[1].revents != 0) return;
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    // The relay takes over `client` and closes it. Finished threads stay in the list until the
    // destructor joins them.
    if (client >= 0) relays_.emplace_back([this, client] { relay(client); });
  }
}

// Returns the count with this request included, so the first is 1, as `from_occurrence` expects.
// The lock is needed because relays on several connections count at the same time.
int PrintProxy::count_occurrence(int operation) {
  std::lock_guard<std::mutex> hold(occurrences_lock_);
  return ++occurrences_[operation];
}

void PrintProxy::relay(int client) {
  using Kind = ProxyFault::Kind;
  int server = connect_to(upstream_);
  RequestTracker tracker;
  std::string request_start, held;
  bool failing = false;           // the current request is answered here, not passed on
  bool withheld = false;          // the current request is taken whole and never answered
  bool close_after_answer = false;
  bool first_answer = true;
  bool slow_answers = fault_.operation == 0;  // trickled or delayed: all, or from `operation` on
  std::size_t bytes_in_operation = 0;
  int operation = -1;  // of the current request, once known
  int occurrence = 0;  // of the current request among those of its operation
  // Without an upstream connection the loop never runs, and the client is closed straight away.
  for (bool open = server >= 0; open;) {
    pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    // Five seconds without a byte from either side ends the connection, as does the stop pipe.
    if (poll(fds, 3, 5000) <= 0 || fds[2].revents != 0) break;
    char buffer[4096];
    if (fds[0].revents != 0) {
      ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      std::string forward;
      for (ssize_t i = 0; i < n && open; ++i) {
        RequestTracker::Step step = tracker.take(buffer[i]);
        if (step.begins) {
          int number = ++requests_;
          request_start.clear();
          held.clear();
          failing = false;
          operation = -1;
          bytes_in_operation = 0;
          // Taken whole, then never answered: the client is not still writing when it closes.
          withheld = (fault_.kind == Kind::close_at_request || fault_.kind == Kind::garbage_answer) &&
                     number == fault_.request;
        }
        if (request_start.size() < 64) request_start += buffer[i];
        if (step.operation) operation = *step.operation;
        const bool answers_itself = fault_.kind == Kind::fail_operation || fault_.kind == Kind::continue_then_refuse ||
                                    fault_.kind == Kind::continue_then_close;
        // Until the fourth body byte shows the operation, the bytes are kept in `held`: once sent
        // to the server they could not be taken back.
        const bool deciding = answers_itself && operation < 0;
        if (step.operation && operation == fault_.operation) occurrence = count_occurrence(operation);
        // With `from_occurrence` 2 and `to_occurrence` 3 the second and third requests are hit;
        // with `to_occurrence` 0, the second and every later one.
        const bool applies = operation == fault_.operation && occurrence >= fault_.from_occurrence &&
                             (fault_.to_occurrence == 0 || occurrence <= fault_.to_occurrence);
        if (step.operation && answers_itself && applies) failing = true;
        if (step.operation && fault_.kind == Kind::continue_then_refuse && applies)
          send_all(client, bare_answer(100) + bare_answer(fault_.http_status));
        if (step.operation && fault_.kind == Kind::continue_then_close && applies) {
          // Shut before the client may go on: its next write fails, whenever the close comes.
          shutdown(client, SHUT_RD);
          send_all(client, bare_answer(100));
          open = false;
          break;
        }
        if (deciding || failing || withheld) {
          held += buffer[i];
        } else {
          // Releases the headers and first body bytes held while deciding, ahead of the current
          // byte, so the server gets them in order.
          forward += held;
          held.clear();
          forward += buffer[i];
        }
        if (applies) slow_answers = true;
        if (applies) {
          // Counting starts with the byte that reveals the operation, the fourth of the body. A
          // cut at 100 therefore passes on the body up to its 103rd byte.
          ++bytes_in_operation;
          if (fault_.kind == Kind::stall_in_operation && bytes_in_operation >= fault_.bytes) {
            forward.pop_back();  // the server waits for the rest, which never comes
            continue;
          }
          if (fault_.kind == Kind::cut_in_operation && bytes_in_operation == fault_.bytes) {
            // Clearing `open` skips the usual send below, so what has been gathered goes out here.
            send_all(server, forward);
            open = false;
            break;
          }
        }
        if (step.ends && withheld) {
          if (fault_.kind == Kind::garbage_answer) send_all(client, "this is not a print server\r\n\r\n");
          open = false;
          break;
        }
        if (step.ends) {
          std::size_t body = request_start.find("\r\n\r\n");
          if (failing && fault_.kind == Kind::fail_operation) send_all(client, answer_of(fault_, body == std::string::npos ? "" : request_start.substr(body + 4)));
          if (fault_.kind == Kind::close_after_answer && applies) close_after_answer = true;
          failing = false;
        }
      }
      if (open) send_all(server, forward);
    }
    if (open && fds[1].revents != 0) {
      ssize_t n = recv(server, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      if (fault_.kind == Kind::delay_first_answer && first_answer && slow_answers &&
          stopped_while_waiting(stop_[0], fault_.seconds))
        break;
      // Answers passed before the chosen operation do not use up the delay; only one that arrives
      // once `slow_answers` is set does.
      first_answer = first_answer && !slow_answers;
      if (fault_.kind == Kind::trickle && slow_answers) {
        for (ssize_t i = 0; i < n && open; ++i) {
          send_all(client, std::string(1, buffer[i]));
          open = !stopped_while_waiting(stop_[0], fault_.seconds);
        }
      } else {
        send_all(client, std::string(buffer, static_cast<std::size_t>(n)));
      }
      if (close_after_answer) {
        // An answer may arrive in several reads, so the rest is passed on until the server has
        // been quiet for 100 milliseconds or closes.
        pollfd more{server, POLLIN, 0};
        while (poll(&more, 1, 100) > 0 && (n = recv(server, buffer, sizeof buffer, 0)) > 0)
          send_all(client, std::string(buffer, static_cast<std::size_t>(n)));
        open = false;
      }
    }
  }
  close(client);
  if (server >= 0) close(server);
}

}  // namespace purlin::testing
