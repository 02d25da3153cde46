// What the command-created event carries: the new command.
#pragma once

#include "Core/Application/EventArgs.h"

namespace adsk::core {

class Command;

class CommandCreatedEventArgs : public EventArgs {
public:
    ADSK_HOST_CLASS(core, CommandCreatedEventArgs)

    virtual Ptr<Command> command() const = 0;
};

} // namespace adsk::core
