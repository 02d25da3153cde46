// Running code on a thread with as little stack as the host's main thread has.
#pragma once

#include <cstddef>
#include <functional>

namespace nimbrel_test {

/// The stack that Windows gives a program's main thread unless it asks for more, as the host does.
inline constexpr size_t host_main_thread_stack_bytes = 1024 * 1024;

/// Runs `work` on a new thread with `stack_bytes` of stack and waits for it; an exception it
/// throws is thrown again here. A stack overflow crashes the test, as it would crash the host.
void run_on_stack_of(size_t stack_bytes, const std::function<void()>& work);

} // namespace nimbrel_test
