// What a command's events carry.
#pragma once

#include "Core/Application/EventArgs.h"

namespace adsk::core {

class Command;

class CommandEventArgs : public EventArgs {
public:
    ADSK_HOST_CLASS(core, CommandEventArgs)

    virtual Ptr<Command> command() const = 0;
};

} // namespace adsk::core
