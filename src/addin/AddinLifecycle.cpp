#include "addin/AddinLifecycle.h"

#include "addin/CommandHandlers.h"
#include "addin/CommandRegistration.h"
#include "convert/FusionExporter.h"
#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "log/Output2FILE.h"
#include <Core/CoreAll.h>

using namespace adsk::core;

namespace {

// The host keeps plain pointers to these for as long as the library is loaded.
RenderCommandCreatedHandler render_created_handler;
ExportCommandCreatedHandler export_created_handler;
Registration registration;

template <class T> void hold(Ptr<T>& held, Ptr<T> fresh) {
    if (held != fresh)
        held = std::move(fresh);
}

} // namespace

bool start_addin() {
    hold(FusionExporter::held_application, Application::get());
    if (!FusionExporter::held_application)
        return false;
    hold(FusionExporter::held_user_interface, FusionExporter::held_application->userInterface());
    const Ptr<UserInterface>& user_interface = FusionExporter::held_user_interface;
    if (!user_interface)
        return false;
    Ptr<CommandDefinitions> definitions = user_interface->commandDefinitions();
    if (!definitions)
        return false;
    Ptr<Toolbars> toolbars = user_interface->toolbars();
    Ptr<Workspaces> workspaces = user_interface->workspaces();
    if (!toolbars || !workspaces)
        return false;
    register_commands(definitions, toolbars, workspaces, render_created_handler,
                      export_created_handler, registration);
    return true;
}

bool stop_addin() {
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
