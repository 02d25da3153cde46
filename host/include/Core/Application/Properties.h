// A list of properties of an appearance or texture.
#pragma once

#include "Core/Base.h"

#include <cstddef>
#include <string>

namespace adsk::core {

class Property;

class Properties : public Base {
public:
    ADSK_HOST_CLASS(core, Properties)

    virtual size_t count() const = 0;
    virtual Ptr<Property> item(int index) const = 0;
    virtual Ptr<Property> itemById(const std::string& id) const = 0;
};

} // namespace adsk::core
