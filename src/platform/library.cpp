#include "platform/library.h"

#include <utility>

namespace platform {

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        reset();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

} // namespace platform
