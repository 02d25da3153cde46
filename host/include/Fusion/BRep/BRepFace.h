// A face of a body.
#pragma once

#include "Core/Base.h"
#include "Core/CoreTypeDefs.h"

namespace adsk::core {
class Appearance;
} // namespace adsk::core

namespace adsk::fusion {

class MeshManager;

class BRepFace : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, BRepFace)

    /// The current appearance: the face's own, else the one its body shows.
    virtual core::Ptr<core::Appearance> appearance() const = 0;
    /// Face or Override when the face has an appearance of its own; otherwise where the body's
    /// comes from.
    virtual core::AppearanceSourceTypes appearanceSourceType() const = 0;
    virtual core::Ptr<MeshManager> meshManager() const = 0;
};

} // namespace adsk::fusion
