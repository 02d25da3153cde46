// The process's file-size limit lowered for a test and restored after it; Windows has none.
#include "file_size_limit.h"

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#endif

namespace nimbrel_test {

#ifdef _WIN32

// Lowers the soft file-size limit and ignores SIGXFSZ, then puts both back on destruction. The
// constructor keeps what it replaced, and set_ tells the destructor whether there is anything to
// restore. On Windows only the reason is set.
FileSizeLimit::FileSizeLimit(uint64_t) {
    why_not_ = "Windows has no file-size limit of a process";
}

FileSizeLimit::~FileSizeLimit() = default;

#else

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
    rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        why_not_ = std::string("cannot read the file-size limit: ") + std::strerror(errno);
        return;
    }
    previous_limit_ = limit.rlim_cur;
    // The hard limit stays as it was, so the soft one can be raised again without privileges.
    limit.rlim_cur = bytes;
    // Ignored before the limit drops, since the signal's default action ends the process.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        why_not_ = std::string("cannot set the file-size limit: ") + std::strerror(errno);
        std::signal(SIGXFSZ, previous_handler_);
        return;
    }
    set_ = true;
}

FileSizeLimit::~FileSizeLimit() {
    if (!set_) {
        return;
    }
    rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = previous_limit_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous_handler_);
}

#endif

} // namespace nimbrel_test
