// POSIX: the system's reason for a C library error number.
#include "platform/result.h"

#include <cstring>

namespace platform {

std::string errno_text(int error) {
    // Only the thread that runs the commands calls into the runtime's error texts.
    return std::strerror(error);
}

} // namespace platform
