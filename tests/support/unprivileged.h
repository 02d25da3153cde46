// Running part of a test as a user without an administrator's rights, so that permissions bind
// it even where the suite runs as root, as CI does.
#pragma once

#include <functional>

namespace nimbrel_test {

/// The user and group a test run as root switches to: "nobody" on Linux.
inline constexpr unsigned unprivileged_id = 65534;

/// Runs `body` in this process unless the process is root (POSIX); as root, in a child process
/// that switched to user and group `unprivileged_id` first. The child's failures fail the calling
/// test, and a skip in it skips the test with its reason. `body` makes its own files there, since
/// the child cannot reach what root made private.
void run_unprivileged(const std::function<void()>& body);

} // namespace nimbrel_test
