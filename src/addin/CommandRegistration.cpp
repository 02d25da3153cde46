// The commands' definitions and controls, placed in the host's toolbar and panels, and removed.
#include "addin/CommandRegistration.h"

#include "addin/CommandHandlers.h"
#include "addin/CommandNames.h"
#include "importers/sceneapi/livelink/renderer_versions.h"
#include <Core/CoreAll.h>

#include <optional>

using namespace adsk::core;

namespace {

enum class Placement {
    placed_or_kept,
    no_definition,
    no_event,
    no_control,
};

/// How a control is made: a button, or a check box checked or not, placed at the end or after
/// the control with the id.
struct ControlKind {
    // Empty for a button; a value makes a check box that starts in that state.
    std::optional<bool> check_box_checked;
    std::string after_id;
};

Placement place_control(const Ptr<ToolbarControls>& controls,
                        const Ptr<CommandDefinitions>& definitions, const CommandText& text,
                        CommandCreatedEventHandler& handler, Registration& made,
                        const ControlKind& kind = {}) {
    // An existing control keeps whatever handlers its definition has, and nothing is recorded, so
    // unregister_commands will not take it out.
    if (controls->itemById(text.id)) {
        return Placement::placed_or_kept;
    }
    // A definition can be present without its control. It is then reused and not recorded; only
    // one created here is deleted by unregister_commands.
    Ptr<CommandDefinition> definition = definitions->itemById(text.id);
    if (!definition) {
        definition = kind.check_box_checked
                         ? definitions->addCheckBoxDefinition(text.id, text.name, text.tooltip,
                                                              *kind.check_box_checked)
                         : definitions->addButtonDefinition(text.id, text.name, text.tooltip,
                                                            text.resource_folder);
        if (definition) {
            made.definitions.push_back(definition);
        }
    }
    if (!definition) {
        return Placement::no_definition;
    }
    Ptr<CommandCreatedEvent> created = definition->commandCreated();
    if (!created) {
        return Placement::no_event;
    }
    // A definition left from an earlier start may still hold the handler; twice would run the
    // command twice per click.
    created->remove(&handler);
    created->add(&handler);
    // Recorded before the control is tried, so that the handler is detached later even when
    // addCommand gives nothing.
    made.handlers.push_back({created, &handler});
    // The last argument asks for a place before the named control: it is false when an id is
    // given, which puts the new control after that one.
    Ptr<ToolbarControl> control =
        controls->addCommand(definition, kind.after_id, kind.after_id.empty());
    if (!control) {
        return Placement::no_control;
    }
    made.controls.push_back(control);
    control->isVisible(true);
    return Placement::placed_or_kept;
}

/// The item with the id, or else the last one.
template <class Item, class Collection>
Ptr<Item> by_id_or_last(const Ptr<Collection>& collection, const std::string& id) {
    // When the id is not found, the last item of the collection stands in; an empty collection
    // gives null, which the callers check.
    Ptr<Item> item = collection->itemById(id);
    if (!item && collection->count() > 0) {
        item = collection->item(collection->count() - 1);
    }
    return item;
}

} // namespace

// The version is part of each id: for "7" the toolbar's is nimBrel7RenderCommandOnQATCPP. The two
// render commands share their texts but differ in id, so each gets a definition of its own.
CommandTable command_table(const std::string& version) {
    const std::string render_name = render_command_name(version);
    const std::string render_tooltip = "This command transfers the current scene to Nimbrel " +
                                       version +
                                       ". Click again to update the scene with any changes.";
    const std::string render_folder = "./resources/render_command";
    // Filled by position: the rows must keep the order in which CommandTable declares its members,
    // since all have the same type and a swap would still compile.
    return {
        {"nimBrel" + version + "RenderCommandOnQATCPP", render_name, render_tooltip, render_folder},
        {"nimBrel" + version + "RenderCommandOnPanelCPP", render_name, render_tooltip,
         render_folder},
        {"nimBrel" + version + "ExportCommandOnPanelCPP", export_command_name,
         "This command exports the current scene to a Nimbrel .nbs file.",
         "./resources/export_command"},
        {"nimBrel" + version + "LiveUpdateCommandOnPanelCPP", live_update_command_name(version),
         "While checked, every change to the design goes to Nimbrel " + version +
             " by itself, shortly after the edit, and Nimbrel's camera follows the view.",
         ""},
    };
}

bool CommandTable::has_id(const std::string& id) const {
    // A command added to CommandTable has to be added to this list too, or has_id will deny its
    // id.
    for (const CommandText* text :
         {&render_on_toolbar, &render_on_panel, &export_on_panel, &live_update_on_panel}) {
        if (text->id == id) {
            return true;
        }
    }
    return false;
}

void register_commands(const Ptr<CommandDefinitions>& definitions, const Ptr<Toolbars>& toolbars,
                       const Ptr<Workspaces>& workspaces, const CommandHandlers& handlers,
                       bool live_update_checked, Registration& made) {
    const CommandTable table =
        command_table(std::to_string(qor::renderer_versions::named_in_commands));

    // The toolbar comes first, so its render control is placed even when no workspace or panel is
    // found below.
    Ptr<ToolbarControls> toolbar_controls = toolbars->itemById("QAT")->controls();
    place_control(toolbar_controls, definitions, table.render_on_toolbar, handlers.render, made);

    Ptr<Workspace> workspace = by_id_or_last<Workspace>(workspaces, "FusionRenderEnvironment");
    if (!workspace) {
        return;
    }
    Ptr<ToolbarPanel> panel =
        by_id_or_last<ToolbarPanel>(workspace->toolbarPanels(), "RenderPanel");
    if (!panel) {
        return;
    }
    Ptr<ToolbarControls> panel_controls = panel->controls();
    if (!panel_controls) {
        return;
    }
    // When the render command has no event or gets no control, the other two panel controls are
    // not tried. A missing definition does not stop them, and the toolbar's result plays no part.
    switch (
        place_control(panel_controls, definitions, table.render_on_panel, handlers.render, made)) {
    case Placement::no_event:
    case Placement::no_control:
        return;
    case Placement::placed_or_kept:
    case Placement::no_definition:
        break;
    }
    place_control(panel_controls, definitions, table.export_on_panel, handlers.export_scene, made);
    // Naming the render control puts the check box right behind it, ahead of an export control
    // appended just above.
    place_control(panel_controls, definitions, table.live_update_on_panel, handlers.live_update,
                  made, {live_update_checked, table.render_on_panel.id});
}

void unregister_commands(Registration& made) {
    // Reused definitions stay in the host, so their events have to let go of the handlers here;
    // otherwise they would keep pointers into the add-in.
    for (Registration::Attachment& attachment : made.handlers) {
        attachment.event->remove(attachment.handler);
    }
    for (Ptr<ToolbarControl>& control : made.controls) {
        if (control->isValid()) {
            control->deleteMe();
        }
    }
    for (Ptr<CommandDefinition>& definition : made.definitions) {
        if (definition->isValid()) {
            definition->deleteMe();
        }
    }
    // Once emptied, a second call finds nothing to do, and the references to the host's objects
    // are released.
    made = {};
}
