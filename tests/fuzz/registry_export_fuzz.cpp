// The POSIX registry's reader of export files: any bytes give keys and values or a line-numbered
// error, never a crash.
#include "platform/posix/registry_export.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto parsed = platform::parse_registry_export(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!parsed) {
        if (error.empty()) {
            std::abort(); // a refused file must say why
        }
        return 0;
    }
    // Every key that was read can be found again under its own path.
    for (const auto& [path, values] : parsed->keys) {
        if (parsed->find_key(path) != &values) {
            std::abort();
        }
    }
    return 0;
}
