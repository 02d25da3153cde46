// The user interface's events about any command of the application: starting, terminated.
#pragma once

#include "Core/Application/Event.h"

namespace adsk::core {

class ApplicationCommandEventHandler;

class ApplicationCommandEvent : public Event {
public:
    ADSK_HOST_CLASS(core, ApplicationCommandEvent)

    /// The handler stays the client's and must outlive its registration.
    virtual bool add(ApplicationCommandEventHandler* handler) = 0;
    virtual bool remove(ApplicationCommandEventHandler* handler) = 0;
};

} // namespace adsk::core
