// Handler of a custom event, called on the application's main thread.
#pragma once

#include "Core/Application/EventHandler.h"
#include "Core/Memory.h"

namespace adsk::core {

class CustomEventArgs;

class CustomEventHandler : public EventHandler {
public:
    virtual void notify(const Ptr<CustomEventArgs>& eventArgs) = 0;
};

} // namespace adsk::core
