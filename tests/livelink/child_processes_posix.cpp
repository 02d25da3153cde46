// A started program that is not waited for must not become a zombie of this process.
#include "livelink/child_processes.h"

#include <sys/wait.h>

#include <cerrno>

namespace nimbrel_test {

ChildProcessWatch::ChildProcessWatch() = default;

bool ChildProcessWatch::left_nothing_behind() const {
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

} // namespace nimbrel_test
