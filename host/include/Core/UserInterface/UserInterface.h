// The application's user interface: commands, toolbars, workspaces and dialogs.
#pragma once

#include "Core/Base.h"
#include "Core/CoreTypeDefs.h"

#include <string>

namespace adsk::core {

class ApplicationCommandEvent;
class CommandDefinitions;
class FileDialog;
class ProgressDialog;
class Toolbars;
class Workspaces;

class UserInterface : public Base {
public:
    ADSK_HOST_CLASS(core, UserInterface)

    /// Modal; returns the button that closed the box.
    virtual DialogResults messageBox(const std::string& text, const std::string& title = "",
                                     MessageBoxButtonTypes buttons = OKButtonType,
                                     MessageBoxIconTypes icon = NoIconIconType) const = 0;
    virtual Ptr<FileDialog> createFileDialog() = 0;
    virtual Ptr<ProgressDialog> createProgressDialog() = 0;
    virtual Ptr<CommandDefinitions> commandDefinitions() const = 0;
    virtual Ptr<Toolbars> toolbars() const = 0;
    virtual Ptr<Workspaces> workspaces() const = 0;
    /// Fires before any command of the application starts; a handler can cancel it.
    virtual Ptr<ApplicationCommandEvent> commandStarting() const = 0;
    /// Fires after any command of the application ended, for whatever reason.
    virtual Ptr<ApplicationCommandEvent> commandTerminated() const = 0;
    /// The id of the running command; the Select command runs whenever no other does.
    virtual std::string activeCommand() const = 0;
};

} // namespace adsk::core
