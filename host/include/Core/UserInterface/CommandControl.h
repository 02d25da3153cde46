// A control that runs a command definition.
#pragma once

#include "Core/UserInterface/ToolbarControl.h"

namespace adsk::core {

class CommandDefinition;

class CommandControl : public ToolbarControl {
public:
    ADSK_HOST_CLASS(core, CommandControl)

    virtual Ptr<CommandDefinition> commandDefinition() const = 0;
    /// Shown on the panel's face; ignored outside a panel.
    virtual bool isPromoted() const = 0;
    virtual bool isPromoted(bool value) = 0;
    virtual bool isPromotedByDefault() const = 0;
    virtual bool isPromotedByDefault(bool value) = 0;
};

} // namespace adsk::core
