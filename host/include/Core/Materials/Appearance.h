// How a surface looks, as a list of typed properties.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class Properties;

class Appearance : public Base {
public:
    ADSK_HOST_CLASS(core, Appearance)

    /// Unique internal id.
    virtual std::string id() const = 0;
    virtual std::string name() const = 0;
    virtual Ptr<Properties> appearanceProperties() const = 0;
};

} // namespace adsk::core
