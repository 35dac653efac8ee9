// The console input path on arbitrary bytes split into arbitrary reads. A sequenced-packet
// socket keeps each chunk a read of its own, as a terminal delivers one line per read. The
// first byte chooses terminal or stream behaviour; each chunk is preceded by its length byte.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "textio/field_read.h"
#include "textio/text_unit.h"

namespace {

void drive(int fd, bool terminal) {
  purlin::FdInput device(fd, terminal);
  purlin::TextUnit unit(nullptr, &device, "CON");
  for (int lines = 0; lines < 10000; ++lines) {
    purlin::LineStatus status = unit.begin_line();
    // A second end of input would end the process by design: stop at the first.
    if (status == purlin::LineStatus::end_of_file) return;
    if (status != purlin::LineStatus::ok) continue;
    std::string_view line = unit.line_prefix();
    if (line.size() > purlin::record_capacity) std::abort();
    if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
    purlin::FieldResult<float> field = purlin::read_real_field(line);
    if (field.ok()) {
      unit.skip_line();
    } else {
      unit.consume(field.consumed);
    }
  }
  std::abort();  // the input is finite: the loop must end
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  bool terminal = data[0] & 1;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0) return 0;
  // Chunks beyond what the socket holds are left out rather than waited for.
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  for (std::size_t i = 1; i < size;) {
    std::size_t length = data[i++] % 140;
    if (length > size - i) length = size - i;
    if (length > 0 && write(ends[1], data + i, length) < 0) break;
    i += length;
  }
  shutdown(ends[1], SHUT_WR);
  drive(ends[0], terminal);
  close(ends[0]);
  close(ends[1]);
  return 0;
}
