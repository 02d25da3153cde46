// Win32: the runtime's reason for a C library error number, written into a buffer of our own.
#include "platform/result.h"

#include <string.h>

namespace platform {

std::string errno_text(int error) {
    // The runtime's own buffer behind strerror is shared by every thread of the host's process.
    char text[256] = {};
    if (strerror_s(text, sizeof text, error) != 0) {
        return "error " + std::to_string(error);
    }
    return text;
}

} // namespace platform
