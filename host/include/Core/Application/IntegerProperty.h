// An integer property.
#pragma once

#include "Core/Application/Property.h"

namespace adsk::core {

class IntegerProperty : public Property {
public:
    ADSK_HOST_CLASS(core, IntegerProperty)

    virtual int value() const = 0;
};

} // namespace adsk::core
