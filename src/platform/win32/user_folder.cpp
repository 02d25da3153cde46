// Win32 user folder: APPDATA when absolute, else the roaming application data folder.
#include "platform/user_folder.h"

#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/unicode.h"

namespace platform {

namespace {

std::wstring absolute_folder_named_by(const char* variable) {
    const auto named = environment_variable(variable);
    std::wstring folder = named ? utf8_to_utf16(*named) : std::wstring();
    return is_absolute_path(folder) ? folder : std::wstring();
}

} // namespace

std::wstring user_settings_folder() {
    // The system sets APPDATA to the roaming folder, wherever it was redirected, in every
    // process of the user's session; the profile's default place serves an environment that lost
    // it.
    std::wstring folder = absolute_folder_named_by("APPDATA");
    if (folder.empty()) {
        if (std::wstring profile = absolute_folder_named_by("USERPROFILE"); !profile.empty()) {
            folder = join_path(join_path(profile, L"AppData"), L"Roaming");
        }
    }
    return folder;
}

} // namespace platform
