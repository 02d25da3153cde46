// An event a client registered under an id of its own and fires itself.
#pragma once

#include "Core/Application/Event.h"

namespace adsk::core {

class CustomEventHandler;

class CustomEvent : public Event {
public:
    ADSK_HOST_CLASS(core, CustomEvent)

    /// The handler stays the client's and must outlive its registration.
    virtual bool add(CustomEventHandler* handler) = 0;
    virtual bool remove(CustomEventHandler* handler) = 0;
};

} // namespace adsk::core
