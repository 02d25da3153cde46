// A solid or surface body.
#pragma once

#include "Core/Base.h"
#include "Core/CoreTypeDefs.h"

#include <string>

namespace adsk::core {
class Appearance;
class BoundingBox3D;
} // namespace adsk::core

namespace adsk::fusion {

class BRepFaces;

class BRepBody : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, BRepBody)

    virtual std::string name() const = 0;
    virtual bool isVisible() const = 0;
    /// The current appearance: the body's own, else its material's. Never null for a valid body.
    virtual core::Ptr<core::Appearance> appearance() const = 0;
    /// Body or Override when the body has an appearance of its own; Material otherwise.
    virtual core::AppearanceSourceTypes appearanceSourceType() const = 0;
    virtual core::Ptr<BRepFaces> faces() const = 0;
    /// The box around the body in its component's space; null when the host cannot give one.
    virtual core::Ptr<core::BoundingBox3D> boundingBox() const = 0;
};

} // namespace adsk::fusion
