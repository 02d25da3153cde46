// Where the user's own settings are kept, apart from any program's installation.
#pragma once

#include <string>

namespace platform {

/// The folder in which programs keep the current user's settings: the roaming application-data
/// folder on Windows (APPDATA, else the profile's AppData\Roaming), the configuration folder of
/// the XDG rules on POSIX (XDG_CONFIG_HOME, else ~/.config). Empty when the environment names
/// none.
std::wstring user_settings_folder();

} // namespace platform
