#include "print_server/server_trouble.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "runtime/monotonic_clock.h"

namespace purlin {
namespace {

/// The destination the environment names, read as the print system reads it, which looks for
/// it first: LPDEST when set, even empty, else PRINTER unless it is "lp".
const char* destination_named_by_environment() {
  if (const char* lpdest = std::getenv("LPDEST")) return lpdest;
  const char* printer = std::getenv("PRINTER");
  return printer != nullptr && std::string_view(printer) != "lp" ? printer : nullptr;
}

/// The system's own word for a connection to `address` that fails, within `deadline`.
int connect_error(const http_addr_t& address, double deadline) {
  int fd = ::socket(httpAddrFamily(const_cast<http_addr_t*>(&address)),
                    SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  int error = ::connect(fd, &address.addr, static_cast<socklen_t>(httpAddrLength(&address))) == 0 ? 0 : errno;
  if (error == EINPROGRESS) {
    pollfd connecting{fd, POLLOUT, 0};
    socklen_t length = sizeof error;
    if (::poll(&connecting, 1, milliseconds_until(deadline)) != 1)
      error = ETIMEDOUT;
    else  // SO_ERROR of a socket of our own, into a buffer of its size: this cannot fail
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
  }
  ::close(fd);
  return error;
}

}  // namespace

std::string last_cups_error() {
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : ippErrorString(cupsLastError());
}

std::optional<std::string> broken_exchange(http_t* http) {
  if (httpGetStatus(http) == HTTP_STATUS_OK || httpGetStatus(http) == HTTP_STATUS_CONTINUE)
    return std::nullopt;
  const int error = httpError(http);
  if (error != 0 && error != ENOENT) return std::string(std::strerror(error));
  return std::string(httpGetStatus(http) == HTTP_STATUS_ERROR ? "no answer it could read"
                                                              : httpStatus(httpGetStatus(http)));
}

std::string why_no_destination(http_t* http) {
  const std::string library_says = last_cups_error();
  const char* name = destination_named_by_environment();
  if (name == nullptr || *name == '\0') return library_says;  // nothing to ask the server about
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", name);
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  std::unique_ptr<ipp_t, decltype(&ippDelete)> answer(cupsDoRequest(http, request, "/"),
                                                      ippDelete);
  if (answer == nullptr)
    return "the print server stopped answering when asked about " + std::string(name) + " (" +
           broken_exchange(http).value_or(last_cups_error()) + ")";
  const ipp_status_t status = ippGetStatusCode(answer.get());
  if (status == IPP_STATUS_ERROR_NOT_FOUND) return library_says;
  if (status <= IPP_STATUS_OK_CONFLICTING)
    return "the print server did not describe " + std::string(name) + " when the print system asked";
  return "the print server could not say what " + std::string(name) + " is (" +
         ippErrorString(status) + ")";
}

std::string why_unreachable(const std::string& server, double deadline) {
  const std::string port = std::to_string(ippPort());
  std::unique_ptr<http_addrlist_t, decltype(&httpAddrFreeList)> addresses(
      httpAddrGetList(server.c_str(), AF_UNSPEC, port.c_str()), httpAddrFreeList);
  if (addresses == nullptr) return "no such host";
  if (int error = connect_error(addresses->addr, deadline); error != 0) return std::strerror(error);
  return last_cups_error();  // connected this time: the library's own reason, such as encryption
}

}  // namespace purlin
