// The host application: the root object from which everything else is reached.
#pragma once

#include "Core/Base.h"
#include "Core/OSMacros.h"

namespace adsk::core {

class Document;
class Preferences;
class UserInterface;
class Viewport;

class Application : public Base {
public:
    ADSK_HOST_CLASS(core, Application)

    /// The running application; null when there is none.
    ADSK_HOST_API static Ptr<Application> get();

    virtual Ptr<UserInterface> userInterface() const = 0;
    /// Null when no document is open.
    virtual Ptr<Document> activeDocument() const = 0;
    virtual Ptr<Preferences> preferences() const = 0;
    virtual Ptr<Viewport> activeViewport() const = 0;
};

} // namespace adsk::core
