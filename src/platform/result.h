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
    /// The errno value the reason words, for a caller that tells failures apart; 0 for none.
    int error_number = 0;
};

/// The C runtime's text for an errno value, as `perror` prints it.
std::string errno_text(int error);

/// The failure a call that set errno to `error` gives.
inline Failure errno_failure(int error) {
    return Failure{errno_text(error), error};
}

/// The value, or the failure's reason; the caller decides whether to log or show the reason.
template <typename T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : failure_(std::move(failure)) {}

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    /// Empty after a success.
    const std::string& reason() const { return failure_.reason; }
    /// 0 after a success.
    int error_number() const { return failure_.error_number; }
    /// For passing a failure on unchanged.
    const Failure& failure() const { return failure_; }

private:
    std::optional<T> value_;
    Failure failure_;
};

/// Success, or the failure's reason.
template <> class Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), failure_(std::move(failure)) {}

    explicit operator bool() const { return !failed_; }
    const std::string& reason() const { return failure_.reason; }
    int error_number() const { return failure_.error_number; }
    const Failure& failure() const { return failure_; }

private:
    bool failed_ = false;
    Failure failure_;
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

} // namespace platform
