// Handler of the event that fires when a command has been created.
#pragma once

#include "adsk/core/EventHandler.h"
#include "adsk/core/Memory.h"

namespace adsk::core {

class CommandCreatedEventArgs;

class CommandCreatedEventHandler : public EventHandler {
public:
    virtual void notify(const Ptr<CommandCreatedEventArgs>& eventArgs) = 0;
};

} // namespace adsk::core
