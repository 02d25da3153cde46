// Handler of the event that fires when a command has been created.
#pragma once

#include "Core/Application/EventHandler.h"
#include "Core/Memory.h"

namespace adsk::core {

class CommandCreatedEventArgs;

class CommandCreatedEventHandler : public EventHandler {
public:
    virtual void notify(const Ptr<CommandCreatedEventArgs>& eventArgs) = 0;
};

} // namespace adsk::core
