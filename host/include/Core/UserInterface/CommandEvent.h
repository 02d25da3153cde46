// An event of a command, for example its execute event.
#pragma once

#include "Core/Application/Event.h"

namespace adsk::core {

class CommandEventHandler;

class CommandEvent : public Event {
public:
    ADSK_HOST_CLASS(core, CommandEvent)

    /// The handler stays the client's and must outlive its registration.
    virtual bool add(CommandEventHandler* handler) = 0;
    virtual bool remove(CommandEventHandler* handler) = 0;
};

} // namespace adsk::core
