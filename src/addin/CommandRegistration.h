// The add-in's three commands: their texts, and placing their controls in the host.
#pragma once

#include <Core/CoreAll.h>

#include <string>
#include <vector>

class ExportCommandCreatedHandler;
class LiveUpdateCommandCreatedHandler;
class RenderCommandCreatedHandler;

struct CommandText {
    std::string id, name, tooltip, resource_folder;
};

/// The texts of the add-in's commands for a renderer version text such as "7". The live update
/// check box has no resource folder: the host draws it.
struct CommandTable {
    CommandText render_on_toolbar, render_on_panel, export_on_panel, live_update_on_panel;

    /// Whether the id is one of these commands'.
    bool has_id(const std::string& id) const;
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

/// The created handlers of the add-in's commands.
struct CommandHandlers {
    RenderCommandCreatedHandler& render;
    ExportCommandCreatedHandler& export_scene;
    LiveUpdateCommandCreatedHandler& live_update;
};

/// Adds the render control to the quick-access toolbar and the render and export controls to the
/// render panel, and after the render panel's control the live update check box, checked as
/// `live_update_checked` says; each comes with its created handler. Records in `made` what it
/// added. A control that already exists is left as it is. A definition never holds the same
/// handler twice. Raises the host's error when the quick-access toolbar or its controls are
/// missing.
void register_commands(const adsk::core::Ptr<adsk::core::CommandDefinitions>& definitions,
                       const adsk::core::Ptr<adsk::core::Toolbars>& toolbars,
                       const adsk::core::Ptr<adsk::core::Workspaces>& workspaces,
                       const CommandHandlers& handlers, bool live_update_checked,
                       Registration& made);

/// Takes out of the host what `made` records: the handlers from their events, then the controls,
/// then the definitions; leaves `made` empty. What the host no longer has is passed over.
void unregister_commands(Registration& made);
