// Event processing, as the in-memory host installed it.
#include "Core/Utils.h"
#include "HostSeams.h"

namespace adsk {
namespace {

host::EventLoop*& installed_loop() {
    static host::EventLoop* loop = nullptr;
    return loop;
}

} // namespace

bool doEvents() {
    if (host::EventLoop* loop = installed_loop()) {
        loop->processEvents();
    }
    return true;
}

host::EventLoop* host::installEventLoop(EventLoop* loop) {
    EventLoop* previous = installed_loop();
    installed_loop() = loop;
    return previous;
}

} // namespace adsk
