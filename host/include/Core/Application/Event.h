// An event the host fires; handlers are added to its typed subclasses.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class Event : public Base {
public:
    ADSK_HOST_CLASS(core, Event)

    virtual std::string name() const = 0;
    /// The object that fires the event; for command events the Command.
    virtual Ptr<Base> sender() const = 0;
};

} // namespace adsk::core
