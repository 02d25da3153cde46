// The add-in's three commands: their texts, and placing their controls in the host.
#pragma once

#include <Core/CoreAll.h>

#include <string>
#include <vector>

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

/// What registration put into the host, so that the add-in can take it out again when it stops.
struct Registration {
    struct Attachment {
        adsk::core::Ptr<adsk::core::CommandCreatedEvent> event;
        adsk::core::CommandCreatedEventHandler* handler;
    };
    std::vector<adsk::core::Ptr<adsk::core::ToolbarControl>> controls;
    std::vector<adsk::core::Ptr<adsk::core::CommandDefinition>> definitions;
    std::vector<Attachment> handlers;
};

/// Adds the render control to the quick-access toolbar and the render and export controls to the
/// render panel, each with its created handler, and records in `made` what it added. A control
/// that already exists is left as it is. A definition never holds the same handler twice. Raises
/// the host's error when the quick-access toolbar or its controls are missing.
void register_commands(const adsk::core::Ptr<adsk::core::CommandDefinitions>& definitions,
                       const adsk::core::Ptr<adsk::core::Toolbars>& toolbars,
                       const adsk::core::Ptr<adsk::core::Workspaces>& workspaces,
                       RenderCommandCreatedHandler& render_handler,
                       ExportCommandCreatedHandler& export_handler, Registration& made);

/// Takes out of the host what `made` records: the handlers from their events, then the controls,
/// then the definitions; leaves `made` empty. What the host no longer has is passed over.
void unregister_commands(Registration& made);
