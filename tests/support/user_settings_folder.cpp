// A scratch settings folder set as the user's for one test, the old one restored after it.
#include "support/user_settings_folder.h"

#include "platform/environment.h"

#include <gtest/gtest.h>

namespace nimbrel_test {

#ifdef _WIN32
const char* const OwnUserSettingsFolder::variable = "APPDATA";
#else
const char* const OwnUserSettingsFolder::variable = "XDG_CONFIG_HOME";
#endif

OwnUserSettingsFolder::OwnUserSettingsFolder()
    : before_(platform::environment_variable(variable).value_or("")) {
    EXPECT_TRUE(platform::set_environment_variable(variable, folder_.path().string()));
}

OwnUserSettingsFolder::~OwnUserSettingsFolder() {
    platform::set_environment_variable(variable, before_);
}

std::filesystem::path OwnUserSettingsFolder::settings_file() const {
    return folder_.path() / "NimbrelFusion" / "settings.txt";
}

} // namespace nimbrel_test
