// The floor for a whole session's output: the same bytes, written one record per write, with
// nothing computed. Reads a captured session from the file given and writes it to standard
// output, cutting before each line end as the program starts each record with it.
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t next = bytes.find("\r\n", start + 2);
    if (next == std::string::npos) next = bytes.size();
    if (::write(STDOUT_FILENO, bytes.data() + start, next - start) < 0) return 1;
    start = next;
  }
  return 0;
}
