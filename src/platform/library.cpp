// Library rules shared by both backends: only absolute paths are loaded, a handle closes once.
#include "platform/library.h"

#include "platform/paths.h"
#include "platform/unicode.h"

#include <utility>

namespace platform {

Result<Library> Library::load(const std::wstring& path) {
    // A bare name would be searched for along the library path, a relative one in the current
    // folder.
    if (!is_absolute_path(path)) {
        return Failure{utf16_to_utf8(path) + ": not an absolute path"};
    }
    return load_absolute(path);
}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        reset();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

} // namespace platform
