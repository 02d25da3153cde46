// POSIX environment variables, set for this process and the programs it starts.
#include "platform/environment.h"

#include <cstdlib>

namespace platform {

bool set_environment_variable(const std::string& name, const std::string& value) {
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

std::optional<std::string> environment_variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) {
        return std::nullopt;
    }
    return std::string(value);
}

} // namespace platform
