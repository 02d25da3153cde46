// A solid or surface body.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {
class Appearance;
} // namespace adsk::core

namespace adsk::fusion {

class BRepFaces;

class BRepBody : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, BRepBody)

    virtual std::string name() const = 0;
    virtual bool isVisible() const = 0;
    /// Null when the body has no appearance of its own.
    virtual core::Ptr<core::Appearance> appearance() const = 0;
    virtual core::Ptr<BRepFaces> faces() const = 0;
};

} // namespace adsk::fusion
