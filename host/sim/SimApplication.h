// The application of the in-memory host, its preferences, and the entry points tests use to fill
// it and install it as the running application.
#pragma once

#include "Core/Application/Application.h"
#include "Core/Application/GeneralPreferences.h"
#include "Core/Application/Preferences.h"
#include "HostSeams.h"
#include "sim/SimDesign.h"
#include "sim/SimGeometry.h"
#include "sim/SimUserInterface.h"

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

/// Every part can be left out (set to null) to take the paths of a host that cannot give it.
/// Processes the events of its user interface when installed.
class SimApplication final : public Object<core::Application>, public host::EventLoop {
public:
    SimApplication();

    core::Ptr<SimUserInterface> user_interface_;
    std::vector<core::Ptr<SimDocument>> documents;
    core::Ptr<SimDocument> active_document_;
    core::Ptr<SimPreferences> preferences_;
    core::Ptr<SimViewport> viewport_;

    /// Opens a new empty document; the first one opened becomes the active one.
    core::Ptr<SimDocument> add_document(const std::string& name);
    /// Closes the document, as the user does: it leaves the open documents, is active no more,
    /// and is no longer valid.
    void close_document(const core::Ptr<SimDocument>& document);

    core::Ptr<core::UserInterface> userInterface() const override { return user_interface_; }
    core::Ptr<core::Document> activeDocument() const override { return active_document_; }
    core::Ptr<core::Preferences> preferences() const override { return preferences_; }
    core::Ptr<core::Viewport> activeViewport() const override { return viewport_; }

    void processEvents() override;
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
