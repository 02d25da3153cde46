// What run and stop do: the commands registered and removed, the conversion context and log closed.
#include "addin/AddinLifecycle.h"

#include "addin/CommandHandlers.h"
#include "addin/CommandRegistration.h"
#include "addin/FailureReport.h"
#include "addin/LiveUpdate.h"
#include "addin/UserSettings.h"
#include "convert/FusionExporter.h"
#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "importers/sceneapi/livelink/renderer_versions.h"
#include "log/Output2FILE.h"
#include <Core/CoreAll.h>

#include <string>

using namespace adsk::core;

namespace {

const CommandTable& commands() {
    static const CommandTable table =
        command_table(std::to_string(qor::renderer_versions::named_in_commands));
    return table;
}

void switch_live_update(bool on);

// The host keeps plain pointers to these for as long as the library is loaded.
RenderCommandCreatedHandler render_created_handler;
ExportCommandCreatedHandler export_created_handler;
LiveUpdateCommandCreatedHandler live_update_created_handler(switch_live_update);
Registration registration;
LiveUpdate live_update([](const std::string& id) { return commands().has_id(id); });

template <class T> void hold(Ptr<T>& held, Ptr<T> fresh) {
    if (held != fresh) {
        held = std::move(fresh);
    }
}

void remember_live_update(bool on) {
    UserSettings settings;
    if (settings.value(settings::live_update) == on) {
        return;
    }
    settings.set_value(settings::live_update, on);
    settings.save();
}

/// The live update check box, unless the host has none.
Ptr<CheckBoxControlDefinition> live_update_check_box() {
    if (!FusionExporter::held_user_interface) {
        return nullptr;
    }
    Ptr<CommandDefinitions> definitions = FusionExporter::held_user_interface->commandDefinitions();
    if (!definitions) {
        return nullptr;
    }
    Ptr<CommandDefinition> definition = definitions->itemById(commands().live_update_on_panel.id);
    return definition ? Ptr<CheckBoxControlDefinition>(definition->controlDefinition()) : nullptr;
}

/// The check box and the remembered choice go off with live update. Setting the check box runs
/// its command, which finds live update off already.
void show_live_update_off() {
    remember_live_update(false);
    if (Ptr<CheckBoxControlDefinition> check_box = live_update_check_box()) {
        if (check_box->isChecked()) {
            check_box->isChecked(false);
        }
    }
}

/// Switches live update on with the remembered options, or off. A host that refuses what live
/// update needs is reported, and the check box goes off again.
void apply_live_update(bool on, const UserSettings& settings) {
    if (!on) {
        live_update.switch_off();
        return;
    }
    LiveUpdate::Options options;
    options.follow_camera = settings.value(settings::live_update_follows_camera);
    live_update.switched_off_by_failure = show_live_update_off;
    if (live_update.switch_on(FusionExporter::held_application, options)) {
        return;
    }
    show_failure(
        live_update_switch_failure_text("The host did not give the events live update needs."));
    show_live_update_off();
}

/// What a click on the live update check box does: remembers the choice and follows it.
void switch_live_update(bool on) {
    remember_live_update(on);
    apply_live_update(on, UserSettings());
}

} // namespace

bool start_addin() {
    hold(FusionExporter::held_application, Application::get());
    if (!FusionExporter::held_application) {
        return false;
    }
    hold(FusionExporter::held_user_interface, FusionExporter::held_application->userInterface());
    const Ptr<UserInterface>& user_interface = FusionExporter::held_user_interface;
    if (!user_interface) {
        return false;
    }
    Ptr<CommandDefinitions> definitions = user_interface->commandDefinitions();
    if (!definitions) {
        return false;
    }
    Ptr<Toolbars> toolbars = user_interface->toolbars();
    Ptr<Workspaces> workspaces = user_interface->workspaces();
    if (!toolbars || !workspaces) {
        return false;
    }
    const UserSettings settings;
    const bool live = settings.value(settings::live_update);
    register_commands(definitions, toolbars, workspaces,
                      {render_created_handler, export_created_handler, live_update_created_handler},
                      live, registration);
    apply_live_update(live, settings);
    return true;
}

bool stop_addin() {
    // Before anything it uses goes: its thread and its handlers end here.
    live_update.switch_off();
    // The host keeps definitions, controls and the handlers on their events after an add-in
    // stops; a later start would find them and its controls would carry handlers of a library
    // that may be gone.
    unregister_commands(registration);
    FusionExporter::destroy_instance();
    // The host may unload us next: a live library still loaded would stay mapped with its root
    // object alive and nothing left to free them.
    qor::qor_release_live();
    FusionExporter::held_user_interface = nullptr;
    FusionExporter::held_application = nullptr;
    // An open log would leak a handle on every reload and keep the file from being renamed or
    // deleted while the host runs.
    logging::Output2FILE::close();
    return true;
}
