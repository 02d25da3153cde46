// The inputs of a command's dialog.
#pragma once

#include "Core/Base.h"

#include <cstddef>

namespace adsk::core {

class CommandInputs : public Base {
public:
    ADSK_HOST_CLASS(core, CommandInputs)

    virtual size_t count() const = 0;
};

} // namespace adsk::core
