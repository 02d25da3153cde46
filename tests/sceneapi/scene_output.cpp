#include "scene_output.h"

#include "support/TemporaryFile.h"

namespace nimbrel_test {

std::string scene_output(const std::function<void(qor::qorScene_api_file&)>& calls, unsigned mode) {
    return written_bytes([&](std::FILE* stream) {
        qor::qorScene_api_file writer(stream, false);
        writer.set_mode(mode);
        calls(writer);
    });
}

} // namespace nimbrel_test
