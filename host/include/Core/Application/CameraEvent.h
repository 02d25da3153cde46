// The application's event after the camera of a viewport changed.
#pragma once

#include "Core/Application/Event.h"

namespace adsk::core {

class CameraEventHandler;

class CameraEvent : public Event {
public:
    ADSK_HOST_CLASS(core, CameraEvent)

    /// The handler stays the client's and must outlive its registration.
    virtual bool add(CameraEventHandler* handler) = 0;
    virtual bool remove(CameraEventHandler* handler) = 0;
};

} // namespace adsk::core
