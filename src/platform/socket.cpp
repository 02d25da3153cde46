// The socket logic shared by both backends: moves, timed accepts and receives, the write stream.
#include "platform/socket.h"

#include <utility>

namespace platform {

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        reset();
        handle_ = std::exchange(other.handle_, invalid_handle);
    }
    return *this;
}

Socket Socket::accept(int timeout_ms) const {
    if (!*this || !wait_readable(timeout_ms)) {
        return {};
    }
    return accept_ready();
}

bool Socket::send_all(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0 && *this) {
        const long sent = send_some(bytes, size);
        if (sent <= 0) {
            return false;
        }
        bytes += sent;
        size -= size_t(sent);
    }
    return size == 0;
}

long Socket::receive(void* buffer, size_t size, int timeout_ms) {
    if (!*this || !wait_readable(timeout_ms)) {
        return -1;
    }
    return receive_some(buffer, size);
}

} // namespace platform
