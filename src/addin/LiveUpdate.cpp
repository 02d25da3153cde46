// Live update: the host's change events watched, and a quiet moment after them sends the document.
#include "addin/LiveUpdate.h"

#include "addin/CommandNames.h"
#include "addin/FailureReport.h"
#include "addin/RenderCommand.h"
#include "addin/RunningCommand.h"
#include "convert/FusionExporter.h"

#include <utility>

using namespace adsk::core;

namespace {

// The command the host runs whenever no other runs. The reference does not name its id; this is
// the one the host reports.
constexpr const char* select_command_id = "SelectCommand";

} // namespace

// The note comes first: the system's reason may follow the failure's text on lines of its own.
std::string live_update_failure_text(const std::string& reason) {
    std::string text = "\"";
    text += live_update_command_name();
    text += "\" is off now; \"";
    text += render_command_name();
    text += "\" sends the changes when you click it.\n\n";
    text += render_failure_text(reason);
    return text;
}

// Built by appending: GCC 12 warns falsely about a quote character added to a text's front.
std::string live_update_switch_failure_text(const std::string& reason) {
    std::string text = "\"";
    text += live_update_command_name();
    text += "\" failed. Reason: \"";
    text += reason;
    text += "\"";
    return text;
}

LiveUpdate::LiveUpdate(std::function<bool(const std::string&)> is_own_command,
                       qor::LiveLinkServices& services)
    : is_own_command_(std::move(is_own_command)), services_(services) {}

LiveUpdate::~LiveUpdate() {
    switch_off();
}

bool LiveUpdate::switch_on(const Ptr<Application>& application, const Options& options) {
    if (is_on()) {
        return true;
    }
    if (!application) {
        return false;
    }
    application_ = application;
    user_interface_ = application->userInterface();
    bool registered = false;
    if (user_interface_) {
        command_terminated_ = user_interface_->commandTerminated();
        document_activated_ = application->documentActivated();
        camera_changed_ = application->cameraChanged();
        update_due_ = application->registerCustomEvent(update_event_id);
        registered = command_terminated_ && document_activated_ && camera_changed_ && update_due_ &&
                     update_due_->add(&update_due_handler_) &&
                     command_terminated_->add(&edit_handler_) &&
                     document_activated_->add(&document_handler_) &&
                     (!options.follow_camera || camera_changed_->add(&camera_handler_));
    }
    if (!registered) {
        switch_off();
        return false;
    }
    Application* host = application_.get();
    timer_ =
        std::make_unique<QuietTimer>(QuietTimer::Intervals{options.quiet_interval, camera_spacing},
                                     [host] { host->fireCustomEvent(update_event_id); });
    mark(false);
    return true;
}

void LiveUpdate::switch_off() {
    // The thread first: once it has ended nothing can fire the event that goes next.
    timer_.reset();
    if (command_terminated_) {
        command_terminated_->remove(&edit_handler_);
    }
    if (document_activated_) {
        document_activated_->remove(&document_handler_);
    }
    if (camera_changed_) {
        camera_changed_->remove(&camera_handler_);
    }
    if (update_due_) {
        update_due_->remove(&update_due_handler_);
        // An event fired before the thread ended and not yet handled is dropped with it.
        application_->unregisterCustomEvent(update_event_id);
    }
    command_terminated_ = nullptr;
    document_activated_ = nullptr;
    camera_changed_ = nullptr;
    update_due_ = nullptr;
    marked_document_ = nullptr;
    user_interface_ = nullptr;
    application_ = nullptr;
}

void LiveUpdate::mark(bool view_only) noexcept {
    if (!timer_) {
        return;
    }
    try {
        marked_document_ = application_->activeDocument();
    } catch (...) {
        marked_document_ = nullptr;
    }
    if (view_only) {
        timer_->mark_camera();
    } else {
        timer_->mark_edit();
    }
}

bool LiveUpdate::host_is_idle() const {
    return !RunningCommand::any() && user_interface_->activeCommand() == select_command_id;
}

bool LiveUpdate::update_due() {
    if (!timer_) {
        return true;
    }
    if (!host_is_idle()) {
        // Tried again once the user has left the host alone for another quiet interval.
        timer_->mark_edit();
        return true;
    }
    Ptr<Document> document = application_->activeDocument();
    // Another document became the active one since the mark; its activation marked it anew.
    if (!document || document != marked_document_) {
        return true;
    }
    // A click the host delivers while the transfer lets it process events does nothing.
    const RunningCommand running;
    return render_scene(FusionExporter::instance(), document, services_, live_update_failure_text);
}

void LiveUpdate::switch_off_after_failure() {
    switch_off();
    if (switched_off_by_failure) {
        switched_off_by_failure();
    }
}

void LiveUpdate::command_terminated(const Ptr<ApplicationCommandEventArgs>& args) {
    try {
        // The add-in's own commands change nothing in the design.
        if (args && is_own_command_(args->commandId())) {
            return;
        }
    } catch (...) {
    }
    mark(false);
}

void LiveUpdate::document_activated(const Ptr<DocumentEventArgs>& /*args*/) {
    mark(false);
}

void LiveUpdate::camera_changed(const Ptr<CameraEventArgs>& /*args*/) {
    mark(true);
}

void LiveUpdate::update_event(const Ptr<CustomEventArgs>& /*args*/) {
    bool failure_shown = false;
    const bool finished =
        reporting_failures(live_update_failure_text, [&] { failure_shown = !update_due(); });
    if (!finished || failure_shown) {
        switch_off_after_failure();
    }
}
