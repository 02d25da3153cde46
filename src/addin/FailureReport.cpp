// A command's failure shown in a message box over or after its progress dialog, and logged.
#include "addin/FailureReport.h"

#include "addin/CommandProgress.h"
#include "convert/FusionExporter.h"
#include "platform/result.h"
#include <Core/CoreAll.h>

#include <typeinfo>

using namespace adsk::core;

std::string reason_of(const std::exception& error) {
    // The host's missing-object error is a plain std::exception whose text the runtime makes up.
    if (typeid(error) == typeid(std::exception)) {
        return "The host did not give an object the command needs.";
    }
    return error.what();
}

std::string explanation_of(const std::exception& error) {
    const auto* explained = dynamic_cast<const platform::ExplainedError*>(&error);
    return explained && !explained->explanation().empty() ? "\n" + explained->explanation() : "";
}

void show_failure(const std::string& text) noexcept {
    try {
        note_failure(text);
        Ptr<UserInterface> user_interface = FusionExporter::held_user_interface;
        if (!user_interface) {
            if (Ptr<Application> application = Application::get()) {
                user_interface = application->userInterface();
            }
        }
        if (user_interface) {
            user_interface->messageBox(text, "", OKButtonType, NoIconIconType);
        }
    } catch (...) {
        // Nowhere left to report to; the host must still get its thread back.
    }
}
