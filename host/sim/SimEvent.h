// An event of the in-memory host with the handlers clients added to it.
#pragma once

#include "Core/Application/Event.h"
#include "HostSeams.h"
#include "sim/Object.h"

#include <algorithm>
#include <string>
#include <vector>

namespace adsk::sim {

/// An event with its handlers. The sender is not held: it owns the event.
template <class Interface, class Handler, class Args>
class SimEvent final : public Object<Interface, core::Event>, private host::HandlerWatcher {
public:
    SimEvent(std::string name, core::Base* sender) : name_(std::move(name)), sender_(sender) {}
    ~SimEvent() override {
        for (const Added& added : handlers_) {
            host::unwatchHandler(added.base, this);
        }
    }

    std::string name_;
    core::Base* sender_;

    size_t handler_count() const { return handlers_.size(); }
    /// Lets go of every handler, as when the object that fires the event is deleted.
    void remove_all() {
        for (const Added& added : handlers_) {
            host::unwatchHandler(added.base, this);
        }
        handlers_.clear();
    }

    /// Calls every handler that is still added when its turn comes, in the order added.
    void fire(const core::Ptr<Args>& args) {
        const std::vector<Added> snapshot = handlers_;
        for (const Added& added : snapshot) {
            if (std::find(handlers_.begin(), handlers_.end(), added) != handlers_.end()) {
                added.handler->notify(args);
            }
        }
    }

    std::string name() const override { return name_; }
    core::Ptr<core::Base> sender() const override { return core::Ptr<core::Base>(sender_, false); }
    bool add(Handler* handler) override {
        if (!handler) {
            return false;
        }
        handlers_.push_back({handler, handler});
        host::watchHandler(handler, this);
        return true;
    }
    bool remove(Handler* handler) override {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [handler](const Added& added) { return added.handler == handler; });
        if (it == handlers_.end()) {
            return false;
        }
        host::unwatchHandler(it->base, this);
        handlers_.erase(it);
        return true;
    }

private:
    // The base pointer is kept so that a handler reported from its base destructor is matched
    // without converting a half-destroyed object.
    struct Added {
        Handler* handler;
        core::EventHandler* base;
        bool operator==(const Added&) const = default;
    };

    void handlerDestroyed(core::EventHandler* handler) override {
        std::erase_if(handlers_, [handler](const Added& added) { return added.base == handler; });
    }

    std::vector<Added> handlers_;
};

} // namespace adsk::sim
