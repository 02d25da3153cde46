// What a handler receives when an event fires.
#pragma once

#include "Core/Base.h"

namespace adsk::core {

class Event;

class EventArgs : public Base {
public:
    ADSK_HOST_CLASS(core, EventArgs)

    virtual Ptr<Event> firingEvent() const = 0;
};

} // namespace adsk::core
