// What a custom event carries: the text given when it was fired.
#pragma once

#include "Core/Application/EventArgs.h"

#include <string>

namespace adsk::core {

class CustomEventArgs : public EventArgs {
public:
    ADSK_HOST_CLASS(core, CustomEventArgs)

    virtual std::string additionalInfo() const = 0;
};

} // namespace adsk::core
