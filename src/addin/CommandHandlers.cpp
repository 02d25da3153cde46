// The command handlers: which document a click runs on, and every failure shown as the command's.
#include "addin/CommandHandlers.h"

#include "addin/CommandNames.h"
#include "addin/CommandProgress.h"
#include "addin/ExportCommand.h"
#include "addin/ExportDialog.h"
#include "addin/FailureReport.h"
#include "addin/LiveUpdate.h"
#include "addin/RenderCommand.h"
#include "addin/RunningCommand.h"
#include "convert/FusionExporter.h"
#include "log/Log.h"
#include <Core/CoreAll.h>

using namespace adsk::core;

namespace {

void attach_to_execute(const Ptr<CommandCreatedEventArgs>& eventArgs,
                       CommandEventHandler& executed) {
    Ptr<Command> command = eventArgs->command();
    if (!command) {
        return;
    }
    Ptr<CommandEvent> execute = command->execute();
    if (!execute) {
        return;
    }
    execute->add(&executed);
}

/// The document to run a command on: null unless the event comes from a command that is still
/// whole and a document is active.
Ptr<Document> document_to_run_on(const Ptr<CommandEventArgs>& eventArgs) {
    Ptr<Event> event = eventArgs->firingEvent();
    if (!event) {
        return nullptr;
    }
    Ptr<Base> sender = event->sender();
    if (!sender) {
        return nullptr;
    }
    Ptr<Command> command = sender;
    if (!command || !command->commandInputs()) {
        return nullptr;
    }
    if (!FusionExporter::held_application) {
        return nullptr;
    }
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
            if (Ptr<Document> document = document_to_run_on(eventArgs)) {
                render_scene(FusionExporter::instance(), std::move(document));
            }
        });
    });
}

void NBExportCommandExecutedHandler::notify(const Ptr<CommandEventArgs>& eventArgs) {
    reporting_failures(export_failure_text, [&] {
        unless_a_command_runs(export_command_name, [&] {
            if (Ptr<Document> document = document_to_run_on(eventArgs)) {
                export_scene(FusionExporter::instance(), std::move(document),
                             chosen_export_options(eventArgs->command()));
            }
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

void LiveUpdateCommandExecutedHandler::notify(const Ptr<CommandEventArgs>& eventArgs) {
    reporting_failures(live_update_switch_failure_text, [&] {
        Ptr<Command> command = eventArgs->command();
        if (!command) {
            return;
        }
        Ptr<CommandDefinition> definition = command->parentCommandDefinition();
        if (!definition) {
            return;
        }
        Ptr<CheckBoxControlDefinition> check_box = definition->controlDefinition();
        if (check_box) {
            switch_to_(check_box->isChecked());
        }
    });
}

void LiveUpdateCommandCreatedHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
    reporting_failures(live_update_switch_failure_text,
                       [&] { attach_to_execute(eventArgs, executed_); });
}
