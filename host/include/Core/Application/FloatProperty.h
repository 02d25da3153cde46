// A number property.
#pragma once

#include "Core/Application/Property.h"

namespace adsk::core {

class FloatProperty : public Property {
public:
    ADSK_HOST_CLASS(core, FloatProperty)

    virtual double value() const = 0;
};

} // namespace adsk::core
