// What the events about any command carry.
#pragma once

#include "Core/Application/EventArgs.h"
#include "Core/CoreTypeDefs.h"

#include <string>

namespace adsk::core {

class CommandDefinition;

class ApplicationCommandEventArgs : public EventArgs {
public:
    ADSK_HOST_CLASS(core, ApplicationCommandEventArgs)

    virtual std::string commandId() const = 0;
    virtual Ptr<CommandDefinition> commandDefinition() const = 0;
    /// Meaningful in commandTerminated only. Interactive tools can leave edits behind whatever
    /// the reason.
    virtual CommandTerminationReason terminationReason() const = 0;
    virtual bool isCanceled() const = 0;
    /// Settable in commandStarting only: true keeps the command from starting.
    virtual bool isCanceled(bool value) = 0;
};

} // namespace adsk::core
