// A unique temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace nimbrel_test {

class ScratchDir {
public:
    /// `prefix` is UTF-8.
    explicit ScratchDir(const std::string& prefix = "nimbrel-test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace nimbrel_test
