// A command as the user interface knows it, before the user starts it.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class CommandCreatedEvent;
class ControlDefinition;

class CommandDefinition : public Base {
public:
    ADSK_HOST_CLASS(core, CommandDefinition)

    virtual std::string id() const = 0;
    virtual std::string name() const = 0;
    virtual std::string tooltip() const = 0;
    virtual std::string resourceFolder() const = 0;
    /// Fires when the user activates a control of the definition, carrying a fresh Command.
    virtual Ptr<CommandCreatedEvent> commandCreated() const = 0;
    /// What its controls are: a button, a check box (CheckBoxControlDefinition), ...
    virtual Ptr<ControlDefinition> controlDefinition() const = 0;
    /// Fails for the host's own definitions.
    virtual bool deleteMe() = 0;
};

} // namespace adsk::core
