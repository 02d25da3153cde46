// The host application: the root object from which everything else is reached.
#pragma once

#include "Core/Base.h"
#include "Core/OSMacros.h"

#include <string>

namespace adsk::core {

class CameraEvent;
class CustomEvent;
class Document;
class DocumentEvent;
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

    /// Fires after a document became the active one.
    virtual Ptr<DocumentEvent> documentActivated() const = 0;
    /// Fires after a viewport's camera changed: rotate, zoom, pan, projection, extent. Many times
    /// a second while the user orbits.
    virtual Ptr<CameraEvent> cameraChanged() const = 0;
    /// Null when the id is taken.
    virtual Ptr<CustomEvent> registerCustomEvent(const std::string& eventId) = 0;
    /// Queues the event; its handlers run on the main thread when the application is idle. The
    /// one call any thread may make.
    virtual bool fireCustomEvent(const std::string& eventId,
                                 const std::string& additionalInfo = "") = 0;
    virtual bool unregisterCustomEvent(const std::string& eventId) = 0;
};

} // namespace adsk::core
