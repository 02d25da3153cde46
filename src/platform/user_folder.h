// Where the user's own settings are kept, apart from any program's installation.
#pragma once

#include <string>

namespace platform {

/// The folder in which programs keep the current user's settings: the roaming application-data
/// folder on Windows, the configuration folder of the XDG rules on POSIX. The environment's own
/// name for it comes first (APPDATA, XDG_CONFIG_HOME), so that a user who moves it is followed.
/// Empty when the system names none.
std::wstring user_settings_folder();

} // namespace platform
