// A file system of a few kilobytes that a test can fill, for faults of a full disk on real files.
#pragma once

#include <filesystem>
#include <string>

namespace nimbrel_test {

/// Mounted on a scratch folder while the object lives; needs the right to mount (CI runs as root).
class SmallFileSystem {
public:
    /// With `files`, no more than that many files and folders, its root included, fit in it.
    explicit SmallFileSystem(size_t kibibytes, size_t files = 0);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    /// Empty when it could not be mounted; `why_not` says why.
    const std::filesystem::path& path() const { return path_; }
    const std::string& why_not() const { return why_not_; }

private:
    std::filesystem::path path_;
    std::string why_not_;
};

} // namespace nimbrel_test
