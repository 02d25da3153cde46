// Handler of the camera event.
#pragma once

#include "Core/Application/EventHandler.h"
#include "Core/Memory.h"

namespace adsk::core {

class CameraEventArgs;

class CameraEventHandler : public EventHandler {
public:
    virtual void notify(const Ptr<CameraEventArgs>& eventArgs) = 0;
};

} // namespace adsk::core
