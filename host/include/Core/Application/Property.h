// A property; its objectType() names the subclass.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class Property : public Base {
public:
    ADSK_HOST_CLASS(core, Property)

    /// Stable id, for example "generic_diffuse".
    virtual std::string id() const = 0;
    virtual std::string name() const = 0;
};

} // namespace adsk::core
