#pragma once

#include <cups/cups.h>

#include <optional>
#include <string>

/// Why an exchange with the print server went wrong, in words that name what happened: the
/// print system's library gives a last message that is often stale or unrelated ("Host is
/// down" for every failed connection, "LPDEST ... does not exist" for a server that failed).
namespace purlin {

/// What the library said of the last request, in a form fit for the user.
std::string last_cups_error();

/// Why an exchange on `http` failed, when it failed below the print protocol: the connection
/// closed, broke, or carried something that is not an answer. Nothing when the server
/// answered, if only to say no.
std::optional<std::string> broken_exchange(http_t* http);

/// Why the print system found no destination: the library's words when the server said it has
/// none of that name, else what the server said when asked about it itself.
std::string why_no_destination(http_t* http);

/// Why the library could not connect to `server`, found by trying it once more, before
/// `deadline`.
std::string why_unreachable(const std::string& server, double deadline);

}  // namespace purlin
