#include "platform/user_folder.h"

#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/unicode.h"
#include "platform/win32/windows_api.h"

#include <objbase.h>
#include <shlobj.h>

namespace platform {

namespace {

// FOLDERID_RoamingAppData, spelled out so that no GUID library has to be linked.
constexpr GUID roaming_app_data = {
    0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};

} // namespace

std::wstring user_settings_folder() {
    if (const auto named = environment_variable("APPDATA")) {
        const std::wstring folder = utf8_to_utf16(*named);
        if (is_absolute_path(folder))
            return folder;
    }
    PWSTR known = nullptr;
    std::wstring folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(roaming_app_data, 0, nullptr, &known)))
        folder = known;
    ::CoTaskMemFree(known);
    return folder;
}

} // namespace platform
