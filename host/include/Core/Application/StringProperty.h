// A text property.
#pragma once

#include "Core/Application/Property.h"

#include <string>

namespace adsk::core {

class StringProperty : public Property {
public:
    ADSK_HOST_CLASS(core, StringProperty)

    virtual std::string value() const = 0;
};

} // namespace adsk::core
