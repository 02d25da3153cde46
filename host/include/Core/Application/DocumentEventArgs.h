// What the document events carry.
#pragma once

#include "Core/Application/EventArgs.h"

namespace adsk::core {

class Document;

class DocumentEventArgs : public EventArgs {
public:
    ADSK_HOST_CLASS(core, DocumentEventArgs)

    /// Can be null.
    virtual Ptr<Document> document() const = 0;
};

} // namespace adsk::core
