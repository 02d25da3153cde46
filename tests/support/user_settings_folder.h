// A folder of a test's own for the settings the add-in keeps for the user.
#pragma once

#include "support/scratch_dir.h"

#include <filesystem>
#include <string>

namespace nimbrel_test {

/// While it lives, the environment variable by which the system names the user's settings folder
/// (APPDATA, XDG_CONFIG_HOME) names a new empty folder, for this process and the programs it
/// starts; afterwards the variable is as before.
class OwnUserSettingsFolder {
public:
    OwnUserSettingsFolder();
    ~OwnUserSettingsFolder();
    OwnUserSettingsFolder(const OwnUserSettingsFolder&) = delete;
    OwnUserSettingsFolder& operator=(const OwnUserSettingsFolder&) = delete;

    static const char* const variable;

    const std::filesystem::path& path() const { return folder_.path(); }
    /// Where the add-in keeps its settings in it.
    std::filesystem::path settings_file() const;

private:
    ScratchDir folder_{"nimbrel-user-settings"};
    std::string before_;
};

} // namespace nimbrel_test
