// What the stand-in host library offers beyond the host's API: the in-memory host installs its
// application and its event loop here and learns when a client's handler goes away.
#pragma once

#include "Core/Application/Application.h"
#include "Core/OSMacros.h"

namespace adsk::core {
class EventHandler;
} // namespace adsk::core

namespace adsk::host {

/// The application Application::get() returns from now on; null uninstalls it.
ADSK_HOST_API void installApplication(const core::Ptr<core::Application>& application);

/// What doEvents() runs: the in-memory host's processing of the events waiting on its thread.
class EventLoop {
public:
    virtual void processEvents() = 0;

protected:
    ~EventLoop() = default;
};

/// The loop doEvents() runs from now on (null: none); returns the one installed before.
ADSK_HOST_API EventLoop* installEventLoop(EventLoop* loop);

/// An event that holds a handler and must forget it when the handler is destroyed.
class HandlerWatcher {
public:
    virtual void handlerDestroyed(core::EventHandler* handler) = 0;

protected:
    ~HandlerWatcher() = default;
};

/// Each watch is reported once, from the handler's destructor, unless unwatched before.
ADSK_HOST_API void watchHandler(core::EventHandler* handler, HandlerWatcher* watcher);
ADSK_HOST_API void unwatchHandler(core::EventHandler* handler, HandlerWatcher* watcher);

} // namespace adsk::host
