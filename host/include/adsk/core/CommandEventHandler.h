// Handler of a command's events, among them execute.
#pragma once

#include "adsk/core/EventHandler.h"
#include "adsk/core/Memory.h"

namespace adsk::core {

class CommandEventArgs;

class CommandEventHandler : public EventHandler {
public:
    virtual void notify(const Ptr<CommandEventArgs>& eventArgs) = 0;
};

} // namespace adsk::core
