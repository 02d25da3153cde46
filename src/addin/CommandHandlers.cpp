#include "addin/CommandHandlers.h"

#include "addin/CommandNames.h"
#include "addin/CommandProgress.h"
#include "addin/ExportCommand.h"
#include "addin/ExportDialog.h"
#include "addin/RenderCommand.h"
#include "addin/RunningCommand.h"
#include "convert/FusionExporter.h"
#include "log/Log.h"
#include "platform/result.h"
#include <Core/CoreAll.h>

#include <exception>
#include <string>
#include <typeinfo>

using namespace adsk::core;

namespace {

using FailureText = std::string (*)(const std::string& reason);

/// The system's reason, on a line of its own after the text of the failure; empty when it gave
/// none.
std::string explanation_of(const std::exception& error) {
    const auto* explained = dynamic_cast<const platform::ExplainedError*>(&error);
    return explained && !explained->explanation().empty() ? "\n" + explained->explanation() : "";
}

std::string reason_of(const std::exception& error) {
    // The host's missing-object error is a plain std::exception whose text the runtime makes up.
    if (typeid(error) == typeid(std::exception))
        return "The host did not give an object the command needs.";
    return error.what();
}

void show_failure(const std::string& text) noexcept {
    try {
        note_failure(text);
        Ptr<UserInterface> user_interface = FusionExporter::held_user_interface;
        if (!user_interface)
            if (Ptr<Application> application = Application::get())
                user_interface = application->userInterface();
        if (user_interface)
            user_interface->messageBox(text, "", OKButtonType, NoIconIconType);
    } catch (...) {
        // Nowhere left to report to; the host must still get its thread back.
    }
}

// What happens to an exception that enters the host from a handler is undocumented: every
// handler ends here instead, with the failure shown to the user.
template <class Work> void reporting_failures(FailureText failure_text, Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& error) {
        show_failure(failure_text(reason_of(error)) + explanation_of(error));
    } catch (...) {
        show_failure(failure_text("An unknown error occurred."));
    }
}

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

// A command lets the host process events while it works, and the host may deliver a second
// click then: a nested command would replace the object layer the running one writes through.
template <class Work> void unless_a_command_runs(const std::string& command, Work&& work) {
    RunningCommand running;
    if (!running.started()) {
        SCENEAPI_LOG(logging::LogLevel::Info)
            << command << " clicked while a command of the add-in runs: ignored";
        return;
    }
    logging::Output2FILE::new_command();
    work();
}

void NBRenderCommandExecutedHandler::notify(const Ptr<CommandEventArgs>& eventArgs) {
    reporting_failures(render_failure_text, [&] {
        unless_a_command_runs(render_command_name(), [&] {
            if (Ptr<Document> document = document_to_run_on(eventArgs))
                render_scene(FusionExporter::instance(), std::move(document));
        });
    });
}

void NBExportCommandExecutedHandler::notify(const Ptr<CommandEventArgs>& eventArgs) {
    reporting_failures(export_failure_text, [&] {
        unless_a_command_runs(export_command_name, [&] {
            if (Ptr<Document> document = document_to_run_on(eventArgs))
                export_scene(FusionExporter::instance(), std::move(document),
                             chosen_export_options(eventArgs->command()));
        });
    });
}

void RenderCommandCreatedHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
    reporting_failures(render_failure_text, [&] { attach_to_execute(eventArgs, executed_); });
}

void ExportCommandCreatedHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
    reporting_failures(export_failure_text, [&] {
        attach_to_execute(eventArgs, executed_);
        add_export_options(eventArgs->command());
    });
}
