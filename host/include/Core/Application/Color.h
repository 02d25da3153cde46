// A colour with opacity; components from 0 to 255, opacity 255 is opaque.
#pragma once

#include "Core/Base.h"

namespace adsk::core {

class Color : public Base {
public:
    ADSK_HOST_CLASS(core, Color)

    virtual short red() const = 0;
    virtual short green() const = 0;
    virtual short blue() const = 0;
    virtual short opacity() const = 0;
    virtual bool getColor(short& red, short& green, short& blue, short& opacity) const = 0;
};

} // namespace adsk::core
