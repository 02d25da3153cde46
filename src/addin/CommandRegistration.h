// The add-in's three commands: their texts, and placing their controls in the host.
#pragma once

#include <Core/CoreAll.h>

#include <string>

class ExportCommandCreatedHandler;
class RenderCommandCreatedHandler;

struct CommandText {
    std::string id, name, tooltip, resource_folder;
};

/// The texts of the three commands for a renderer version text such as "7".
struct CommandTable {
    CommandText render_on_toolbar, render_on_panel, export_on_panel;
};

CommandTable command_table(const std::string& version);

/// Adds the render control to the quick-access toolbar and the render and export controls to the
/// render panel, each with its created handler. A control that already exists is left as it is.
/// Raises the host's error when the quick-access toolbar or its controls are missing.
void register_commands(const adsk::core::Ptr<adsk::core::CommandDefinitions>& definitions,
                       const adsk::core::Ptr<adsk::core::Toolbars>& toolbars,
                       const adsk::core::Ptr<adsk::core::Workspaces>& workspaces,
                       RenderCommandCreatedHandler& render_handler,
                       ExportCommandCreatedHandler& export_handler);
