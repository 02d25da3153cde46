// What the object layer tells the command that drives it, so that the command can show how much
// of a scene has gone out and stop it.
#pragma once

#include <cstdint>

namespace qor {

/// Every call may throw to end the scene; the scene is then abandoned as on any other failure.
class OutputProgress {
public:
    /// An array attribute of `bytes` bytes has been handed to the scene API.
    virtual void array_passed(uint64_t bytes) = 0;

protected:
    ~OutputProgress() = default;
};

} // namespace qor
