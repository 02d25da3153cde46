// A face of a body.
#pragma once

#include "Core/Base.h"

namespace adsk::core {
class Appearance;
} // namespace adsk::core

namespace adsk::fusion {

class MeshManager;

class BRepFace : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, BRepFace)

    /// Null when the face has no appearance of its own.
    virtual core::Ptr<core::Appearance> appearance() const = 0;
    virtual core::Ptr<MeshManager> meshManager() const = 0;
};

} // namespace adsk::fusion
