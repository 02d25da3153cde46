// The units of a product.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class UnitsManager : public Base {
public:
    ADSK_HOST_CLASS(core, UnitsManager)

    /// The length unit the user chose, for example "mm" or "in".
    virtual std::string defaultLengthUnits() const = 0;
};

} // namespace adsk::core
