// POSIX user folder: XDG_CONFIG_HOME when absolute, else ~/.config.
#include "platform/user_folder.h"

#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/unicode.h"

namespace platform {

std::wstring user_settings_folder() {
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    if (const auto named = environment_variable("XDG_CONFIG_HOME")) {
        const std::wstring folder = utf8_to_utf16(*named);
        if (is_absolute_path(folder)) {
            return folder;
        }
    }
    if (const auto home = environment_variable("HOME")) {
        const std::wstring folder = utf8_to_utf16(*home);
        if (is_absolute_path(folder)) {
            return join_path(folder, L".config");
        }
    }
    return {};
}

} // namespace platform
