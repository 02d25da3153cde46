// How the controls of a command definition look and behave.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class ControlDefinition : public Base {
public:
    ADSK_HOST_CLASS(core, ControlDefinition)

    virtual std::string name() const = 0;
};

} // namespace adsk::core
