// The faces of a body.
#pragma once

#include "Core/Base.h"

#include <cstddef>

namespace adsk::fusion {

class BRepFace;

class BRepFaces : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, BRepFaces)

    virtual size_t count() const = 0;
    virtual core::Ptr<BRepFace> item(size_t index) const = 0;
};

} // namespace adsk::fusion
