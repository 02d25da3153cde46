// Whole files read byte for byte.
#include "support/file_bytes.h"

#include <fstream>
#include <sstream>

namespace nimbrel_test {

// Copies the stream buffer in binary mode, so line ends arrive unchanged; read_file cannot tell an
// absent file from an empty one.
std::optional<std::string> read_file_if_present(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string read_file(const std::filesystem::path& path) {
    return read_file_if_present(path).value_or("");
}

} // namespace nimbrel_test
