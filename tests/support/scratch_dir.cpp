// Unique scratch folders, made on construction and removed whole on destruction.
#include "scratch_dir.h"

#include <random>
#include <system_error>

namespace nimbrel_test {

ScratchDir::ScratchDir(const std::string& prefix) {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory reports whether it made a new folder, so a clash just draws again.
    do {
        // From UTF-8 explicitly: a narrow name would be taken as ANSI on Windows.
        const std::string name =
            prefix + "-" + std::to_string(entropy()) + std::to_string(entropy());
        path_ = base / std::filesystem::path(std::u8string(name.begin(), name.end()));
    } while (!std::filesystem::create_directory(path_));
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace nimbrel_test
