// Finds the renderer's installation in the registry, reads its folders and ports, and starts it.
#pragma once

#include "importers/sceneapi/livelink/port_status.h"
#include "platform/process.h"
#include "platform/registry.h"

#include <optional>
#include <string>
#include <string_view>

namespace qor {

/// Every installation's keys live below this path in one of the two hives.
inline constexpr wchar_t qorath_base_key[] = L"SOFTWARE\\Qorath\\";

/// Reads the registry only; every operation opens the keys it needs and closes them before it
/// returns. Each takes the range of acceptable major versions, both ends inclusive, last.
class InstallRegistry {
public:
    struct Installation {
        platform::RegistryKey key;
        int major_version;
    };

    /// The installation with the greatest major version in range, the current user's hive winning
    /// ties; nullopt when no hive registers a valid one.
    std::optional<Installation> open_installation_key(int min_version, int max_version) const;

    /// Empty when no installation is selected or the value is missing. "BinName",
    /// "ResourceFolder" and "BinFolder" count as missing unless they hold absolute paths.
    std::wstring resource_folder(int min_version, int max_version) const;
    /// Empty likewise; sets `major_version` only when an installation is selected.
    std::wstring bin_folder(int& major_version, int min_version, int max_version) const;
    /// The executable's path; empty likewise.
    std::wstring bin_name(int min_version, int max_version) const;

    /// Sets `first_port`, and `last_port` too when the range is complete; returns a `port_status`.
    int live_link_ports(int& first_port, int& last_port, int min_version, int max_version) const;

    /// Starts the renderer's executable without waiting for it; fails with the system's reason
    /// and the executable, or the range that has no installation.
    platform::Result<platform::StartedProcess> launch(int min_version, int max_version) const;
};

/// Says that no hive registers a valid installation in the range, for the user's message.
std::string no_installation_text(int min_version, int max_version);

/// The process-wide instance.
const InstallRegistry& install_registry();

/// The major version that an active-path value names: the number after the last letter of
/// "Nimbrel" in it, up to the last separator; nullopt when the value names none.
std::optional<int> version_from_active_path(std::wstring_view active_path);

} // namespace qor
