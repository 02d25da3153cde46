#include "scene_output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace nimbrel_test {

std::string scene_output(const std::function<void(qor::qorScene_api_file&)>& calls, unsigned mode) {
    std::FILE* stream = std::tmpfile();
    if (!stream) {
        throw std::runtime_error("no temporary file");
    }
    {
        qor::qorScene_api_file writer(stream, false);
        writer.set_mode(mode);
        calls(writer);
    }
    std::string bytes(static_cast<size_t>(std::ftell(stream)), '\0');
    std::rewind(stream);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), stream);
    std::fclose(stream);
    bytes.resize(got);
    return bytes;
}

std::string read_file(const std::string& path) {
    // A narrow path would be taken in the ANSI code page on Windows.
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())),
                     std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace nimbrel_test
