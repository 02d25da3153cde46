// What the project's own fallible system calls give back: a value, or the system's reason.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

/// Why a call failed, as the system words it (dlerror, FormatMessageW, strerror), in UTF-8.
struct Failure {
    std::string reason;
};

/// The value, or the failure's reason; the caller decides whether to log or show the reason.
template <typename T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : reason_(std::move(failure.reason)) {}

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    /// Empty after a success.
    const std::string& reason() const { return reason_; }

private:
    std::optional<T> value_;
    std::string reason_;
};

/// Success, or the failure's reason.
template <> class Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}

    explicit operator bool() const { return !failed_; }
    const std::string& reason() const { return reason_; }

private:
    bool failed_ = false;
    std::string reason_;
};

using Status = Result<void>;

/// A failure whose text is what the user reads first, with the system's reason and what it
/// concerns (a path, a registry value) kept apart for a line of their own, such as
/// "/media/stick/scene.nbs: No space left on device".
class ExplainedError : public std::runtime_error {
public:
    ExplainedError(const std::string& text, std::string explanation)
        : std::runtime_error(text), explanation_(std::move(explanation)) {}
    const std::string& explanation() const { return explanation_; }

private:
    std::string explanation_;
};

/// The C runtime's text for an errno value, as `perror` prints it.
std::string errno_text(int error);

} // namespace platform
