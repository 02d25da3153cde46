// Splits a fuzzer's bytes into the numbers and texts a harness feeds its target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace nimbrel_fuzz {

/// Reads from the front; once the bytes run out every read gives zeros and empty texts, so a
/// harness never has to check for the end.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return rest_.empty(); }

    uint8_t byte() {
        if (rest_.empty()) {
            return 0;
        }
        uint8_t value = uint8_t(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }

    /// Any bit pattern, NaN and infinities included.
    template <typename T> T raw() {
        T value{};
        size_t n = std::min(sizeof value, rest_.size());
        std::memcpy(&value, rest_.data(), n);
        rest_.remove_prefix(n);
        return value;
    }

    /// Up to the next NUL (dropped) or the end: a text that a C string can carry.
    std::string text() {
        size_t end = rest_.find('\0');
        std::string value(rest_.substr(0, end));
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return value;
    }

    /// What is left, unread.
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

} // namespace nimbrel_fuzz
