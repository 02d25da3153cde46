// The application of the in-memory host, its preferences, and the entry points tests use to fill
// it and install it as the running application.
#pragma once

#include "Core/Application/Application.h"
#include "Core/Application/CameraEvent.h"
#include "Core/Application/CameraEventArgs.h"
#include "Core/Application/CameraEventHandler.h"
#include "Core/Application/CustomEvent.h"
#include "Core/Application/CustomEventArgs.h"
#include "Core/Application/CustomEventHandler.h"
#include "Core/Application/DocumentEvent.h"
#include "Core/Application/DocumentEventArgs.h"
#include "Core/Application/DocumentEventHandler.h"
#include "Core/Application/GeneralPreferences.h"
#include "Core/Application/Preferences.h"
#include "HostSeams.h"
#include "sim/SimDesign.h"
#include "sim/SimEvent.h"
#include "sim/SimGeometry.h"
#include "sim/SimUserInterface.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace adsk::sim {

class SimGeneralPreferences final : public Object<core::GeneralPreferences> {
public:
    core::DefaultModelingOrientations up_axis = core::YUpModelingOrientation;

    core::DefaultModelingOrientations defaultModelingOrientation() const override {
        return up_axis;
    }
};

class SimPreferences final : public Object<core::Preferences> {
public:
    SimPreferences() : general_(make<SimGeneralPreferences>()) {}

    core::Ptr<SimGeneralPreferences> general_;

    core::Ptr<core::GeneralPreferences> generalPreferences() const override { return general_; }
};

class SimDocumentEventArgs final : public Object<core::DocumentEventArgs, core::EventArgs> {
public:
    core::Ptr<core::Event> firing_event_;
    core::Ptr<core::Document> document_;

    core::Ptr<core::Event> firingEvent() const override { return firing_event_; }
    core::Ptr<core::Document> document() const override { return document_; }
};

class SimCameraEventArgs final : public Object<core::CameraEventArgs, core::EventArgs> {
public:
    core::Ptr<core::Event> firing_event_;
    core::Ptr<core::Viewport> viewport_;

    core::Ptr<core::Event> firingEvent() const override { return firing_event_; }
    core::Ptr<core::Viewport> viewport() const override { return viewport_; }
};

class SimCustomEventArgs final : public Object<core::CustomEventArgs, core::EventArgs> {
public:
    core::Ptr<core::Event> firing_event_;
    std::string additional_info_;

    core::Ptr<core::Event> firingEvent() const override { return firing_event_; }
    std::string additionalInfo() const override { return additional_info_; }
};

using SimDocumentEvent =
    SimEvent<core::DocumentEvent, core::DocumentEventHandler, core::DocumentEventArgs>;
using SimCameraEvent = SimEvent<core::CameraEvent, core::CameraEventHandler, core::CameraEventArgs>;
using SimCustomEvent = SimEvent<core::CustomEvent, core::CustomEventHandler, core::CustomEventArgs>;

/// Every part can be left out (set to null) to take the paths of a host that cannot give it.
/// Processes the events of its user interface when installed.
class SimApplication final : public Object<core::Application>, public host::EventLoop {
public:
    SimApplication();
    ~SimApplication() override;

    core::Ptr<SimUserInterface> user_interface_;
    std::vector<core::Ptr<SimDocument>> documents;
    core::Ptr<SimDocument> active_document_;
    core::Ptr<SimPreferences> preferences_;
    core::Ptr<SimViewport> viewport_;
    core::Ptr<SimDocumentEvent> document_activated_;
    core::Ptr<SimCameraEvent> camera_changed_;
    /// The custom events registered now, by id.
    std::map<std::string, core::Ptr<SimCustomEvent>> custom_events;

    /// Opens a new empty document; the first one opened becomes the active one.
    core::Ptr<SimDocument> add_document(const std::string& name);
    /// Closes the document, as the user does: it leaves the open documents, is active no more,
    /// and is no longer valid.
    void close_document(const core::Ptr<SimDocument>& document);

    core::Ptr<core::UserInterface> userInterface() const override { return user_interface_; }
    core::Ptr<core::Document> activeDocument() const override { return active_document_; }
    core::Ptr<core::Preferences> preferences() const override { return preferences_; }
    core::Ptr<core::Viewport> activeViewport() const override { return viewport_; }

    core::Ptr<core::DocumentEvent> documentActivated() const override {
        return document_activated_;
    }
    core::Ptr<core::CameraEvent> cameraChanged() const override { return camera_changed_; }
    core::Ptr<core::CustomEvent> registerCustomEvent(const std::string& eventId) override;
    bool fireCustomEvent(const std::string& eventId, const std::string& additionalInfo) override;
    bool unregisterCustomEvent(const std::string& eventId) override;

    /// The document becomes the active one; documentActivated fires.
    void activate_document(const core::Ptr<SimDocument>& document);
    /// The user moved the view: cameraChanged fires for the active viewport.
    void move_camera();

    /// What the host does while it waits for the user: handles the custom events fired so far,
    /// in the order fired; those whose id is no longer registered are dropped. Returns how many
    /// were handled.
    size_t deliver_custom_events();
    /// Idle for the duration: handles custom events as they are fired, until it has passed.
    void idle_for(std::chrono::milliseconds duration);

    /// doEvents: lets the user interface process its events and delivers the custom events
    /// waiting, as the host delivers any event there.
    void processEvents() override;

private:
    struct FiredEvent {
        std::string id, additional_info;
    };

    // Guards what fireCustomEvent, the one call made from other threads, reads and writes.
    std::mutex fired_mutex_;
    std::condition_variable fired_;
    std::set<std::string> registered_ids_;
    std::deque<FiredEvent> fired_events_;
};

/// Installs a new application as the running one for its lifetime, then puts back the one that
/// ran before.
class InstalledApplication {
public:
    InstalledApplication();
    ~InstalledApplication();
    InstalledApplication(const InstalledApplication&) = delete;
    InstalledApplication& operator=(const InstalledApplication&) = delete;

    SimApplication* operator->() const { return application.get(); }
    SimApplication& operator*() const { return *application; }

    const core::Ptr<SimApplication> application;

private:
    const core::Ptr<core::Application> previous_;
    host::EventLoop* const previous_loop_;
};

} // namespace adsk::sim
