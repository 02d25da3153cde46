#include "scene_output.h"

#include <cstdio>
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

} // namespace nimbrel_test
