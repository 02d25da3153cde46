// This process's environment, which the programs it starts inherit.
#pragma once

#include <optional>
#include <string>

namespace platform {

/// Sets the variable for this process and the children it starts from now on; readers of the
/// C runtime's environment see the new value at once. False when the system refuses.
bool set_environment_variable(const std::string& name, const std::string& value);

/// The variable's value (UTF-8), or nothing when it is not set.
std::optional<std::string> environment_variable(const std::string& name);

} // namespace platform
