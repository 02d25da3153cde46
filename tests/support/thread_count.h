// How many threads this process runs, to show that a component left none behind.
#pragma once

#include <cstddef>

namespace nimbrel_test {

/// The threads of this process now, the calling one included.
size_t thread_count();

} // namespace nimbrel_test
