// POSIX: the threads of this process, counted in /proc.
#include "support/thread_count.h"

#include <filesystem>
#include <system_error>

namespace nimbrel_test {

// Linux lists a process's threads as the folders of /proc/self/task.
size_t thread_count() {
    std::error_code error;
    size_t count = 0;
    for (std::filesystem::directory_iterator task("/proc/self/task", error), end;
         !error && task != end; task.increment(error)) {
        ++count;
    }
    return count;
}

} // namespace nimbrel_test
