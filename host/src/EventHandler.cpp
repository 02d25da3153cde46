// Handler base: remembers the events that hold the handler so that destroying it detaches it.
#include "Core/Application/EventHandler.h"
#include "HostSeams.h"

#include <algorithm>
#include <vector>

namespace adsk {
namespace {

using Watchers = std::vector<host::HandlerWatcher*>;

// Casts the untyped pointer back to the list the constructor allocated. impl() must not be null
// here, so code that can run during the handler's destruction tests it first.
Watchers& watchers_of(const core::EventHandler* handler) {
    return *static_cast<Watchers*>(handler->impl());
}

} // namespace

// The handler owns this list, which starts empty, but not the watchers in it.
core::EventHandler::EventHandler() : m_pImpl(new Watchers) {}

core::EventHandler::~EventHandler() {
    // Taken out first: a watcher may unwatch other handlers while it forgets this one.
    auto* watchers = static_cast<Watchers*>(m_pImpl);
    m_pImpl = nullptr;
    // With impl() now null, a watcher that calls unwatchHandler for this handler returns early, so
    // the list does not change under the loop.
    for (host::HandlerWatcher* watcher : *watchers) {
        // Derived parts of the handler are already destroyed by now.
        watcher->handlerDestroyed(this);
    }
    delete watchers;
}

const char* core::EventHandler::classType() {
    return "adsk::core::EventHandler";
}

void* core::EventHandler::impl() const {
    return m_pImpl;
}

void core::EventHandler::placeholderEventHandler0() {}
void core::EventHandler::placeholderEventHandler1() {}
void core::EventHandler::placeholderEventHandler2() {}
void core::EventHandler::placeholderEventHandler3() {}
void core::EventHandler::placeholderEventHandler4() {}
void core::EventHandler::placeholderEventHandler5() {}
void core::EventHandler::placeholderEventHandler6() {}
void core::EventHandler::placeholderEventHandler7() {}
void core::EventHandler::placeholderEventHandler8() {}
void core::EventHandler::placeholderEventHandler9() {}
void core::EventHandler::placeholderEventHandler10() {}
void core::EventHandler::placeholderEventHandler11() {}
void core::EventHandler::placeholderEventHandler12() {}
void core::EventHandler::placeholderEventHandler13() {}
void core::EventHandler::placeholderEventHandler14() {}
void core::EventHandler::placeholderEventHandler15() {}

// Duplicates are kept: a watcher added twice is told twice and needs two unwatchHandler calls.
void host::watchHandler(core::EventHandler* handler, HandlerWatcher* watcher) {
    watchers_of(handler).push_back(watcher);
}

void host::unwatchHandler(core::EventHandler* handler, HandlerWatcher* watcher) {
    if (!handler->impl()) {
        return;
    }
    Watchers& watchers = watchers_of(handler);
    // Drops only the first match: taking A from A, B, A leaves B, A. An unlisted watcher changes
    // nothing.
    auto it = std::find(watchers.begin(), watchers.end(), watcher);
    if (it != watchers.end()) {
        watchers.erase(it);
    }
}

} // namespace adsk
