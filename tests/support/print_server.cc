/*
 * Runs a private cupsd as a child process and asks it about the jobs it received. The
 * constructor's steps depend on each other: folders, configuration, daemon, a wait until the
 * socket answers, and then the queues, which are added through that socket. Job details come from
 * the scheduler, while each document is read straight from the spool folder. The destructor stops
 * the daemon before its folder goes.
 */
#include "support/print_server.h"

#include <cups/cups.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/files.h"

namespace purlin::testing {
namespace {

void write_file(const std::string& path, const std::string& contents) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + path);
  std::fwrite(contents.data(), 1, contents.size(), out);
  std::fclose(out);
}

// Forks and runs `argv`, looked up on PATH. The variables are set in the child only, and a
// negative `out_fd` leaves standard output as it is. The caller must wait for the returned child.
pid_t start(const std::vector<std::string>& argv,
            const std::vector<std::pair<std::string, std::string>>& environment, int out_fd) {
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a test that dies
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    if (out_fd >= 0) dup2(out_fd, 1);
    std::vector<char*> args;
    // The pointers lead into the strings of `argv`, which stay alive until execvp replaces the
    // process; the list must end with a null pointer.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit leaves the buffers and exit handlers copied from the
    // test program alone, and 127 is the shell's status for a command not found.
    _exit(127);
  }
  return child;
}

}  // namespace

std::string output_of(const std::vector<std::string>& argv,
                      const std::vector<std::pair<std::string, std::string>>& environment) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  pid_t child = start(argv, environment, ends[1]);
  // While this process held the write end open, the read loop would never see the end of the
  // output.
  close(ends[1]);
  std::string out;
  char buffer[4096];
  // Reads to the end before waiting: a child that fills the pipe blocks until someone empties it,
  // and would never exit.
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A death by signal counts as failure too, and so does a program that could not be started,
  // through its status 127.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(argv[0] + " failed");
  return out;
}

PrintServer::PrintServer() : socket_(dir_.file("cups.sock")) {
  for (const char* folder : {"root", "spool", "spool/tmp", "cache", "state", "log"})
    std::filesystem::create_directories(dir_.file(folder));
  write_configuration();
  // -f keeps cupsd in the foreground, so `daemon_` remains the id of the server itself.
  daemon_ = start({"cupsd", "-f", "-c", dir_.file("root/cupsd.conf"), "-s",
                   dir_.file("root/cups-files.conf")},
                  {{"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}}, -1);
  wait_until_listening();
  add_queues();
}

PrintServer::~PrintServer() {
  if (daemon_ > 0) {
    kill(daemon_, SIGTERM);
    // Members are destroyed after this body, so the daemon has ended by the time `dir_` goes.
    waitpid(daemon_, nullptr, 0);
  }
}

void PrintServer::write_configuration() const {
  // The two Preserve lines keep finished jobs and their documents for `jobs_after`, and MaxJobs 0
  // sets no limit after which old ones would be dropped.
  write_file(dir_.file("root/cupsd.conf"),
             "Listen " + socket_ + "\n"
             "LogLevel warn\n"
             "PreserveJobFiles Yes\n"
             "PreserveJobHistory Yes\n"
             "MaxJobs 0\n"
             "Browsing No\n"
             "WebInterface No\n"
             "DefaultAuthType None\n"
             "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n");
  // FileDevice allows the file: address that `add_queues` gives its queues.
  std::string files = "ServerRoot " + dir_.file("root") + "\n"
                      "RequestRoot " + dir_.file("spool") + "\n"
                      "TempDir " + dir_.file("spool/tmp") + "\n"
                      "CacheDir " + dir_.file("cache") + "\n"
                      "StateDir " + dir_.file("state") + "\n"
                      "ErrorLog " + dir_.file("log/error_log") + "\n"
                      "AccessLog " + dir_.file("log/access_log") + "\n"
                      "PageLog " + dir_.file("log/page_log") + "\n"
                      "Printcap " + dir_.file("state/printcap") + "\n"
                      "FileDevice Yes\n";
  if (geteuid() != 0) {  // an ordinary user's daemon runs everything as that user
    files += "User " + std::to_string(geteuid()) + "\nGroup " + std::to_string(getegid()) + "\n";
  }
  write_file(dir_.file("root/cups-files.conf"), files);
}

// Tries to connect up to 200 times, 25 milliseconds apart, so about five seconds in all.
void PrintServer::wait_until_listening() const {
  for (int tries = 0; tries < 200; ++tries) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket_.copy(address.sun_path, sizeof address.sun_path - 1);
    bool listening = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (listening) return;
    int status;
    // With WNOHANG this returns 0 while the daemon runs. Its id means it has ended, and the error
    // log says more than a timeout would.
    if (waitpid(daemon_, &status, WNOHANG) == daemon_)
      throw std::runtime_error("cupsd ended at once: " + contents_of(dir_.file("log/error_log")));
    usleep(25000);
  }
  throw std::runtime_error("cupsd did not start listening");
}

void PrintServer::add_queues() const {
  // CUPS_SERVER directs the commands to this daemon rather than to the system's own.
  const std::vector<std::pair<std::string, std::string>> here = {
      {"CUPS_SERVER", socket_}, {"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}};
  output_of({"lpadmin", "-p", "raw", "-E", "-v", "file:///dev/null", "-m", "raw"}, here);
  for (const char* queue : {"office", "closed"})
    output_of({"lpadmin", "-p", queue, "-E", "-v", "file:///dev/null", "-P", PURLIN_OFFICE_PPD},
              here);
  // "closed" is set up exactly like "office"; only this call makes it refuse jobs.
  output_of({"cupsreject", "closed"}, here);
}

std::vector<std::pair<std::string, std::string>> PrintServer::environment(
    const std::string& queue) const {
  // A home of its own keeps a user's lpoptions out of the choice of the destination.
  return {{"CUPS_SERVER", socket_}, {"LPDEST", queue}, {"HOME", dir_.file("state")}};
}

std::vector<PrintedJob> PrintServer::jobs_after(int after) const {
  http_t* http = httpConnect2(socket_.c_str(), ippPort(), nullptr, AF_UNSPEC,
                              HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
  if (http == nullptr) throw std::runtime_error("cannot reach the test's print server");
  cups_job_t* jobs = nullptr;
  // The 0 asks for every user's jobs, and CUPS_WHICHJOBS_ALL includes the finished ones.
  int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  std::vector<PrintedJob> found;
  for (int i = 0; i < count; ++i) {
    if (jobs[i].id <= after) continue;
    char document[32];
    // cupsd names a spooled document by job and document number: job 7 gives "spool/d00007-001",
    // its first document.
    std::snprintf(document, sizeof document, "spool/d%05d-001", jobs[i].id);
    found.push_back({jobs[i].id, jobs[i].dest, jobs[i].title, contents_of(dir_.file(document)), jobs[i].state});
  }
  cupsFreeJobs(count, jobs);
  httpClose(http);
  // `last_job_id` relies on this order when it takes the last element.
  std::sort(found.begin(), found.end(),
            [](const PrintedJob& a, const PrintedJob& b) { return a.id < b.id; });
  return found;
}

int PrintServer::last_job_id() const {
  std::vector<PrintedJob> all = jobs_after(0);
  return all.empty() ? 0 : all.back().id;
}

}  // namespace purlin::testing
