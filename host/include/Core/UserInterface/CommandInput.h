// One input of a command's dialog.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class CommandInput : public Base {
public:
    ADSK_HOST_CLASS(core, CommandInput)

    /// Unique among the command's inputs.
    virtual std::string id() const = 0;
    /// The label the dialog shows.
    virtual std::string name() const = 0;
};

} // namespace adsk::core
