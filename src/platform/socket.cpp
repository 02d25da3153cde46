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

} // namespace platform
