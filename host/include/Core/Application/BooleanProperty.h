// A yes-or-no property.
#pragma once

#include "Core/Application/Property.h"

namespace adsk::core {

class BooleanProperty : public Property {
public:
    ADSK_HOST_CLASS(core, BooleanProperty)

    virtual bool value() const = 0;
};

} // namespace adsk::core
