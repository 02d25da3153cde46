// A limit on the size of the files the process writes: a write past it fails with an error, as
// on a quota, where a full disk would fail every write after the first that did not fit.
#pragma once

#include <cstdint>
#include <string>

namespace nimbrel_test {

/// Sets the process's file-size limit to `bytes` while the object lives, with the signal that a
/// write past it raises ignored, so that the write fails with EFBIG instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    /// Empty while the limit holds; else why it could not be set.
    const std::string& why_not() const { return why_not_; }

private:
    std::string why_not_;
#ifndef _WIN32
    bool set_ = false;
    uint64_t previous_limit_ = 0;
    void (*previous_handler_)(int) = nullptr;
#endif
};

} // namespace nimbrel_test
