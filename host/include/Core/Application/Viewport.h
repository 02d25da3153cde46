// A view of the design on the screen.
#pragma once

#include "Core/Base.h"

namespace adsk::core {

class Camera;

class Viewport : public Base {
public:
    ADSK_HOST_CLASS(core, Viewport)

    /// A copy of the viewport's camera.
    virtual Ptr<Camera> camera() const = 0;
};

} // namespace adsk::core
