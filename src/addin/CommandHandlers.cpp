#include "addin/CommandHandlers.h"

#include "addin/ExportCommand.h"
#include "addin/RenderCommand.h"
#include "convert/FusionExporter.h"
#include <Core/CoreAll.h>

using namespace adsk::core;

namespace {

void attach_to_execute(const Ptr<CommandCreatedEventArgs>& eventArgs,
                       CommandEventHandler& executed) {
    Ptr<Command> command = eventArgs->command();
    if (!command)
        return;
    Ptr<CommandEvent> execute = command->execute();
    if (!execute)
        return;
    execute->add(&executed);
}

/// The document to run a command on: null unless the event comes from a command that is still
/// whole and a document is active.
Ptr<Document> document_to_run_on(const Ptr<CommandEventArgs>& eventArgs) {
    Ptr<Event> event = eventArgs->firingEvent();
    if (!event)
        return nullptr;
    Ptr<Base> sender = event->sender();
    if (!sender)
        return nullptr;
    Ptr<Command> command = sender;
    if (!command || !command->commandInputs())
        return nullptr;
    if (!FusionExporter::held_application)
        return nullptr;
    return FusionExporter::held_application->activeDocument();
}

} // namespace

void NBRenderCommandExecutedHandler::notify(const Ptr<CommandEventArgs>& eventArgs) {
    if (Ptr<Document> document = document_to_run_on(eventArgs))
        render_scene(FusionExporter::instance(), std::move(document));
}

void NBExportCommandExecutedHandler::notify(const Ptr<CommandEventArgs>& eventArgs) {
    if (Ptr<Document> document = document_to_run_on(eventArgs))
        export_scene(FusionExporter::instance(), std::move(document));
}

void RenderCommandCreatedHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
    attach_to_execute(eventArgs, executed_);
}

void ExportCommandCreatedHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
    attach_to_execute(eventArgs, executed_);
}
