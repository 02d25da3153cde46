// The in-memory host's application: its documents, event processing and the count of live objects.
#include "sim/SimApplication.h"

#include "HostSeams.h"

namespace adsk::sim {
namespace {

// Runs the host's event traffic and keeps the process-wide count of live objects. Custom events
// take two steps: fireCustomEvent only queues an id and its text under the mutex, and
// deliver_custom_events later runs the handlers on the thread that calls it, from processEvents or
// idle_for. Document and camera events skip the queue and fire at once. InstalledApplication makes
// one such application the running one and puts the previous application and event loop back when
// it goes.
int live_count = 0;

} // namespace

int live_objects() {
    return live_count;
}

void detail::count_object(int delta) {
    live_count += delta;
}

SimApplication::SimApplication()
    : user_interface_(make<SimUserInterface>()), preferences_(make<SimPreferences>()),
      viewport_(make<SimViewport>()),
      document_activated_(make<SimDocumentEvent>("OnDocumentActivated", this)),
      camera_changed_(make<SimCameraEvent>("OnCameraChanged", this)) {}

// Events a client still holds must not name a sender that is gone.
SimApplication::~SimApplication() {
    if (document_activated_) {
        document_activated_->sender_ = nullptr;
    }
    if (camera_changed_) {
        camera_changed_->sender_ = nullptr;
    }
    for (auto& [id, event] : custom_events) {
        event->sender_ = nullptr;
    }
}

core::Ptr<SimDocument> SimApplication::add_document(const std::string& name) {
    documents.push_back(make<SimDocument>(name));
    // Holds for any document opened while none is active, so also for the next one after the
    // active document was closed. No event fires.
    if (!active_document_) {
        active_document_ = documents.back();
    }
    return documents.back();
}

void SimApplication::close_document(const core::Ptr<SimDocument>& document) {
    std::erase(documents, document);
    if (active_document_ == document) {
        active_document_ = nullptr;
    }
    document->closed_ = true;
}

core::Ptr<core::CustomEvent> SimApplication::registerCustomEvent(const std::string& eventId) {
    std::lock_guard lock(fired_mutex_);
    // An empty id or one already registered gives null; the insert both tests for the duplicate
    // and claims the id.
    if (eventId.empty() || !registered_ids_.insert(eventId).second) {
        return nullptr;
    }
    auto event = make<SimCustomEvent>(eventId, this);
    custom_events[eventId] = event;
    return event;
}

bool SimApplication::fireCustomEvent(const std::string& eventId,
                                     const std::string& additionalInfo) {
    {
        std::lock_guard lock(fired_mutex_);
        // Checks the id set and not custom_events, because the set is what the mutex guards for
        // calls from other threads.
        if (!registered_ids_.count(eventId)) {
            return false;
        }
        fired_events_.push_back({eventId, additionalInfo});
    }
    fired_.notify_all();
    return true;
}

bool SimApplication::unregisterCustomEvent(const std::string& eventId) {
    {
        std::lock_guard lock(fired_mutex_);
        // The id goes first, so new firings are refused from here on. Firings already queued stay
        // there, and deliver_custom_events drops them if the id is still unregistered by then.
        if (!registered_ids_.erase(eventId)) {
            return false;
        }
    }
    auto found = custom_events.find(eventId);
    found->second->remove_all();
    custom_events.erase(found);
    return true;
}

void SimApplication::activate_document(const core::Ptr<SimDocument>& document) {
    // Set before firing, so that a handler asking for the active document gets the new one.
    active_document_ = document;
    auto args = make<SimDocumentEventArgs>();
    args->firing_event_ = document_activated_;
    args->document_ = document;
    document_activated_->fire(args);
}

void SimApplication::move_camera() {
    auto args = make<SimCameraEventArgs>();
    args->firing_event_ = camera_changed_;
    args->viewport_ = viewport_;
    camera_changed_->fire(args);
}

size_t SimApplication::deliver_custom_events() {
    std::deque<FiredEvent> fired;
    {
        std::lock_guard lock(fired_mutex_);
        // Taking the whole queue lets handlers run without the lock, so they can fire events
        // themselves; those wait for the next delivery.
        fired.swap(fired_events_);
    }
    size_t handled = 0;
    for (const FiredEvent& event : fired) {
        auto found = custom_events.find(event.id);
        if (found == custom_events.end()) {
            continue;
        }
        // A handler may unregister the event while it runs.
        core::Ptr<SimCustomEvent> firing = found->second;
        auto args = make<SimCustomEventArgs>();
        args->firing_event_ = firing;
        args->additional_info_ = event.additional_info;
        firing->fire(args);
        ++handled;
    }
    return handled;
}

void SimApplication::idle_for(std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    for (;;) {
        deliver_custom_events();
        std::unique_lock lock(fired_mutex_);
        // The condition is tested before waiting, so an event fired since the delivery above is
        // not missed. False means the time is up and the queue is empty; otherwise the loop
        // delivers again. A zero duration still delivers once.
        if (!fired_.wait_until(lock, until, [this] { return !fired_events_.empty(); })) {
            return;
        }
    }
}

void SimApplication::processEvents() {
    if (user_interface_) {
        user_interface_->process_events();
    }
    deliver_custom_events();
}

InstalledApplication::InstalledApplication()
    : application(make<SimApplication>()), previous_(core::Application::get()),
      previous_loop_(host::installEventLoop(application.get())) {
    host::installApplication(application);
}

InstalledApplication::~InstalledApplication() {
    // Both are put back before the application member is released, since the event loop is a plain
    // pointer that does not keep it alive.
    host::installEventLoop(previous_loop_);
    host::installApplication(previous_);
}

} // namespace adsk::sim
