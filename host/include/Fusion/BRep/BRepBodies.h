// The bodies of a component.
#pragma once

#include "Core/Base.h"

#include <cstddef>

namespace adsk::fusion {

class BRepBody;

class BRepBodies : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, BRepBodies)

    virtual size_t count() const = 0;
    virtual core::Ptr<BRepBody> item(size_t index) const = 0;
};

} // namespace adsk::fusion
