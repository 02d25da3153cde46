// The event a command definition fires when the user activates one of its controls.
#pragma once

#include "Core/Application/Event.h"

namespace adsk::core {

class CommandCreatedEventHandler;

class CommandCreatedEvent : public Event {
public:
    ADSK_HOST_CLASS(core, CommandCreatedEvent)

    /// The handler stays the client's and must outlive its registration.
    virtual bool add(CommandCreatedEventHandler* handler) = 0;
    virtual bool remove(CommandCreatedEventHandler* handler) = 0;
};

} // namespace adsk::core
