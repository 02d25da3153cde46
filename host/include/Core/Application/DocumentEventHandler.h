// Handler of the application's document events.
#pragma once

#include "Core/Application/EventHandler.h"
#include "Core/Memory.h"

namespace adsk::core {

class DocumentEventArgs;

class DocumentEventHandler : public EventHandler {
public:
    virtual void notify(const Ptr<DocumentEventArgs>& eventArgs) = 0;
};

} // namespace adsk::core
