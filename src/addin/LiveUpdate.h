// Live update: the active document sent to the renderer by itself, shortly after each edit.
#pragma once

#include "addin/QuietTimer.h"
#include "importers/sceneapi/livelink/LiveLinkServices.h"
#include <Core/CoreAll.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

/// What a failed automatic transfer shows: that live update is off now, then the render
/// command's text.
std::string live_update_failure_text(const std::string& reason);

/// What the live update check box shows when switching fails for the reason given.
std::string live_update_switch_failure_text(const std::string& reason);

/// While on, every edit (a command of the host that terminated), every activation of a document
/// and, when it follows the camera, every change of the view marks the design as changed; the
/// handlers do nothing else. Once no mark came for the quiet interval, the timer thread fires a
/// custom event, and its handler, on the host's main thread, runs the render command's transfer
/// on the active document. The host's API is called from the main thread only, except for
/// firing the custom event, the way the host names for other threads. The transfer waits while
/// a command other than the host's Select command runs (an open dialog) and while one of the
/// add-in's commands runs, an automatic transfer included (RunningCommand): it is tried again a
/// quiet interval later. A
/// failure is shown once, switches live update off and then calls `switched_off_by_failure`.
class LiveUpdate {
public:
    struct Options {
        /// How long the user must have left the design alone before the changes go out.
        std::chrono::milliseconds quiet_interval{500};
        /// The renderer's camera follows the host's view once it stops moving.
        bool follow_camera = true;
    };
    /// Changes of the view alone go out at most this often, however short the quiet interval.
    static constexpr std::chrono::milliseconds camera_spacing{500};
    /// The id of the custom event the timer thread fires.
    static constexpr const char* update_event_id = "nimBrel7LiveUpdateDue";

    /// `is_own_command` tells the add-in's own commands, whose ends are no edits. Tests hand in
    /// fake services.
    explicit LiveUpdate(std::function<bool(const std::string& command_id)> is_own_command,
                        qor::LiveLinkServices& services = qor::installed_live_link());
    /// Switches off.
    ~LiveUpdate();
    LiveUpdate(const LiveUpdate&) = delete;
    LiveUpdate& operator=(const LiveUpdate&) = delete;

    /// Registers the custom event and the handlers on the host's events and starts the timer
    /// thread. False, with nothing left registered, when the host refuses one of them. Switching
    /// on marks the design, so that the renderer gets it without waiting for an edit.
    bool switch_on(const adsk::core::Ptr<adsk::core::Application>& application,
                   const Options& options);
    /// Ends the timer thread, then removes every handler and unregisters the custom event, all
    /// before it returns; a pending update is dropped. Harmless when off.
    void switch_off();
    bool is_on() const { return timer_ != nullptr; }

    /// Told after a failure switched live update off; may be empty.
    std::function<void()> switched_off_by_failure;

private:
    /// Hands the host's call on to a member of the owner.
    template <class HandlerBase, class Args> class Forward final : public HandlerBase {
    public:
        using Reaction = void (LiveUpdate::*)(const adsk::core::Ptr<Args>&);
        Forward(LiveUpdate& owner, Reaction reaction) : owner_(owner), reaction_(reaction) {}
        void notify(const adsk::core::Ptr<Args>& eventArgs) override {
            (owner_.*reaction_)(eventArgs);
        }

    private:
        LiveUpdate& owner_;
        Reaction reaction_;
    };

    void command_terminated(const adsk::core::Ptr<adsk::core::ApplicationCommandEventArgs>& args);
    void document_activated(const adsk::core::Ptr<adsk::core::DocumentEventArgs>& args);
    void camera_changed(const adsk::core::Ptr<adsk::core::CameraEventArgs>& args);
    void update_event(const adsk::core::Ptr<adsk::core::CustomEventArgs>& args);
    /// The design (or with `view_only` the view alone) changed in the document active now; the
    /// handlers do nothing more.
    void mark(bool view_only) noexcept;
    /// Runs the transfer when the host is idle and the marked document still the active one.
    /// False when the transfer showed a failure.
    bool update_due();
    bool host_is_idle() const;
    void switch_off_after_failure();

    std::function<bool(const std::string&)> is_own_command_;
    qor::LiveLinkServices& services_;
    Forward<adsk::core::ApplicationCommandEventHandler, adsk::core::ApplicationCommandEventArgs>
        edit_handler_{*this, &LiveUpdate::command_terminated};
    Forward<adsk::core::DocumentEventHandler, adsk::core::DocumentEventArgs> document_handler_{
        *this, &LiveUpdate::document_activated};
    Forward<adsk::core::CameraEventHandler, adsk::core::CameraEventArgs> camera_handler_{
        *this, &LiveUpdate::camera_changed};
    Forward<adsk::core::CustomEventHandler, adsk::core::CustomEventArgs> update_due_handler_{
        *this, &LiveUpdate::update_event};

    adsk::core::Ptr<adsk::core::Application> application_;
    adsk::core::Ptr<adsk::core::UserInterface> user_interface_;
    adsk::core::Ptr<adsk::core::ApplicationCommandEvent> command_terminated_;
    adsk::core::Ptr<adsk::core::DocumentEvent> document_activated_;
    adsk::core::Ptr<adsk::core::CameraEvent> camera_changed_;
    adsk::core::Ptr<adsk::core::CustomEvent> update_due_;
    /// The document that was active at the last mark; the update goes to it alone.
    adsk::core::Ptr<adsk::core::Document> marked_document_;
    // Last: ended first, so that nothing fires while the rest goes.
    std::unique_ptr<QuietTimer> timer_;
};
