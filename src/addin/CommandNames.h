// The names of the add-in's commands, as the host shows them on their controls and dialogs.
#pragma once

#include "importers/sceneapi/livelink/renderer_versions.h"

#include <string>

inline const std::string export_command_name = "Export to Nimbrel .nbs";

/// "Render in Nimbrel " and the version text, such as "7".
inline std::string render_command_name(const std::string& version) {
    return "Render in Nimbrel " + version;
}

inline std::string render_command_name() {
    return render_command_name(std::to_string(qor::renderer_versions::named_in_commands));
}

/// "Live update in Nimbrel " and the version text, such as "7".
inline std::string live_update_command_name(const std::string& version) {
    return "Live update in Nimbrel " + version;
}

inline std::string live_update_command_name() {
    return live_update_command_name(std::to_string(qor::renderer_versions::named_in_commands));
}
