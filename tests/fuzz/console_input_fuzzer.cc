// The console input path on arbitrary bytes split into arbitrary reads. The first byte chooses
// terminal or stream behaviour; each chunk is preceded by its length byte. A terminal is played
// by a sequenced-packet socket, which keeps each chunk a read of its own, as a terminal delivers
// one line per read. A stream must give the same lines however its reads split it: its chunks
// are delivered as a pipe delivers them (a read takes what it has room for, the rest comes
// next), and the lines must equal those of the same bytes delivered in one piece.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/fd_device.h"
#include "record/field_read.h"
#include "record/line_reader.h"

namespace {

/// A stream whose reads end where the fuzzer's chunks end.
class ChunkedStream final : public purlin::StreamInput {
 public:
  explicit ChunkedStream(std::vector<std::string> chunks)
      : StreamInput(-1), chunks_(std::move(chunks)) {}

 protected:
  long read_raw(char* buffer, std::size_t capacity) override {
    while (next_ < chunks_.size() && taken_ == chunks_[next_].size()) ++next_, taken_ = 0;
    if (next_ == chunks_.size()) return 0;
    std::size_t n = std::min(capacity, chunks_[next_].size() - taken_);
    std::memcpy(buffer, chunks_[next_].data() + taken_, n);
    taken_ += n;
    return static_cast<long>(n);
  }

 private:
  std::vector<std::string> chunks_;
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
};

/// What the unit made of the input: each line it handed out, and how the reading ended.
std::vector<std::string> drive(purlin::InputDevice& device) {
  purlin::LineReader unit(device, "CON");
  std::vector<std::string> seen;
  for (int lines = 0; lines < 10000; ++lines) {
    purlin::LineStatus status = unit.begin_line();
    // A second end of input would end the process by design: stop at the first.
    if (status == purlin::LineStatus::end_of_file) return seen;
    if (status != purlin::LineStatus::ok) {
      seen.emplace_back("<failed>");
      continue;
    }
    std::string_view line = unit.line_prefix();
    if (line.size() > purlin::record_byte_capacity) std::abort();
    if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
    seen.emplace_back(line);
    purlin::FieldResult<float> field = purlin::read_real_field(line);
    if (field.ok()) {
      unit.skip_line();
    } else {
      unit.consume(field.consumed);
    }
  }
  std::abort();  // the input is finite: the loop must end
}

void drive_terminal(const std::vector<std::string>& chunks) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0) return;
  // Chunks beyond what the socket holds are left out rather than waited for.
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  for (const std::string& chunk : chunks)
    if (!chunk.empty() && write(ends[1], chunk.data(), chunk.size()) < 0) break;
  shutdown(ends[1], SHUT_WR);
  purlin::KeyboardInput device(ends[0]);
  drive(device);
  close(ends[0]);
  close(ends[1]);
}

void drive_stream(const std::vector<std::string>& chunks) {
  std::string whole;
  for (const std::string& chunk : chunks) whole += chunk;
  ChunkedStream chunked(chunks);
  ChunkedStream in_one_piece({whole});
  if (drive(chunked) != drive(in_one_piece)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  bool terminal = data[0] & 1;
  std::vector<std::string> chunks;
  for (std::size_t i = 1; i < size;) {
    std::size_t length = data[i++] % 140;
    if (length > size - i) length = size - i;
    chunks.emplace_back(reinterpret_cast<const char*>(data + i), length);
    i += length;
  }
  if (terminal) {
    drive_terminal(chunks);
  } else {
    drive_stream(chunks);
  }
  return 0;
}
