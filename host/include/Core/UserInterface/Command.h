// One run of a command, created when the user activates its control.
#pragma once

#include "Core/Base.h"

namespace adsk::core {

class CommandDefinition;
class CommandEvent;
class CommandInputs;

class Command : public Base {
public:
    ADSK_HOST_CLASS(core, Command)

    virtual Ptr<CommandDefinition> parentCommandDefinition() const = 0;
    virtual Ptr<CommandInputs> commandInputs() const = 0;
    virtual Ptr<CommandEvent> execute() const = 0;
};

} // namespace adsk::core
