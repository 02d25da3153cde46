// Scratch streams whose bytes tests read back whole.
#pragma once

#include "support/scratch_dir.h"

#include <cstdio>
#include <functional>
#include <string>

namespace nimbrel_test {

/// A temporary file, removed when it is destroyed.
class TemporaryFile {
public:
    /// Throws std::runtime_error when the file cannot be made.
    TemporaryFile();
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* stream() const { return stream_; }
    /// Every byte written so far; further writes go on at the end.
    std::string bytes() const;

private:
    // A folder of its own rather than the C library's temporary file, whose names processes
    // running at once can share under Wine.
    ScratchDir folder_;
    std::FILE* stream_;
};

/// The bytes that `write` puts on a temporary file.
std::string written_bytes(const std::function<void(std::FILE*)>& write);

} // namespace nimbrel_test
