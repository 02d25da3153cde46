// Handler of the events about any command of the application.
#pragma once

#include "Core/Application/EventHandler.h"
#include "Core/Memory.h"

namespace adsk::core {

class ApplicationCommandEventArgs;

class ApplicationCommandEventHandler : public EventHandler {
public:
    virtual void notify(const Ptr<ApplicationCommandEventArgs>& eventArgs) = 0;
};

} // namespace adsk::core
