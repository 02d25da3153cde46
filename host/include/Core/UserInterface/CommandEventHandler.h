// Handler of a command's events, among them execute.
#pragma once

#include "Core/Application/EventHandler.h"
#include "Core/Memory.h"

namespace adsk::core {

class CommandEventArgs;

class CommandEventHandler : public EventHandler {
public:
    virtual void notify(const Ptr<CommandEventArgs>& eventArgs) = 0;
};

} // namespace adsk::core
