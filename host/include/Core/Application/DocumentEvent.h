// The application's events about documents, such as one becoming the active one.
#pragma once

#include "Core/Application/Event.h"

namespace adsk::core {

class DocumentEventHandler;

class DocumentEvent : public Event {
public:
    ADSK_HOST_CLASS(core, DocumentEvent)

    /// The handler stays the client's and must outlive its registration.
    virtual bool add(DocumentEventHandler* handler) = 0;
    virtual bool remove(DocumentEventHandler* handler) = 0;
};

} // namespace adsk::core
