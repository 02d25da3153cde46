// What the camera event carries.
#pragma once

#include "Core/Application/EventArgs.h"

namespace adsk::core {

class Viewport;

class CameraEventArgs : public EventArgs {
public:
    ADSK_HOST_CLASS(core, CameraEventArgs)

    virtual Ptr<Viewport> viewport() const = 0;
};

} // namespace adsk::core
